#pragma once

#include <signal.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/PendingFile.h"
#include "tests/testsupport/FolderEntries.h"

// The program's own pending files, made for real.
namespace testsupport {

// The entries of `folder` that `before` did not hold; an empty list when nothing is new.
inline QStringList newEntries(const QString& folder, const QStringList& before) {
    QStringList added = everyEntry(folder);
    for (const QString& entry : before) added.removeOne(entry);
    return added;
}

// A name a pending file takes, as a named one gets it on a file system without nameless files;
// the file itself is dropped again.
inline QString pendingFileName(const QString& folder) {
    const QStringList before = everyEntry(folder);
    platform::PendingFile::useNamedFilesForTesting(true);
    const platform::PendingFile file(folder);
    platform::PendingFile::useNamedFilesForTesting(false);
    return newEntries(folder, before).value(0);
}

#ifdef ZANDREL_PENDING_WRITER
// What a writer killed part-way leaves in `folder` on a file system without nameless files: its
// hidden pending file, which no one holds any more. Returns its name; empty when the writer
// left none.
inline QString abandonedPendingFile(const QString& folder) {
    const QStringList before = everyEntry(folder);
    QProcess writer;
    writer.start(QStringLiteral(ZANDREL_PENDING_WRITER), {folder, QStringLiteral("named")});
    if (!writer.waitForReadyRead(-1) || writer.readLine().trimmed() != "ready") return QString();
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    writer.waitForFinished(-1);
    const QStringList added = newEntries(folder, before);
    return added.size() == 1 ? added.first() : QString();
}
#endif

}  // namespace testsupport
