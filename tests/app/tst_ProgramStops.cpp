#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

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

// The same, with speech on: the main window speaks its welcome as it opens.
QByteArray speakingSettings() {
    return QByteArray(kQuietSettings).replace("<pUseSpeech>FALSE", "<pUseSpeech>TRUE");
}

// Keeps every core busy while it exists, as a loaded machine does.
class BusyCores {
public:
    BusyCores() {
        for (int core = 0; core < QThread::idealThreadCount(); ++core)
            spinners_.emplace_back([this] {
                while (!done_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyCores() {
        done_ = true;
        for (std::thread& spinner : spinners_) spinner.join();
    }

private:
    std::atomic<bool> done_{false};
    std::vector<std::thread> spinners_;
};

// Files of an earlier run under the names that decrypting and encrypting notes.bin.zn4Enc
// suggest; each holds its own name.
const QStringList kEarlierFiles{QStringLiteral("notes.bin"), QStringLiteral("notes.zn4Enc")};

// The signals the process catches and ignores, as the kernel shows them.
quint64 signalMask(qint64 pid, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().toULongLong(nullptr, 16);
    return 0;
}
bool inMask(quint64 mask, int signal) {
    return (mask >> (signal - 1)) & 1;
}

}  // namespace

// The operating system steps in while the real program runs: a file-size limit, and the
// signals of a logout, a lost terminal and Ctrl+C. The test starts the program as built, with
// nothing set up for it, so the program's own start-up must ignore SIGXFSZ and catch the quit
// signals; a user plugin (tests/helpers/ProgramUser.cpp) acts at its windows and says what
// comes up.
class ProgramStops : public QObject {
    Q_OBJECT
    QTemporaryDir files;
    QString big;
    QString small;
    std::unique_ptr<QTemporaryDir> home;  // new for each test

    QString desktop() const { return home->path() + QStringLiteral("/Desktop"); }
    // Where the program starts, so its file dialogs open here: files of an earlier run that a
    // save dialog offers to replace.
    QString earlier() const { return home->path() + QStringLiteral("/earlier"); }
    QString config() const { return home->path() + QStringLiteral("/.config"); }
    QString screenSettings() const { return config() + "/Zandrel_2_ScreenSettings.ini"; }
    QString generalSettings() const { return config() + "/Zandrel_2_GeneralSettings.ini"; }
    QStringList desktopEntries() const { return testsupport::everyEntry(desktop()); }

    // Starts the program as a fresh session would: SIGXFSZ and the quit signals at their
    // defaults (this test program sets them up, and an ignored signal would be inherited), or
    // `ignored` ignored as nohup or a background job leaves it, and the file-size limit set.
    // A folder of `speechPlugins` offers its speech engine in place of the system's.
    void start(QProcess& child, const QString& document = {}, rlim_t limit = RLIM_INFINITY,
               int ignored = 0, const QString& speechPlugins = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home->path());
        environment.insert("XDG_CONFIG_HOME", config());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // No speech server in this session (and none started for it): a start-up that cannot
        // read its settings speaks its welcome.
        environment.insert("SPEECHD_ADDRESS", "unix_socket:" + home->path() + "/no-speech");
        environment.insert("QT_PLUGIN_PATH", speechPlugins.isEmpty()
                                                 ? QStringLiteral(ZANDREL_USER_PLUGINS)
                                                 : ZANDREL_USER_PLUGINS ":" + speechPlugins);
        environment.insert("QT_QPA_GENERIC_PLUGINS", "zandreluser");
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(earlier());
        child.setChildProcessModifier([limit, ignored] {
            for (const int number : {SIGXFSZ, SIGTERM, SIGHUP, SIGINT})
                ::signal(number, number == ignored ? SIG_IGN : SIG_DFL);
            rlimit fileSize{};
            ::getrlimit(RLIMIT_FSIZE, &fileSize);
            fileSize.rlim_cur = limit;
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
        });
        child.start(ZANDREL_PROGRAM, document.isEmpty() ? QStringList() : QStringList{document});
        QVERIFY(child.waitForStarted());
    }

    // A home folder for the next start, as a user's first session finds it.
    void newHome() {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(home->path()).mkpath("Desktop"));
        QVERIFY(QDir(home->path()).mkpath(".config"));
        QVERIFY(QDir(home->path()).mkpath("earlier"));
        for (const QString& name : kEarlierFiles) write(earlier() + '/' + name, name.toUtf8());
    }

    // Reads what the user saw until `line` comes; false when the program ended first.
    static bool waitFor(QProcess& child, QByteArray& seen, const QByteArray& line) {
        while (!seen.contains(line) && child.waitForReadyRead(30000))
            seen += child.readAllStandardOutput();
        return seen.contains(line);
    }

    // Hands the user commands, one a line.
    static void tell(QProcess& child, const QByteArray& commands) {
        child.write(commands);
        QVERIFY(child.waitForBytesWritten(30000));
    }

    // Hands the user commands, and before those after an "await <line>" waits for that line.
    static void act(QProcess& child, QByteArray& seen, const QByteArray& script) {
        QByteArray commands;
        for (const QByteArray& line : script.split('\n')) {
            if (!line.startsWith("await ")) {
                if (!line.isEmpty()) commands += line + '\n';
                continue;
            }
            tell(child, std::exchange(commands, {}));
            QVERIFY2(waitFor(child, seen, line.mid(6)), seen.constData());
        }
        tell(child, commands);
    }

    // Ended on its own, by its quit, and not by a signal.
    static void verifyQuit(QProcess& child, const QByteArray& seen) {
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("ended by signal %1").arg(child.exitCode())));
        QVERIFY2(child.exitCode() == 0, seen.constData());
    }

    // Whether the child has a file open in the Desktop folder: its output is being written.
    static bool writesInto(qint64 pid, const QString& folder) {
        return testsupport::bytesWrittenInto(folder, pid) >= 0;
    }

private slots:
    void initTestCase() {
        big = encrypted(files.path(), QStringLiteral("big.bin"), qint64(128) << 20);
        small = encrypted(files.path(), QStringLiteral("notes.bin"), 64 * 1024);
        QVERIFY(!big.isEmpty() && !small.isEmpty());
    }

    void init() { newHome(); }

    // A write past the limit fails like any other: the operation's warning shows, and the
    // program goes on until the user quits.
    void fileSizeLimit_data() {
        QTest::addColumn<bool>("document");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QByteArray>("warning");
        QTest::newRow("at start-up") << false << 0 << QByteArray("Startup Exception: 1010");
        QTest::newRow("document mode") << true << 4096 << QByteArray("Decryption Warning: 1002");
    }
    void fileSizeLimit() {
        QFETCH(bool, document);
        QFETCH(int, limit);
        QFETCH(QByteArray, warning);
        if (document) write(generalSettings(), kQuietSettings);
        QProcess child;
        start(child, document ? small : QString(), rlim_t(limit));
        QByteArray seen;
        if (document) {
            QVERIFY2(waitFor(child, seen, "prompt open"), seen.constData());
            tell(child, "type edtSecret abcd\nenter edtSecret\n");
        }
        QVERIFY2(waitFor(child, seen, "box: " + warning), seen.constData());
        tell(child, "press\n");
        if (document) {
            // The prompt stays for another try; Cancel quits.
            tell(child, "click pbCancel\n");
            QVERIFY(child.waitForFinished(30000));
            verifyQuit(child, seen);
        } else {
            // Nothing can be saved under this limit, so the test ends it once it is up.
            QVERIFY2(waitFor(child, seen, "main window open"), seen.constData());
            child.kill();
            QVERIFY(child.waitForFinished());
        }
        QCOMPARE(desktopEntries(), QStringList());
    }

    // A quit signal quits at once as the user's quit would, whatever is up and whoever raised
    // it, without a second signal: a running decryption stops and leaves nothing on the Desktop;
    // a box, a file dialog, the question a file dialog asks by itself or the prompt closes, and
    // an earlier file offered for replacing stays as it was; the main window stores its placement,
    // also behind document mode, and where it cannot, what the box would say goes to standard error
    // instead of holding the quit.
    void quitSignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QByteArray>("commands");
        QTest::addColumn<QByteArray>("moment");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("left");
        const QByteArray writing = "writing";
        const QByteArray prompt = "prompt open";
        const QByteArray secret = "type edtSecret abcd\nenter edtSecret\n";
        const QByteArray window = "main window open";
        QTest::newRow("SIGTERM while writing")
            << int(SIGTERM) << big << secret << writing << "" << QStringList();
        QTest::newRow("SIGHUP while writing")
            << int(SIGHUP) << big << secret << writing << "" << QStringList();
        QTest::newRow("SIGINT while writing")
            << int(SIGINT) << big << secret << writing << "" << QStringList();
        QTest::newRow("SIGTERM at the prompt")
            << int(SIGTERM) << big << QByteArray() << prompt << "" << QStringList();
        QTest::newRow("SIGTERM at a start-up box")
            << int(SIGTERM) << QString() << QByteArray()
            << QByteArray("box: Startup Exception: 1010") << "unreadable" << QStringList();
        QTest::newRow("SIGTERM at a box of a file operation")
            << int(SIGTERM) << QString() << QByteArray("type edtSecret abc\nclick BevelButton1\n")
            << QByteArray("box: Please Input a Shared Secret") << "" << QStringList();
        QTest::newRow("SIGTERM at a file dialog of a file operation")
            << int(SIGTERM) << QString() << QByteArray("type edtSecret abcd\nclick tooDecryptB\n")
            << QByteArray("dialog: Decrypt an Encrypted File") << "" << QStringList();
        // The file dialog asks itself before it replaces a file.
        const QByteArray input = "type fileNameEdit " + small.toUtf8() + "\nenter fileNameEdit\n";
        QTest::newRow("SIGTERM at the replace question of Decrypt File")
            << int(SIGTERM) << QString()
            << "type edtSecret abcd\nclick tooDecryptB\nawait dialog: Decrypt an Encrypted File\n" +
                   input + "await dialog: Save Decrypted File\nenter fileNameEdit\n"
            << QByteArray("box: notes.bin already exists.") << "" << QStringList();
        QTest::newRow("SIGHUP at the replace question of Encrypt File")
            << int(SIGHUP) << QString()
            << "type edtSecret abcd\nclick tooEncryptB\nawait dialog: Encrypt a File\n" + input +
                   "await dialog: Save Encrypted File\nenter fileNameEdit\n"
            << QByteArray("box: notes.zn4Enc already exists.") << "" << QStringList();
        QTest::newRow("SIGTERM at document mode's report")
            << int(SIGTERM) << small << secret << QByteArray("box: Decrypted File:") << ""
            << QStringList{"notes.bin"};
        QTest::newRow("SIGTERM with the placement unstorable")
            << int(SIGTERM) << QString() << QByteArray() << window << "unstorable" << QStringList();
    }
    void quitSignal() {
        QFETCH(int, signal);
        QFETCH(QString, document);
        QFETCH(QByteArray, commands);
        QFETCH(QByteArray, moment);
        QFETCH(QString, settings);
        QFETCH(QStringList, left);
        // A folder in the general settings' place cannot be read: start-up reports it in a box.
        // A named pipe in the screen settings' place reads as empty, but the placement cannot
        // be stored into it.
        if (settings == QLatin1String("unreadable"))
            QVERIFY(QDir(config()).mkpath(QFileInfo(generalSettings()).fileName()));
        else
            write(generalSettings(), kQuietSettings);
        if (settings == QLatin1String("unstorable"))
            QCOMPARE(::mkfifo(QFile::encodeName(screenSettings()).constData(), 0600), 0);
        QProcess child;
        start(child, document);
        QByteArray seen;
        if (!commands.isEmpty()) {
            QVERIFY2(waitFor(child, seen, document.isEmpty() ? "main window open" : "prompt open"),
                     seen.constData());
            act(child, seen, commands);
        }
        if (moment == "writing") {
            QDeadlineTimer deadline(30000);
            while (!writesInto(child.processId(), desktop()) && !deadline.hasExpired() &&
                   child.state() == QProcess::Running)
                QThread::msleep(2);
            QVERIFY2(writesInto(child.processId(), desktop()), "the decryption never wrote");
        } else {
            QVERIFY2(waitFor(child, seen, moment), seen.constData());
        }

        QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
        QVERIFY2(child.waitForFinished(15000), "still running after the signal");
        seen += child.readAllStandardOutput();
        verifyQuit(child, seen);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(desktopEntries(), left);
        // The earlier files as they were, and nothing beside them.
        QCOMPARE(testsupport::everyEntry(earlier()), kEarlierFiles);
        for (const QString& name : kEarlierFiles) {
            QFile file(earlier() + '/' + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), name.toUtf8());
        }
        const QByteArray errors = child.readAllStandardError();
        if (settings == QLatin1String("unstorable")) {
            // The box that says so did not hold the quit.
            QVERIFY2(errors.contains("WARNING:\nError: 1999\nAn Unhandled Exception Occurred ..."),
                     errors.constData());
        } else {
            QVERIFY(QFileInfo(screenSettings()).isFile());
            QVERIFY2(!errors.contains("WARNING:"), errors.constData());
        }
    }

    // A quit right after start comes while the speech thread loads the engine for the welcome:
    // the program still ends with its status, whether the engine loads in time, or never (it
    // then ends without the libraries' tear-down, which would race that thread). The system's
    // engine on a busy machine makes the race likely; the one that never loads makes it
    // certain.
    void quitWhileSpeechLoads_data() {
        // A plugin folder with the engine; empty for the system's.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("runs");
        QTest::newRow("an engine that never loads") << QStringLiteral(ZANDREL_STUCK_SPEECH) << 1;
        QTest::newRow("the system's engine, every core busy") << QString() << 6;
    }
    void quitWhileSpeechLoads() {
        QFETCH(QString, engine);
        QFETCH(int, runs);
        const BusyCores busy;
        // All at once, each in a home of its own, and each quit as soon as its window opens.
        std::vector<std::unique_ptr<QTemporaryDir>> homes;
        std::vector<std::unique_ptr<QProcess>> children;
        std::vector<QByteArray> seen(runs);
        QEventLoop allEnded;
        int ended = 0;
        for (int run = 0; run < runs; ++run) {
            if (run > 0) newHome();
            write(generalSettings(), speakingSettings());
            auto* child = children.emplace_back(std::make_unique<QProcess>()).get();
            connect(child, &QProcess::readyReadStandardOutput, child, [child, &seen, run] {
                const bool opened = seen[run].contains("main window open");
                seen[run] += child->readAllStandardOutput();
                if (!opened && seen[run].contains("main window open"))
                    ::kill(pid_t(child->processId()), SIGTERM);
            });
            connect(child, &QProcess::finished, &allEnded, [&] {
                if (++ended == runs) allEnded.quit();
            });
            start(*child, QString(), RLIM_INFINITY, 0, engine);
            homes.push_back(std::move(home));
        }
        QTimer::singleShot(60000, &allEnded, &QEventLoop::quit);  // only if one never ends
        allEnded.exec();
        for (int run = 0; run < runs; ++run) {
            QVERIFY2(seen[run].contains("main window open"), seen[run].constData());
            QVERIFY2(children[run]->state() == QProcess::NotRunning,
                     "still running after the signal");
            verifyQuit(*children[run], seen[run]);
            // It stored its placement as it quit.
            QVERIFY(
                QFileInfo(homes[run]->path() + "/.config/Zandrel_2_ScreenSettings.ini").isFile());
        }
    }

    // Whoever started the program may have it ignore a hang-up (nohup) or an interrupt (a
    // background job): it then goes on running; a request to terminate always quits it.
    void inheritedIgnore_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGHUP under nohup") << int(SIGHUP);
        QTest::newRow("SIGINT in a background job") << int(SIGINT);
        QTest::newRow("SIGTERM ignored by the starter") << int(SIGTERM);
    }
    void inheritedIgnore() {
        QFETCH(int, signal);
        write(generalSettings(), kQuietSettings);
        QProcess child;
        start(child, QString(), RLIM_INFINITY, signal);
        QByteArray seen;
        QVERIFY2(waitFor(child, seen, "main window open"), seen.constData());
        const quint64 caught = signalMask(child.processId(), "SigCgt");
        QVERIFY(inMask(caught, SIGTERM));
        if (signal != SIGTERM) {
            QVERIFY(!inMask(caught, signal));
            QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
            // The event loop turns on after it.
            tell(child, "ping\n");
            QVERIFY2(waitFor(child, seen, "pong"), seen.constData());
            QCOMPARE(child.state(), QProcess::Running);
        }
        QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
        QVERIFY2(child.waitForFinished(15000), "still running after the signal");
        verifyQuit(child, seen);
    }
};

ZANDREL_TEST(ProgramStops);
#include "tst_ProgramStops.moc"
