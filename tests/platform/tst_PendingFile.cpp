#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "platform/Errors.h"
#include "platform/PendingFile.h"
#include "tests/testsupport/FileBytes.h"
#include "tests/testsupport/FileSizeLimit.h"
#include "tests/testsupport/FolderEntries.h"
#include "tests/testsupport/NonRegularFiles.h"
#include "tests/testsupport/PendingFiles.h"
#include "tests/testsupport/TestRegistry.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// What a Cancel or Quit throws out of a turn.
struct Stopped {};

}  // namespace

class PendingFile : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void cleanup() {
        platform::PendingFile::useNamedFilesForTesting(false);
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

    // A writer killed part-way leaves nothing: its nameless file goes with it, and the hidden
    // file of the named fallback goes with the next sweep, once no living writer holds it.
    void killedWriterLeavesNothing_data() {
        QTest::addColumn<bool>("named");
        QTest::newRow("nameless") << false;
        QTest::newRow("named fallback") << true;
    }
    void killedWriterLeavesNothing() {
        QFETCH(bool, named);
        QProcess writer;
        writer.start(ZANDREL_PENDING_WRITER,
                     {dir_.path(), named ? QStringLiteral("named") : QStringLiteral("nameless")});
        QVERIFY(writer.waitForReadyRead(-1));
        QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
        QCOMPARE(entries().size(), named ? 1 : 0);
        platform::PendingFile::sweepAbandoned(dir_.path());
        QCOMPARE(entries().size(), named ? 1 : 0);  // held by a living writer

        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(-1));
        QCOMPARE(entries().size(), named ? 1 : 0);
        platform::PendingFile::sweepAbandoned(dir_.path());
        QCOMPARE(entries(), QStringList{});
    }

    // A program that ends through exit() in the middle of a write, as on a lost X connection,
    // leaves nothing either, whatever kind of pending file it had.
    void exitMidWriteLeavesNothing_data() { killedWriterLeavesNothing_data(); }
    void exitMidWriteLeavesNothing() {
        QFETCH(bool, named);
        QProcess writer;
        writer.start(ZANDREL_PENDING_WRITER, {dir_.path(), named ? "named" : "nameless", "exit"});
        QVERIFY(writer.waitForFinished(-1));
        QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
        QCOMPARE(entries(), QStringList{});
    }

    // The sweep removes what a dead writer left pending, and only that: a pending file a living
    // writer holds stays, and so do a user's files that look like one (the pattern of earlier
    // versions, a pending name with the user's own mode or owner or a second link to it, a name
    // recording a mode the file does not have, a link or a pipe of a pending name), and nothing
    // is followed.
    void sweepTakesOnlyAbandonedFiles_data() {
        QTest::addColumn<QString>("lookAlike");
        for (const char* lookAlike :
             {"held by a living writer", "pattern of earlier versions", "user's mode",
              "another owner", "second link", "another mode than its name records", "link", "pipe"})
            QTest::newRow(lookAlike) << QString::fromLatin1(lookAlike);
    }
    void sweepTakesOnlyAbandonedFiles() {
        QFETCH(QString, lookAlike);
        const QString abandoned = testsupport::abandonedPendingFile(dir_.path());
        QVERIFY(!abandoned.isEmpty());
        std::optional<platform::PendingFile> held;
        if (lookAlike == "held by a living writer") {
            platform::PendingFile::useNamedFilesForTesting(true);
            held.emplace(dir_.path());
            held->write("mine");
        } else if (lookAlike == "pattern of earlier versions") {
            writeFile(path(".Zandrel-a1B2c3"), "theirs");
        } else {
            const QString name = testsupport::abandonedPendingFile(dir_.path());
            QVERIFY(!name.isEmpty());
            const QByteArray made = QFile::encodeName(path(name));
            if (lookAlike == "user's mode") QCOMPARE(::chmod(made.constData(), 0644), 0);
            if (lookAlike == "another owner" &&
                ::chown(made.constData(), ::geteuid() + 1, gid_t(-1)) != 0)
                QSKIP("Giving a file away needs the privilege");
            if (lookAlike == "second link")
                QCOMPARE(::link(made.constData(), QFile::encodeName(path("kept")).constData()), 0);
            if (lookAlike == "another mode than its name records") {
                const QByteArray recording = made + "-0644";
                QCOMPARE(::rename(made.constData(), recording.constData()), 0);
                QCOMPARE(::chmod(recording.constData(), 0600), 0);
            }
            if (lookAlike == "link" || lookAlike == "pipe") QVERIFY(QFile::remove(path(name)));
            if (lookAlike == "link") {
                writeFile(path("elsewhere"), "theirs");
                QVERIFY(QFile::link(path("elsewhere"), path(name)));
            }
            if (lookAlike == "pipe") QCOMPARE(::mkfifo(made.constData(), 0600), 0);
        }
        QStringList kept = entries();
        kept.removeOne(abandoned);
        platform::PendingFile::sweepAbandoned(dir_.path());
        QCOMPARE(entries(), kept);
        if (held) {
            QCOMPARE(held->commitAsNew("done.txt"), QStringLiteral("done.txt"));
            QCOMPARE(readFile(path("done.txt")), QByteArray("mine"));
        }
        if (lookAlike == "link") QCOMPARE(readFile(path("elsewhere")), QByteArray("theirs"));
    }

    // A Cancel or Quit while the finished file is synced, however long that takes, or at the
    // last turn before it takes its name, leaves nothing; the calling thread has its turns
    // meanwhile.
    void stopBeforeTheNameLeavesNothing_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<bool>("atTheLastTurn");
        for (const bool named : {false, true}) {
            for (const bool replacing : {false, true}) {
                for (const bool last : {false, true})
                    QTest::addRow("%s %s, %s", named ? "named" : "nameless",
                                  replacing ? "replacement" : "new file",
                                  last ? "at the last turn" : "during the sync")
                        << named << replacing << last;
            }
        }
    }
    void stopBeforeTheNameLeavesNothing() {
        QFETCH(bool, named);
        QFETCH(bool, replacing);
        QFETCH(bool, atTheLastTurn);
        platform::PendingFile::useNamedFilesForTesting(named);
        if (replacing) writeFile(path("out.bin"), "old");
        const QStringList before = entries();
        auto sync = platform::PendingFile::holdNextForTesting(platform::PendingFile::Step::Sync);
        bool synced = false;
        int turnsAfterTheSync = 0;
        const auto stop = [&] {
            if (synced) {
                ++turnsAfterTheSync;
                throw Stopped();
            }
            if (!sync.reached()) return;
            if (!atTheLastTurn) throw Stopped();
            sync.releaseAndWait();
            synced = true;
        };
        const auto write = [](platform::PendingFile& file) { file.write("new"); };
        if (replacing) {
            QVERIFY_THROWS_EXCEPTION(Stopped,
                                     platform::PendingFile::replace(path("out.bin"), write, stop));
        } else {
            platform::PendingFile file(dir_.path());
            write(file);
            QVERIFY_THROWS_EXCEPTION(Stopped, file.commitAsNew("out.bin", stop));
        }
        QCOMPARE(turnsAfterTheSync, atTheLastTurn ? 1 : 0);
        QCOMPARE(entries(), before);
        if (replacing) QCOMPARE(readFile(path("out.bin")), QByteArray("old"));
    }

    // The window keeps its turns while the file takes its name and while the folder is synced,
    // however long those take. A Cancel or Quit then comes too late: the file is in place.
    void turnsGoOnWhileTheFileTakesItsName_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("replacing");
        using Step = platform::PendingFile::Step;
        for (const Step step : {Step::Naming, Step::FolderSync}) {
            for (const bool named : {false, true}) {
                for (const bool replacing : {false, true})
                    QTest::addRow("%s, %s %s", step == Step::Naming ? "naming" : "folder sync",
                                  named ? "named" : "nameless",
                                  replacing ? "replacement" : "new file")
                        << int(step) << named << replacing;
            }
        }
    }
    void turnsGoOnWhileTheFileTakesItsName() {
        QFETCH(int, step);
        QFETCH(bool, named);
        QFETCH(bool, replacing);
        platform::PendingFile::useNamedFilesForTesting(named);
        if (replacing) writeFile(path("out.bin"), "old");
        auto held = platform::PendingFile::holdNextForTesting(platform::PendingFile::Step(step));
        int heldTurns = 0;
        const auto turn = [&] {
            if (!held.reached()) return;
            ++heldTurns;
            held.release();
            throw Stopped();
        };
        const auto write = [](platform::PendingFile& file) { file.write("new"); };
        if (replacing) {
            platform::PendingFile::replace(path("out.bin"), write, turn);
        } else {
            platform::PendingFile file(dir_.path());
            write(file);
            QCOMPARE(file.commitAsNew("out.bin", turn), QStringLiteral("out.bin"));
        }
        QVERIFY(heldTurns > 0);
        QCOMPARE(entries(), QStringList{"out.bin"});
        QCOMPARE(readFile(path("out.bin")), QByteArray("new"));
    }

    // A sync or close that fails at the end leaves nothing new and the old file as it was, with
    // or without a window to keep alive meanwhile, and also when a sync that an earlier Cancel
    // left running on its own ends only after this one started.
    void failingSyncOrCloseLeavesNothing_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<bool>("idle");
        QTest::addColumn<bool>("earlierSyncRunning");
        using Step = platform::PendingFile::Step;
        QTest::newRow("sync, new file") << int(Step::Sync) << false << false << false;
        QTest::newRow("sync beside a window, replacement")
            << int(Step::Sync) << true << true << false;
        QTest::newRow("sync beside a window, an earlier sync running")
            << int(Step::Sync) << false << true << true;
        QTest::newRow("close, new file") << int(Step::Close) << false << true << false;
        QTest::newRow("close, replacement") << int(Step::Close) << true << false << false;
    }
    void failingSyncOrCloseLeavesNothing() {
        QFETCH(int, step);
        QFETCH(bool, replacing);
        QFETCH(bool, idle);
        QFETCH(bool, earlierSyncRunning);
        writeFile(path("out.bin"), "old");
        const QStringList before = entries();
        const platform::PendingFile::Idle turns = [] {};
        const auto write = [](platform::PendingFile& file) { file.write("new"); };
        std::optional<platform::PendingFile::HeldStep> earlier;
        if (earlierSyncRunning) {
            earlier.emplace(
                platform::PendingFile::holdNextForTesting(platform::PendingFile::Step::Sync));
            platform::PendingFile cancelled(dir_.path());
            write(cancelled);
            QVERIFY_THROWS_EXCEPTION(Stopped, cancelled.commitAsNew("cancelled.bin", [&] {
                if (earlier->reached()) throw Stopped();
            }));
        }
        platform::PendingFile::failNextForTesting(platform::PendingFile::Step(step), EIO);
        if (earlier) earlier->releaseAndWait();
        if (replacing) {
            QVERIFY_THROWS_EXCEPTION(
                platform::IOError,
                platform::PendingFile::replace(path("out.bin"), write, idle ? turns : nullptr));
        } else {
            platform::PendingFile file(dir_.path());
            write(file);
            QVERIFY_THROWS_EXCEPTION(platform::IOError,
                                     file.commitAsNew("out.bin", idle ? turns : nullptr));
        }
        QCOMPARE(entries(), before);
        QCOMPARE(readFile(path("out.bin")), QByteArray("old"));
    }

    // A replacing write replaces only a regular file: a pipe, a device or a folder, or a link to
    // one, stays as it was, and nothing is left beside it.
    void onlyARegularFileIsReplaced_data() { testsupport::nonRegularKindRows(); }
    void onlyARegularFileIsReplaced() {
        QFETCH(QString, kind);
        const testsupport::NonRegularInPlace thing(kind, path("settings.ini"));
        if (!thing.made()) QSKIP("The system does not let this test make it");
        QVERIFY_THROWS_EXCEPTION(
            platform::IOError,
            platform::PendingFile::replace(path("settings.ini"),
                                           [](platform::PendingFile& file) { file.write("new"); }));
        QVERIFY(thing.unchanged());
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

    // A replacement keeps the permissions of the file it replaces (a script stays executable),
    // neither the pending file's own nor those a new file gets.
    void replacingKeepsThePermissions() {
        writeFile(path("keep.sh"), "old");
        const QByteArray name = QFile::encodeName(path("keep.sh"));
        QCOMPARE(::chmod(name.constData(), 0750), 0);
        platform::PendingFile::replace(path("keep.sh"),
                                       [](platform::PendingFile& file) { file.write("new"); });
        QCOMPARE(readFile(path("keep.sh")), QByteArray("new"));
        struct stat status {};
        QCOMPARE(::stat(name.constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0750));
        QCOMPARE(entries(), QStringList{"keep.sh"});
    }

    // Something put in the file's place while it was written, no regular file, is not replaced
    // either: it stays as it was, and nothing is left beside it.
    void somethingPutInItsPlaceMeanwhileStays_data() { testsupport::nonRegularKindRows(); }
    void somethingPutInItsPlaceMeanwhileStays() {
        QFETCH(QString, kind);
        writeFile(path("out.bin"), "old");
        auto file = platform::PendingFile::openReplacing(path("out.bin"));
        file->write("new");
        QVERIFY(QFile::remove(path("out.bin")));
        const testsupport::NonRegularInPlace thing(kind, path("out.bin"));
        if (!thing.made()) QSKIP("The system does not let this test make it");
        QVERIFY_THROWS_EXCEPTION(platform::IOError, file->commit());
        file.reset();
        QVERIFY(thing.unchanged());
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
        platform::PendingFile::replace(path("settings.ini"),
                                       [](platform::PendingFile& file) { file.write("new"); });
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
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("holder");
        for (const bool named : {false, true}) {
            for (const char* holder : {"file", "link", "dangling", "folder"})
                QTest::addRow("%s, %s", named ? "named" : "nameless", holder) << named << holder;
        }
    }
    void takenNamesAreSkipped() {
        QFETCH(bool, named);
        QFETCH(QString, holder);
        platform::PendingFile::useNamedFilesForTesting(named);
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

    // A new file is never given a name the sweep would take for a pending one (a sender chooses
    // the name a decrypted file is stored under), nor one that records the mode it gets: it
    // takes the next free name and survives the next sweep.
    void pendingNamesArePassedOver_data() {
        QTest::addColumn<bool>("modeRecorded");
        QTest::newRow("a pending file's name") << false;
        QTest::newRow("a name recording a new file's mode") << true;
    }
    void pendingNamesArePassedOver() {
        QFETCH(bool, modeRecorded);
        const mode_t mask = ::umask(022);
        QString name = testsupport::pendingFileName(dir_.path());
        QVERIFY(!name.isEmpty());
        if (modeRecorded) name += QStringLiteral("-0644");
        platform::PendingFile file(dir_.path());
        file.write("sent");
        const QString taken = file.commitAsNew(name);
        ::umask(mask);
        QCOMPARE(taken, name + QStringLiteral(" (2)"));
        platform::PendingFile::sweepAbandoned(dir_.path());
        QCOMPARE(entries(), QStringList{taken});
    }

    // A replacement is never written under a name the sweep would take for a pending one (a
    // name typed into a save dialog): it is refused and leaves nothing, so no file of the user's
    // is taken away by the next start. A name one letter short of the pattern is written.
    void pendingNamesAreNotReplaced_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("target");  // where a link leads; empty: no link
        QTest::addColumn<bool>("refused");
        const QString pending = QStringLiteral(".Zandrel-pending-0123456789abcdef");
        QTest::newRow("a pending file's name") << pending << QString() << true;
        QTest::newRow("a name recording a new file's mode")
            << pending + "-0644" << QString() << true;
        QTest::newRow("a link to one") << "chosen.txt" << pending + "-0644" << true;
        QTest::newRow("one letter short") << pending.chopped(1) << QString() << false;
    }
    void pendingNamesAreNotReplaced() {
        QFETCH(QString, chosen);
        QFETCH(QString, target);
        QFETCH(bool, refused);
        if (!target.isEmpty()) QVERIFY(QFile::link(path(target), path(chosen)));
        const QStringList before = entries();
        const mode_t mask = ::umask(022);
        const auto write = [&] {
            platform::PendingFile::replace(path(chosen),
                                           [](platform::PendingFile& file) { file.write("new"); });
        };
        if (refused)
            QVERIFY_THROWS_EXCEPTION(platform::IOError, write());
        else
            write();
        ::umask(mask);
        platform::PendingFile::sweepAbandoned(dir_.path());
        QStringList after = before;
        if (!refused) after = QStringList{chosen};
        QCOMPARE(entries(), after);
        if (!refused) QCOMPARE(readFile(path(chosen)), QByteArray("new"));
    }

    // The name is taken when the file is put in place: a writer that took it meanwhile keeps
    // its file, and the next free name is reported.
    void nameTakenMeanwhileIsNotReplaced_data() {
        QTest::addColumn<bool>("named");
        QTest::newRow("nameless") << false;
        QTest::newRow("named fallback") << true;
    }
    void nameTakenMeanwhileIsNotReplaced() {
        QFETCH(bool, named);
        platform::PendingFile::useNamedFilesForTesting(named);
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
        const QString ascii = QString(248, 'a');
        QTest::newRow("252 bytes") << ascii + ".bin" << ascii.left(247) + " (3).bin";
        // Two-byte and four-byte characters are never split.
        const QString twoBytes = QString(124, QChar(0xE9));
        QTest::newRow("252 bytes, two each")
            << twoBytes + ".bin" << twoBytes.left(123) + " (3).bin";
        const QString fourBytes = QString::fromUtf8("\xF0\x9F\x94\x91").repeated(62);
        QTest::newRow("252 bytes, four each")
            << fourBytes + ".bin" << fourBytes.left(2 * 61) + " (3).bin";
        // A first name that is too long is shortened too, and so is a too long extension.
        QTest::newRow("extension too long")
            << "a." + QString(300, 'x') << "a." + QString(249, 'x') + " (3)";
    }
    void numberedNames() {
        QFETCH(QString, name);
        QFETCH(QString, third);
        if (name.toUtf8().size() <= 255) QCOMPARE(platform::numberedName(name, 1), name);
        QVERIFY(platform::numberedName(name, 1).toUtf8().size() <= 255);
        QCOMPARE(platform::numberedName(name, 3), third);
    }

private:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QStringList entries() const { return testsupport::everyEntry(dir_.path()); }
    QTemporaryDir dir_;
};

ZANDREL_TEST(PendingFile);
#include "tst_PendingFile.moc"
