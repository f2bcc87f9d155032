#pragma once

#include <QByteArray>

// The bytes in gzip's format, as a server sends a body with "Content-Encoding: gzip".
QByteArray gzip(const QByteArray& bytes);
