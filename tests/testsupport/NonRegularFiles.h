#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

#include "tests/testsupport/FolderEntries.h"

// Things in a file's place that are no regular file, made for real.
namespace testsupport {

// Puts `kind` at `path`: "pipe", "device" (a character device as /dev/null is) or "folder", or
// a link to one of them when `kind` starts with "link to ". The system's own devices are never
// used: a regression would replace them for the whole machine. Returns the path of the thing
// itself, which must stay as it was, or an empty string when the system does not let the test make
// it (a device node needs the privilege).
inline QString placeNonRegular(const QString& kind, const QString& path) {
    static const QString linkTo = QStringLiteral("link to ");
    const bool linked = kind.startsWith(linkTo);
    const QString thing = linked ? path + QStringLiteral(".thing") : path;
    const QByteArray name = QFile::encodeName(thing);
    const QString what = linked ? kind.mid(linkTo.size()) : kind;
    bool made = false;
    if (what == QLatin1String("pipe")) made = ::mkfifo(name.constData(), 0600) == 0;
    if (what == QLatin1String("device"))
        made = ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (what == QLatin1String("folder")) made = QDir().mkpath(thing);
    if (!made || (linked && !QFile::link(thing, path))) return QString();
    return thing;
}

// Removes what placeNonRegular made at `path`, and only that: never what a link leads to
// outside it.
inline void removeNonRegular(const QString& path) {
    for (const QString& made : {path, path + QStringLiteral(".thing")}) {
        if (QFileInfo(made).isDir() && !QFileInfo(made).isSymLink())
            QDir(made).removeRecursively();
        else
            QFile::remove(made);
    }
}

// A test table of every kind placeNonRegular makes, in a column "kind".
inline void nonRegularKindRows() {
    QTest::addColumn<QString>("kind");
    for (const char* kind :
         {"pipe", "link to pipe", "device", "link to device", "folder", "link to folder"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// What a thing is: its file system, node, type and device numbers.
struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0;
    dev_t rdev = 0;
    bool operator==(const Identity&) const = default;
};

inline Identity identityOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
    return {status.st_dev, status.st_ino, status.st_mode, status.st_rdev};
}

// A thing of `kind` in a file's place for as long as it lives, and what must stay as it
// was while a write to that place is refused: the thing itself and the entries of the folder.
class NonRegularInPlace {
public:
    NonRegularInPlace(const QString& kind, const QString& path)
        : path_(path),
          thing_(placeNonRegular(kind, path)),
          before_(identityOf(thing_)),
          entries_(entries()) {}
    ~NonRegularInPlace() { removeNonRegular(path_); }
    NonRegularInPlace(const NonRegularInPlace&) = delete;
    NonRegularInPlace& operator=(const NonRegularInPlace&) = delete;

    // False when the system does not let the test make it.
    bool made() const { return !thing_.isEmpty(); }
    bool unchanged() const { return identityOf(thing_) == before_ && entries() == entries_; }

private:
    QStringList entries() const { return everyEntry(QFileInfo(path_).absolutePath()); }

    QString path_;
    QString thing_;
    Identity before_;
    QStringList entries_;
};

}  // namespace testsupport
