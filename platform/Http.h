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
    // Synchronous GET: the body of the reply, or an empty array on any failure or after the
    // time-out.
    virtual QByteArray get(const QUrl& url, int timeoutSeconds) = 0;
    // Starts a GET whose body is written to filePath.
    virtual std::unique_ptr<Download> download(const QUrl& url, const QString& filePath) = 0;
};

}  // namespace platform
