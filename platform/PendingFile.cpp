#include "platform/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QDir>
#include <QFileInfo>

#include "platform/Errors.h"

namespace platform {

namespace {

QString systemError(const QString& what, int error) {
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

// Permissions a newly created file gets from the user's umask. mkstemp gives 0600.
// The umask is read from /proc, because reading it through umask() sets it for a moment, and
// a file another thread creates in that moment would get the wrong permissions.
mode_t defaultFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return 0666 & ~mask;
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Renames without ever replacing an entry; EEXIST when the name is taken.
int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the no-replace rename: a hard link never replaces either.
    if (::link(from.constData(), to.constData()) != 0) return errno;
    ::unlink(from.constData());
    return 0;
}

}  // namespace

QString numberedName(const QString& fileName, int n) {
    if (n <= 1) return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    return QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
}

PendingFile::PendingFile(const QString& folder) : folder_(QDir(folder).absolutePath()) {
    QByteArray pattern =
        QFile::encodeName(QDir(folder_).filePath(QStringLiteral(".Zandrel-XXXXXX")));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw IOError(systemError(QStringLiteral("Cannot create a file in ") + folder_, errno));
    tempPath_ = QFile::decodeName(pattern);
    if (!file_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(pattern.constData());
        throw IOError(QStringLiteral("Cannot open ") + tempPath_);
    }
}

PendingFile::~PendingFile() {
    discard();
}

void PendingFile::write(QByteArrayView bytes) {
    if (file_.write(bytes.data(), bytes.size()) != bytes.size())
        throw IOError(QStringLiteral("Write failed: ") + file_.errorString());
}

void PendingFile::finishWriting() {
    if (committed_ || !file_.isOpen()) throw IOError(QStringLiteral("The file was dropped"));
    const int fd = file_.handle();
    if (::fsync(fd) != 0) throw IOError(systemError(QStringLiteral("Sync failed"), errno));
    // The handle is closed here rather than by QFile, so that a failing close is seen.
    const int duplicate = ::dup(fd);
    file_.close();
    if (duplicate < 0 || ::close(duplicate) != 0)
        throw IOError(systemError(QStringLiteral("Close failed"), errno));
}

QString PendingFile::replacedFile(const QString& path) {
    QString file = QFileInfo(path).absoluteFilePath();
    // As many links as the system itself follows before it gives up on a loop.
    for (int hop = 0; hop < 40 && QFileInfo(file).isSymLink(); ++hop)
        file = QFileInfo(file).symLinkTarget();
    return file;
}

void PendingFile::commitReplacing(const QString& path) {
    finishWriting();
    const QByteArray from = QFile::encodeName(tempPath_);
    const QByteArray to = QFile::encodeName(path);
    struct stat old {};
    const mode_t mode = ::stat(to.constData(), &old) == 0 && S_ISREG(old.st_mode)
                            ? old.st_mode & 07777
                            : defaultFileMode();
    if (::chmod(from.constData(), mode) != 0 || ::rename(from.constData(), to.constData()) != 0)
        throw IOError(systemError(QStringLiteral("Cannot write ") + path, errno));
    committed_ = true;
}

QString PendingFile::commitAsNew(const QString& name) {
    finishWriting();
    const QByteArray from = QFile::encodeName(tempPath_);
    if (::chmod(from.constData(), defaultFileMode()) != 0)
        throw IOError(systemError(QStringLiteral("Cannot write ") + name, errno));
    const QDir folder(folder_);
    for (int n = 1;; ++n) {
        const QString candidate = numberedName(name, n);
        const int error = renameNoReplace(from, QFile::encodeName(folder.filePath(candidate)));
        if (error == 0) {
            committed_ = true;
            return candidate;
        }
        if (error != EEXIST)
            throw IOError(systemError(QStringLiteral("Cannot write ") + candidate, error));
    }
}

void PendingFile::discard() {
    if (committed_ || tempPath_.isEmpty()) return;
    file_.close();
    ::unlink(QFile::encodeName(tempPath_).constData());
    tempPath_.clear();
}

}  // namespace platform
