#pragma once

#include <QByteArray>

// The bytes in gzip's format, as a server sends a body with "Content-Encoding: gzip", packed at
// zlib's level (1 fastest, 9 smallest).
QByteArray gzip(const QByteArray& bytes, int level = 1);
