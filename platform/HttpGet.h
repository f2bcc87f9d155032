#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

namespace platform {

// One GET that follows redirects itself, a new request per hop, so that every hop is held to
// the same address rule as the first one and only the body of the last reply is handed on.
class HttpGet : public QObject {
    Q_OBJECT
public:
    // More hops than this, a loop among them, is a failure.
    static constexpr int kMaxRedirects = 8;

    // Starts at once; the address must already have been checked.
    explicit HttpGet(const QUrl& url, QObject* parent = nullptr);
    ~HttpGet() override;

    // Stops the transfer; no signal follows.
    void abort();

signals:
    // Body bytes of the final, successful reply as they arrive, with the count so far and the
    // total the server announced (-1 when it did not).
    void bodyReceived(const QByteArray& bytes, qint64 received, qint64 total);
    // Sent once: QNetworkReply::NoError when the whole body has arrived, otherwise the failure
    // as a QNetworkReply::NetworkError code.
    void finished(int error, const QString& message);

private:
    void request(const QUrl& url);
    void read();
    bool followRedirect();
    void replyFinished();
    void end(int error, const QString& message);
    void dropReply();

    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    int redirects_ = 0;
    qint64 received_ = 0;
};

}  // namespace platform
