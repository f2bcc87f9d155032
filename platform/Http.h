#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

namespace platform {

// An asynchronous download into a file; emits its events on the main thread.
class Download : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void cancel() = 0;
signals:
    void receiveProgress(qint64 bytesReceived, qint64 bytesTotal);
    void downloadComplete();
    void error(int code, const QString& message);
};

class Http {
public:
    virtual ~Http() = default;
    // Synchronous GET: the body of a successful reply, or an empty array on any failure, when
    // the whole of it has not arrived within the time-out, or when it is longer than maxBytes.
    virtual QByteArray get(const QUrl& url, int timeoutSeconds, qint64 maxBytes) = 0;
    // Starts a GET whose body is written to filePath. Progress gives the bytes received so far
    // and the total (-1 when unknown); a reply with an error status is an error, not a file, and
    // so is one whose end is not proven, a partial reply and an empty one.
    // The reply's status and header fields must arrive within headSeconds of each request, and
    // a transfer that receives fewer than 1 KiB in stallSeconds fails: whatever the server does,
    // the download ends.
    virtual std::unique_ptr<Download> download(const QUrl& url, const QString& filePath,
                                               int headSeconds, int stallSeconds) = 0;
};

}  // namespace platform
