#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace testsupport {

// The size of a file that the process `pid` (0: this one) holds open in `folder`; -1 when it
// holds none there. A file being written has no name there until it is complete, so its open
// descriptor is what shows it.
inline qint64 bytesWrittenInto(const QString& folder, qint64 pid = 0) {
    const QString prefix = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    const QDir descriptors(pid == 0 ? QStringLiteral("/proc/self/fd")
                                    : QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : descriptors.entryList(QDir::AllEntries | QDir::System)) {
        const QString open = descriptors.filePath(fd);
        if (QFile::symLinkTarget(open).startsWith(prefix)) return QFileInfo(open).size();
    }
    return -1;
}

}  // namespace testsupport
