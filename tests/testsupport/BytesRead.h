#pragma once

#include <QFile>
#include <QtGlobal>

namespace testsupport {

// One counter of this process's reads so far, as the kernel keeps them in /proc/self/io
// ("rchar", "syscr", ...).
inline qint64 readCounter(const char* name) {
    QFile io(QStringLiteral("/proc/self/io"));
    // Unbuffered: one read call of its own, the same every time.
    if (!io.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) qFatal("cannot read /proc/self/io");
    const QByteArray text = io.read(4096);
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().toLongLong();
    }
    qFatal("no %s in /proc/self/io", name);
}

// The bytes this process has read so far through read calls of any kind (files, pipes,
// sockets): a difference of two readings shows what an action read, whether it kept the bytes
// or not.
inline qint64 bytesRead() {
    return readCounter("rchar");
}

// The read calls this process has made so far, of any size, those that found nothing included.
inline qint64 readCalls() {
    return readCounter("syscr");
}

}  // namespace testsupport
