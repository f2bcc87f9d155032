#pragma once

#include <QFile>
#include <QtGlobal>

namespace testsupport {

// The bytes this process has read so far through read calls of any kind (files, pipes,
// sockets), as the kernel counts them: a difference of two readings shows what an action read,
// whether it kept the bytes or not.
inline qint64 bytesRead() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) qFatal("cannot read /proc/self/io");
    const QByteArray text = io.read(4096);
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    }
    qFatal("no rchar in /proc/self/io");
}

}  // namespace testsupport
