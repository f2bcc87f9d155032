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

    // The most a reply holds that has not been handed on yet. When it is full, Qt stops reading
    // from the connection until the receiver has taken the bytes, so however fast a server
    // sends, memory holds no more than this (and the system's socket buffers).
    static constexpr qint64 kReadBufferSize = 512 * 1024;

    // Starts at once; the address must already have been checked. Redirects are held to the
    // rule of QtHttp::isPermittedAddress with plainLoopback.
    HttpGet(const QUrl& url, bool plainLoopback, QObject* parent = nullptr);
    ~HttpGet() override;

    // Stops the transfer; no signal follows.
    void abort();

signals:
    // Body bytes of the final, successful reply as they arrive, at most kReadBufferSize at a
    // time, with the count so far and the total the server announced (-1 when it did not).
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
    bool plainLoopback_;
    int redirects_ = 0;
    qint64 received_ = 0;
};

}  // namespace platform
