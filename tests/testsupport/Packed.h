#pragma once

#include <QByteArray>

// The bytes in gzip's format, as a server sends a body with "Content-Encoding: gzip", packed at
// zlib's level (1 fastest, 9 smallest).
QByteArray gzip(const QByteArray& bytes, int level = 1);
// The bytes packed for "Content-Encoding: deflate": in zlib's wrapper, as the standard has it,
// or bare, as some servers send it.
QByteArray deflateBody(const QByteArray& bytes, bool zlibWrapper, int level = 1);
