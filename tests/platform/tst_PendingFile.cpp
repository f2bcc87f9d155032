#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Errors.h"
#include "platform/PendingFile.h"
#include "tests/testsupport/FileSizeLimit.h"
#include "tests/testsupport/TestRegistry.h"

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

}  // namespace

class PendingFile : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void cleanup() {
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

    // Under a file-size limit the write fails where it happens, even for less than a buffer's
    // worth of bytes, and the file that held the name before is left as it was.
    void failingWriteKeepsTheOldFile_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        QTest::newRow("small write past the limit") << 10000 << 8192;
        QTest::newRow("nothing fits") << 100 << 0;
        QTest::newRow("large write") << (4 << 20) << (1 << 20);
    }
    void failingWriteKeepsTheOldFile() {
        QFETCH(int, size);
        QFETCH(int, limit);
        writeFile(path("keep.txt"), "old content");
        {
            platform::PendingFile file(dir_.path());
            testsupport::FileSizeLimit fileSizeLimit(limit);
            QVERIFY_THROWS_EXCEPTION(platform::IOError, file.write(QByteArray(size, 'x')));
        }
        QCOMPARE(readFile(path("keep.txt")), QByteArray("old content"));
        QCOMPARE(entries(), QStringList{"keep.txt"});
    }

    void replacingKeepsThePermissions() {
        writeFile(path("keep.txt"), "old");
        QFile::setPermissions(path("keep.txt"), QFile::ReadOwner | QFile::WriteOwner);
        platform::PendingFile file(dir_.path());
        file.write("new");
        file.commitReplacing(path("keep.txt"));
        QCOMPARE(readFile(path("keep.txt")), QByteArray("new"));
        // Owner, group and others as they were (the "user" bits only mirror the owner here).
        QCOMPARE(QFile::permissions(path("keep.txt")) & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(entries(), QStringList{"keep.txt"});
    }

    // A replacement goes where a link leads, so the link stays a link: a linked settings file,
    // or a chosen file that is a link, is written through, as with any editor.
    void replacementGoesThroughLinks_data() {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to a file") << false;
        QTest::newRow("dangling link") << true;
    }
    void replacementGoesThroughLinks() {
        QFETCH(bool, dangling);
        QDir().mkpath(path("elsewhere"));
        if (!dangling) writeFile(path("elsewhere/real.ini"), "old");
        QVERIFY(QFile::link(path("elsewhere/real.ini"), path("middle.ini")));
        QVERIFY(QFile::link(path("middle.ini"), path("settings.ini")));
        const QString target = platform::PendingFile::replacedFile(path("settings.ini"));
        QCOMPARE(target, path("elsewhere/real.ini"));
        platform::PendingFile file(QFileInfo(target).absolutePath());
        file.write("new");
        file.commitReplacing(target);
        QVERIFY(QFileInfo(path("settings.ini")).isSymLink());
        QCOMPARE(readFile(path("settings.ini")), QByteArray("new"));
        QCOMPARE(platform::PendingFile::replacedFile(path("elsewhere/real.ini")),
                 path("elsewhere/real.ini"));
    }

    // A new file gets the permissions the user's umask gives, not the temporary file's 0600.
    void newFileFollowsTheUmask() {
        const mode_t saved = ::umask(027);
        platform::PendingFile file(dir_.path());
        file.write("new");
        file.commitAsNew("new.txt");
        ::umask(saved);
        QCOMPARE(QFile::permissions(path("new.txt")) & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }

    // Whatever holds a name, a file, a link to a file or a dangling link, the new file takes the
    // next free one, and nothing is written where a link points.
    void takenNamesAreSkipped_data() {
        QTest::addColumn<QString>("holder");
        QTest::newRow("file") << "file";
        QTest::newRow("link") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("folder") << "folder";
    }
    void takenNamesAreSkipped() {
        QFETCH(QString, holder);
        QDir().mkpath(path("elsewhere"));
        const QString target = path("elsewhere/planted.txt");
        if (holder == "file") writeFile(path("meeting.txt"), "theirs");
        if (holder == "link") writeFile(target, "theirs");
        if (holder == "link" || holder == "dangling")
            QVERIFY(QFile::link(target, path("meeting.txt")));
        if (holder == "folder") QVERIFY(QDir().mkpath(path("meeting.txt")));
        const QByteArray before = readFile(target);

        platform::PendingFile file(dir_.path());
        file.write("mine");
        QCOMPARE(file.commitAsNew("meeting.txt"), QStringLiteral("meeting (2).txt"));
        QCOMPARE(readFile(path("meeting (2).txt")), QByteArray("mine"));
        QVERIFY(QFileInfo(path("meeting (2).txt")).isFile());
        QVERIFY(!QFileInfo(path("meeting (2).txt")).isSymLink());
        QCOMPARE(readFile(target), before);
        QCOMPARE(QFileInfo::exists(target), holder == "link");
    }

    // The name is taken when the file is put in place: a writer that took it meanwhile keeps
    // its file, and the next free name is reported.
    void nameTakenMeanwhileIsNotReplaced() {
        platform::PendingFile first(dir_.path());
        platform::PendingFile second(dir_.path());
        first.write("first");
        second.write("second, longer");
        QCOMPARE(second.commitAsNew("a.txt"), QStringLiteral("a.txt"));
        QCOMPARE(first.commitAsNew("a.txt"), QStringLiteral("a (2).txt"));
        QCOMPARE(readFile(path("a.txt")), QByteArray("second, longer"));
        QCOMPARE(readFile(path("a (2).txt")), QByteArray("first"));
    }

    void droppedFileLeavesNothing() {
        {
            platform::PendingFile file(dir_.path());
            file.write("half");
        }
        platform::PendingFile discarded(dir_.path());
        discarded.write("half");
        discarded.discard();
        QVERIFY_THROWS_EXCEPTION(platform::IOError, discarded.commitAsNew("x"));
        QCOMPARE(entries(), QStringList{});
    }

    void numberedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("third");
        QTest::newRow("extension") << "report.doc"
                                   << "report (3).doc";
        QTest::newRow("none") << "README"
                              << "README (3)";
        QTest::newRow("leading dot") << ".zn4Enc"
                                     << ".zn4Enc (3)";
        QTest::newRow("two dots") << "a.tar.gz"
                                  << "a.tar (3).gz";
    }
    void numberedNames() {
        QFETCH(QString, name);
        QFETCH(QString, third);
        QCOMPARE(platform::numberedName(name, 1), name);
        QCOMPARE(platform::numberedName(name, 3), third);
    }

private:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QStringList entries() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    }
    QTemporaryDir dir_;
};

ZANDREL_TEST(PendingFile);
#include "tst_PendingFile.moc"
