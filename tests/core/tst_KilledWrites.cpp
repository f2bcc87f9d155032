#include <signal.h>
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include "core/Zandrel.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/FolderEntries.h"
#include "tests/testsupport/TestRegistry.h"

// A writer killed at any point of its file's life, then a start of the program: the file it
// wrote or replaced is the old one or the new one, whole and with its permissions, and
// nothing else is left, on file systems with nameless files and without.
class KilledWrites : public QObject {
    Q_OBJECT
private slots:
    void killedAtAnyStageLeavesNothing_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<QString>("stage");
        for (const bool named : {false, true}) {
            for (const bool replacing : {false, true}) {
                for (const char* stage : {"written", "synced", "placing", "final mode", "named"}) {
                    // A new nameless file takes its final name straight away.
                    if (!named && !replacing && QByteArray(stage) == "placing") continue;
                    QTest::addRow("%s %s, killed %s", named ? "named" : "nameless",
                                  replacing ? "replacement" : "new file", stage)
                        << named << replacing << QString::fromLatin1(stage);
                }
            }
        }
    }
    void killedAtAnyStageLeavesNothing() {
        QFETCH(bool, named);
        QFETCH(bool, replacing);
        QFETCH(QString, stage);
        testsupport::FakeServices fakes;
        const QString desktop = fakes.desktop->desktopFolder();
        const QString target = desktop + QStringLiteral("out.txt");
        // A replacement keeps these permissions; a new file gets those of the umask.
        const mode_t mode = replacing ? 0640 : 0644;
        if (replacing) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write("old"), 3);
            QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }

        QProcess writer;
        writer.setChildProcessModifier([] { ::umask(022); });
        writer.start(ZANDREL_PENDING_WRITER, {desktop, named ? "named" : "nameless", "stop", stage,
                                              replacing ? "replace" : "new", "out.txt"});
        QVERIFY(writer.waitForReadyRead(-1));
        QCOMPARE(writer.readLine().trimmed(), QByteArray("stopped"));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(-1));

        App().Event_Open();

        const bool inPlace = stage == "named";
        if (!replacing && !inPlace) {
            QCOMPARE(testsupport::everyEntry(desktop), QStringList{});
            return;
        }
        QCOMPARE(testsupport::everyEntry(desktop), QStringList{"out.txt"});
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), inPlace ? QByteArray("new, whole") : QByteArray("old"));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode);
    }
};

ZANDREL_TEST(KilledWrites);
#include "tst_KilledWrites.moc"
