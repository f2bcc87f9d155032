#pragma once

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

namespace testsupport {

// The bytes whole, or cut into pieces of 1 to `most` bytes at places drawn from a fixed seed, so
// that every edge a reader must handle (inside a line, between CR and LF, inside a length) falls
// somewhere, the same way on every run.
inline QList<QByteArray> cutAtRandom(const QByteArray& bytes, bool whole, int most = 7) {
    if (whole) return {bytes};
    QRandomGenerator generator(20260214);
    QList<QByteArray> cut;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype size = generator.bounded(1, most + 1);
        cut << bytes.mid(at, size);
        at += size;
    }
    return cut;
}

}  // namespace testsupport
