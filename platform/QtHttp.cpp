#include "platform/QtHttp.h"

namespace platform {

QByteArray QtHttp::get(const QUrl&, int) { return {}; }

std::unique_ptr<Download> QtHttp::download(const QUrl&, const QString&) { return nullptr; }

}  // namespace platform
