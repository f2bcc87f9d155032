#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "core/FileCipher.h"
#include "tests/testsupport/FolderEntries.h"
#include "tests/testsupport/OpenFiles.h"
#include "tests/testsupport/TestRegistry.h"

namespace {

// The general settings: no update check (no network) and no speech.
const QByteArray kQuietSettings =
    "<pReserved1></pReserved1>\n<pReserved2></pReserved2>\n"
    "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pUseSpeech>FALSE</pUseSpeech>\n";

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A clear file of `bytes` zero bytes (sparse, quick to make), encrypted beside it.
QString encrypted(const QString& folder, const QString& name, qint64 bytes) {
    const QString clear = folder + QLatin1Char('/') + name;
    {
        QFile file(clear);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes)) return {};
    }
    const QString result = clear + QStringLiteral(".zn4Enc");
    core::filecipher::encryptFile(clear, result, "abcd", name);
    QFile::remove(clear);
    return result;
}

}  // namespace

// The operating system steps in while the real program runs in a child process
// (ProgramChild): a file-size limit, and the signals of a logout, a lost terminal and Ctrl+C.
// The child sets nothing up for the program: it runs the program's own start-up, which must
// ignore SIGXFSZ and catch the quit signals itself.
class ProgramStops : public QObject {
    Q_OBJECT
    QTemporaryDir files;
    QString big;
    QTemporaryDir home;

    QString desktop() const { return home.path() + QStringLiteral("/Desktop"); }
    QString config() const { return home.path() + QStringLiteral("/.config"); }
    QStringList desktopEntries() const { return testsupport::everyEntry(desktop()); }

    // The child starts as a fresh process would: SIGXFSZ at its default (this test program
    // ignores it, and an ignored signal would be inherited) and the file-size limit set. Qt
    // Test's own crash handler would catch the quit signals before the program does.
    void start(QProcess& child, const QStringList& settings, rlim_t limit = RLIM_INFINITY) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZANDREL_CHILD_HOME", home.path());
        for (const QString& setting : settings)
            environment.insert("ZANDREL_CHILD_" + setting.section('=', 0, 0),
                               setting.section('=', 1));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.setChildProcessModifier([limit] {
            ::signal(SIGXFSZ, SIG_DFL);
            rlimit fileSize{};
            ::getrlimit(RLIMIT_FSIZE, &fileSize);
            fileSize.rlim_cur = limit;
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
        });
        child.start(QCoreApplication::applicationFilePath(),
                    {"ProgramChild", "-nocrashhandler", "run"});
        QVERIFY(child.waitForStarted());
    }

    // Ended on its own, by its quit, and not by a signal.
    static void verifyQuit(QProcess& child, const QByteArray& output) {
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("ended by signal %1").arg(child.exitCode())));
        QVERIFY2(output.contains("program ended: 0"), output.constData());
        QCOMPARE(child.exitCode(), 0);
    }

    // Whether the child has a file open in the Desktop folder: its output is being written.
    static bool writesInto(qint64 pid, const QString& folder) {
        return testsupport::bytesWrittenInto(folder, pid) >= 0;
    }

private slots:
    void initTestCase() {
        big = encrypted(files.path(), QStringLiteral("big.bin"), qint64(128) << 20);
        QVERIFY(!big.isEmpty());
    }

    void init() {
        home.~QTemporaryDir();
        new (&home) QTemporaryDir();
        QVERIFY(QDir(home.path()).mkpath("Desktop"));
        QVERIFY(QDir(home.path()).mkpath(".config"));
    }

    // A write past the limit fails like any other: the operation's warning shows, and the
    // program goes on until the user quits.
    void fileSizeLimit_data() {
        QTest::addColumn<bool>("document");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("warning");
        QTest::newRow("at start-up") << false << 0 << "Startup Exception: 1010";
        QTest::newRow("document mode") << true << 4096 << "Decryption Warning: 1002";
    }
    void fileSizeLimit() {
        QFETCH(bool, document);
        QFETCH(int, limit);
        QFETCH(QString, warning);
        QString input;
        if (document) {
            write(config() + "/Zandrel_2_GeneralSettings.ini", kQuietSettings);
            input = encrypted(home.path(), QStringLiteral("notes.bin"), 64 * 1024);
        }
        QProcess child;
        start(child,
              document ? QStringList{"DOCUMENT=" + input, "SECRET=abcd", "THEN=cancel"}
                       : QStringList{},
              rlim_t(limit));
        QByteArray output;
        if (document) {
            QVERIFY(child.waitForFinished(60000));
            output = child.readAll();
            verifyQuit(child, output);
            if (QTest::currentTestFailed()) return;
            QVERIFY2(output.contains("prompt still open"), output.constData());
        } else {
            // Nothing can be saved under this limit, so the test ends it once it is up.
            while (!output.contains("main window open") && child.waitForReadyRead(30000))
                output += child.readAll();
            QVERIFY2(child.state() == QProcess::Running,
                     qPrintable(QStringLiteral("ended with %1").arg(child.exitCode())));
            child.kill();
            QVERIFY(child.waitForFinished());
        }
        QVERIFY2(output.contains("box: " + warning.toUtf8()), output.constData());
        QCOMPARE(desktopEntries(), QStringList());
    }

    // A quit signal quits as the user's quit would, wherever it finds the program: a
    // document-mode decryption stops and leaves nothing on the Desktop; the prompt, which
    // refuses a close from outside, and a box up before the event loop runs do not hold it up;
    // the main window stores its placement.
    void quitSignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("moment");
        QTest::newRow("SIGTERM while writing") << int(SIGTERM) << "writing";
        QTest::newRow("SIGHUP while writing") << int(SIGHUP) << "writing";
        QTest::newRow("SIGINT while writing") << int(SIGINT) << "writing";
        QTest::newRow("SIGTERM at the prompt") << int(SIGTERM) << "prompt open";
        QTest::newRow("SIGTERM at a start-up box") << int(SIGTERM) << "box: Startup Exception";
    }
    void quitSignal() {
        QFETCH(int, signal);
        QFETCH(QString, moment);
        QProcess child;
        QByteArray output;
        if (moment == QLatin1String("writing")) {
            write(config() + "/Zandrel_2_GeneralSettings.ini", kQuietSettings);
            start(child, {"DOCUMENT=" + big, "SECRET=abcd"});
            QDeadlineTimer deadline(30000);
            while (!writesInto(child.processId(), desktop()) && !deadline.hasExpired() &&
                   child.state() == QProcess::Running)
                QThread::msleep(2);
            QVERIFY2(writesInto(child.processId(), desktop()), "the decryption never wrote");
        } else {
            if (moment == QLatin1String("prompt open")) {
                write(config() + "/Zandrel_2_GeneralSettings.ini", kQuietSettings);
                start(child, {"DOCUMENT=" + big});
            } else {
                // Unreadable general settings: start-up reports it and waits for the user.
                QVERIFY(QDir(config()).mkpath("Zandrel_2_GeneralSettings.ini"));
                start(child, {"BOXES=leave"});
            }
            while (!output.contains(moment.toUtf8()) && child.waitForReadyRead(30000))
                output += child.readAll();
            QVERIFY2(output.contains(moment.toUtf8()), output.constData());
        }
        QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
        QVERIFY(child.waitForFinished(15000));
        output += child.readAll();
        verifyQuit(child, output);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(desktopEntries(), QStringList());
        QVERIFY(QFile::exists(config() + "/Zandrel_2_ScreenSettings.ini"));
        if (moment == QLatin1String("writing"))
            QVERIFY2(!output.contains("box: "), output.constData());
    }

    // A quit held up by a box it showed on its way (under this limit the main window cannot
    // store its placement) goes on at the next signal.
    void secondSignalGoesOn() {
        QProcess child;
        start(child, {"BOXES=leave"}, 0);
        QByteArray output;
        for (const QByteArray box : {"box: Startup Exception: 1010", "box: Error: 1999"}) {
            while (!output.contains(box) && child.waitForReadyRead(15000))
                output += child.readAll();
            QVERIFY2(output.contains(box), output.constData());
            QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
        }
        QVERIFY(child.waitForFinished(15000));
        output += child.readAll();
        verifyQuit(child, output);
    }
};

ZANDREL_TEST(ProgramStops);
#include "tst_ProgramStops.moc"
