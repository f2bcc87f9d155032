#include "tests/testsupport/Packed.h"

#include <zlib.h>

namespace {
// Packs at `level` with zlib's window size in the form deflateInit2 takes for each wrapper.
QByteArray pack(const QByteArray& bytes, int level, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    packed.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return packed;
}
}  // namespace

QByteArray gzip(const QByteArray& bytes, int level) {
    // 16 above the window size asks zlib for the gzip wrapper instead of its own.
    return pack(bytes, level, 15 + 16);
}

QByteArray deflateBody(const QByteArray& bytes, bool zlibWrapper, int level) {
    // A negative window size asks for no wrapper at all.
    return pack(bytes, level, zlibWrapper ? 15 : -15);
}
