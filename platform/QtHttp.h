#pragma once

#include "platform/Http.h"

namespace platform {

class QtHttp : public Http {
public:
    QByteArray get(const QUrl& url, int timeoutSeconds) override;
    std::unique_ptr<Download> download(const QUrl& url, const QString& filePath) override;
};

}  // namespace platform
