#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/Http.h"

// The installed HTTP client, passed through, with every download's progress shown to the test
// before the program sees it: the bytes written to the file so far, exactly, where the window
// shows rounded megabytes.
class WatchedHttp : public platform::Http {
public:
    explicit WatchedHttp(std::unique_ptr<platform::Http> http) : http_(std::move(http)) {}

    QByteArray get(const QUrl& url, int timeoutSeconds, qint64 maxBytes) override {
        return http_->get(url, timeoutSeconds, maxBytes);
    }
    std::unique_ptr<platform::Download> download(const QUrl& url, const QString& filePath,
                                                 int headSeconds, int stallSeconds) override {
        std::unique_ptr<platform::Download> started =
            http_->download(url, filePath, headSeconds, stallSeconds);
        QObject::connect(started.get(), &platform::Download::receiveProgress, started.get(),
                         [this](qint64 received, qint64) {
                             if (onProgress) onProgress(received);
                         });
        return started;
    }

    std::function<void(qint64 received)> onProgress;

private:
    std::unique_ptr<platform::Http> http_;
};
