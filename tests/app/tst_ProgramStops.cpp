#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>
#include <utility>

#include "core/FileCipher.h"
#include "tests/testsupport/FileBytes.h"
#include "tests/testsupport/FolderEntries.h"
#include "tests/testsupport/OpenFiles.h"
#include "tests/testsupport/RealProgram.h"
#include "tests/testsupport/RowsAtOnce.h"
#include "tests/testsupport/SilentSpeechService.h"
#include "tests/testsupport/TestRegistry.h"

using testsupport::kQuietSettings;
using testsupport::writeFile;

namespace {

// Where the rows' own processes find the encrypted files that the test made.
const char* const kFilesFolder = "ZANDREL_STOPS_FILES";

// A clear file of `bytes` zero bytes (sparse, quick to make), encrypted beside it.
void encrypt(const QString& clear, qint64 bytes) {
    QFile file(clear);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(bytes));
    file.close();
    core::filecipher::encryptFile(clear, clear + QStringLiteral(".zn4Enc"), "abcd",
                                  QFileInfo(clear).fileName());
    QVERIFY(QFile::remove(clear));
}

// The same, with speech on: the main window speaks its welcome as it opens.
QByteArray speakingSettings() {
    return QByteArray(kQuietSettings).replace("<pUseSpeech>FALSE", "<pUseSpeech>TRUE");
}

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
// comes up. Each row waits on a program of its own, so the rows run side by side.
class ProgramStops : public QObject {
    Q_OBJECT
    QTemporaryDir files;
    QString big;
    QString small;
    std::unique_ptr<QTemporaryDir> home;  // new for each test
    testsupport::RowsAtOnce rows;

    QString desktop() const { return home->path() + QStringLiteral("/Desktop"); }
    // Where the program starts, so its file dialogs open here: files of an earlier run that a
    // save dialog offers to replace.
    QString earlier() const { return home->path() + QStringLiteral("/earlier"); }
    QString config() const { return home->path() + QStringLiteral("/.config"); }
    QString screenSettings() const { return config() + "/Zandrel_2_ScreenSettings.ini"; }
    QString generalSettings() const { return config() + "/Zandrel_2_GeneralSettings.ini"; }
    QStringList desktopEntries() const { return testsupport::everyEntry(desktop()); }

    // Starts the program in the folder of the earlier files, on `document` if one is named.
    testsupport::ProgramStart at(const QString& document = {}) const {
        testsupport::ProgramStart how;
        if (!document.isEmpty()) how.arguments = QStringList{document};
        how.folder = earlier();
        return how;
    }

    // A home folder for the next start, as a user's first session finds it.
    void newHome() {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(home->path()).mkpath("Desktop"));
        QVERIFY(QDir(home->path()).mkpath(".config"));
        QVERIFY(QDir(home->path()).mkpath("earlier"));
        for (const QString& name : kEarlierFiles) writeFile(earlier() + '/' + name, name.toUtf8());
    }

    // Hands the user commands, and before those after an "await <line>" waits for that line.
    static void act(testsupport::RealProgram& program, const QByteArray& script) {
        QByteArray commands;
        for (const QByteArray& line : script.split('\n')) {
            if (!line.startsWith("await ")) {
                if (!line.isEmpty()) commands += line + '\n';
                continue;
            }
            program.tell(std::exchange(commands, {}));
            QVERIFY2(program.waitFor(line.mid(6)), program.seen.constData());
        }
        program.tell(commands);
    }

    // Ended on its own, by its quit, and not by a signal.
    static void verifyQuit(testsupport::RealProgram& program) {
        const QProcess& child = program.process;
        program.seen += program.process.readAllStandardOutput();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("ended by signal %1").arg(child.exitCode())));
        QVERIFY2(child.exitCode() == 0, program.seen.constData());
    }

    // Whether the child has a file open in the Desktop folder: its output is being written.
    static bool writesInto(qint64 pid, const QString& folder) {
        return testsupport::bytesWrittenInto(folder, pid) >= 0;
    }

    // Sends `signal`, which must quit the program at once as the user's quit would, without a
    // second signal: it leaves `left` on the Desktop, the earlier files as they were, and its
    // placement stored (`settings` "unstorable": said on standard error instead).
    void quitAndCheck(testsupport::RealProgram& program, int signal, const QStringList& left,
                      const QString& settings) {
        QCOMPARE(::kill(pid_t(program.process.processId()), signal), 0);
        QVERIFY2(program.process.waitForFinished(15000), "still running after the signal");
        verifyQuit(program);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(desktopEntries(), left);
        // The earlier files as they were, and nothing beside them.
        QCOMPARE(testsupport::everyEntry(earlier()), kEarlierFiles);
        for (const QString& name : kEarlierFiles) {
            QFile file(earlier() + '/' + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), name.toUtf8());
        }
        const QByteArray errors = program.process.readAllStandardError();
        if (settings == QLatin1String("unstorable")) {
            // The box that says so did not hold the quit.
            QVERIFY2(errors.contains("WARNING:\nError: 1999\nAn Unhandled Exception Occurred ..."),
                     errors.constData());
        } else {
            QVERIFY(QFileInfo(screenSettings()).isFile());
            QVERIFY2(!errors.contains("WARNING:"), errors.constData());
        }
    }

private slots:
    void initTestCase() {
        const QString folder =
            testsupport::isRowInChild() ? qEnvironmentVariable(kFilesFolder) : files.path();
        small = folder + QStringLiteral("/notes.bin");
        big = folder + QStringLiteral("/big.bin");
        if (!testsupport::isRowInChild()) {
            encrypt(small, 64 * 1024);
            encrypt(big, qint64(32) << 20);
            QProcessEnvironment environment;
            environment.insert(kFilesFolder, folder);
            rows.start(this,
                       {"fileSizeLimit", "quitWhileWriting", "quitSignal", "quitWhileSpeechLoads",
                        "inheritedIgnore", "endWithSpeechUnanswered", "quitSignalAtStart"},
                       environment);
        }
        small += QStringLiteral(".zn4Enc");
        big += QStringLiteral(".zn4Enc");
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
        if (rows.ranInChild()) return;
        QFETCH(bool, document);
        QFETCH(int, limit);
        QFETCH(QByteArray, warning);
        if (document) writeFile(generalSettings(), kQuietSettings);
        testsupport::RealProgram program(home->path());
        testsupport::ProgramStart how = at(document ? small : QString());
        how.fileSizeLimit = rlim_t(limit);
        QVERIFY(program.start(how));
        if (document) {
            QVERIFY2(program.waitFor("prompt open"), program.seen.constData());
            program.tell("type edtSecret abcd\nenter edtSecret\n");
        }
        QVERIFY2(program.waitFor("box: " + warning), program.seen.constData());
        program.tell("press\n");
        if (document) {
            // The prompt stays for another try; Cancel quits.
            program.tell("click pbCancel\n");
            QVERIFY(program.process.waitForFinished(30000));
            verifyQuit(program);
        } else {
            // Nothing can be saved under this limit, so the test ends it once it is up.
            QVERIFY2(program.waitFor("main window open"), program.seen.constData());
            program.process.kill();
            QVERIFY(program.process.waitForFinished());
        }
        QCOMPARE(desktopEntries(), QStringList());
    }

    // A quit signal while a decryption writes stops it, and it leaves nothing on the Desktop.
    void quitWhileWriting_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void quitWhileWriting() {
        if (rows.ranInChild()) return;
        QFETCH(int, signal);
        writeFile(generalSettings(), kQuietSettings);
        testsupport::RealProgram program(home->path());
        QVERIFY(program.start(at(big)));
        const QProcess& child = program.process;
        QVERIFY2(program.waitFor("prompt open"), program.seen.constData());
        program.tell("type edtSecret abcd\nenter edtSecret\n");
        QDeadlineTimer deadline(30000);
        while (!writesInto(child.processId(), desktop()) && !deadline.hasExpired() &&
               child.state() == QProcess::Running)
            QThread::msleep(2);
        QVERIFY2(writesInto(child.processId(), desktop()), "the decryption never wrote");
        quitAndCheck(program, signal, {}, {});
    }

    // A quit signal quits whatever is up and whoever raised it: a box, a file dialog, the question
    // a file dialog asks by itself or the prompt closes, and an earlier file offered for replacing
    // stays as it was; the main window stores its placement, also behind document mode, and where
    // it cannot, what the box would say goes to standard error instead of holding the quit.
    void quitSignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QByteArray>("commands");
        QTest::addColumn<QByteArray>("moment");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("left");
        const QByteArray prompt = "prompt open";
        const QByteArray secret = "type edtSecret abcd\nenter edtSecret\n";
        const QByteArray window = "main window open";
        QTest::newRow("SIGTERM at the prompt")
            << int(SIGTERM) << small << QByteArray() << prompt << "" << QStringList();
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
        if (rows.ranInChild()) return;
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
            writeFile(generalSettings(), kQuietSettings);
        if (settings == QLatin1String("unstorable"))
            QCOMPARE(::mkfifo(QFile::encodeName(screenSettings()).constData(), 0600), 0);
        testsupport::RealProgram program(home->path());
        QVERIFY(program.start(at(document)));
        if (!commands.isEmpty()) {
            QVERIFY2(program.waitFor(document.isEmpty() ? "main window open" : "prompt open"),
                     program.seen.constData());
            act(program, commands);
        }
        QVERIFY2(program.waitFor(moment), program.seen.constData());
        quitAndCheck(program, signal, left, settings);
    }

    // A quit right after start comes while the speech thread loads the engine for the welcome:
    // the program still ends with its status and stores its placement, whether the engine
    // loads in time, or never (it then ends without the libraries' tear-down, which would race
    // that thread). The engine that never loads makes the race certain.
    void quitWhileSpeechLoads_data() {
        // A plugin folder with the engine; empty for the system's.
        QTest::addColumn<QString>("engine");
        QTest::newRow("an engine that never loads") << QStringLiteral(ZANDREL_STUCK_SPEECH);
        QTest::newRow("the system's engine") << QString();
    }
    void quitWhileSpeechLoads() {
        if (rows.ranInChild()) return;
        QFETCH(QString, engine);
        writeFile(generalSettings(), speakingSettings());
        testsupport::RealProgram program(home->path());
        testsupport::ProgramStart how = at();
        how.plugins = engine;
        QVERIFY(program.start(how));
        QVERIFY2(program.waitFor("main window open"), program.seen.constData());
        QCOMPARE(::kill(pid_t(program.process.processId()), SIGTERM), 0);
        QVERIFY2(program.process.waitForFinished(15000), "still running after the signal");
        verifyQuit(program);
        QVERIFY(QFileInfo(screenSettings()).isFile());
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
        if (rows.ranInChild()) return;
        QFETCH(int, signal);
        writeFile(generalSettings(), kQuietSettings);
        testsupport::RealProgram program(home->path());
        testsupport::ProgramStart how = at();
        how.ignored = signal;
        QVERIFY(program.start(how));
        const QProcess& child = program.process;
        QVERIFY2(program.waitFor("main window open"), program.seen.constData());
        const quint64 caught = signalMask(child.processId(), "SigCgt");
        QVERIFY(inMask(caught, SIGTERM));
        if (signal != SIGTERM) {
            QVERIFY(!inMask(caught, signal));
            QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
            // The event loop turns on after it.
            program.tell("ping\n");
            QVERIFY2(program.waitFor("pong"), program.seen.constData());
            QCOMPARE(child.state(), QProcess::Running);
        }
        QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
        QVERIFY2(program.process.waitForFinished(15000), "still running after the signal");
        verifyQuit(program);
    }

    // The speech library's threads wait on a service that never answers, holding what they
    // hold (the lock of their socket's stream among them): however the program ends, its end
    // waits on none of it, and ends with the program's status.
    void endWithSpeechUnanswered_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QByteArray>("moment");
        QTest::addColumn<QByteArray>("commands");
        QTest::addColumn<int>("signal");
        QTest::addColumn<testsupport::SilentSpeechService::Answers>("answers");
        const QByteArray window = "main window open";
        const QByteArray quit = "click FileQuit\n";
        const QByteArray report =
            "type edtSecret abcd\nenter edtSecret\nawait box: Decrypted File:\npress\n";
        using Answers = testsupport::SilentSpeechService::Answers;
        for (const Answers answers : {Answers::Nothing, Answers::Greeting}) {
            const char* service =
                answers == Answers::Nothing ? "a silent service" : "a service silent after hello";
            QTest::addRow("File > Quit, %s", service)
                << QString() << window << quit << 0 << answers;
            QTest::addRow("SIGTERM, %s", service)
                << QString() << window << QByteArray() << int(SIGTERM) << answers;
            QTest::addRow("the end of document mode, %s", service)
                << small << QByteArray("prompt open") << report << 0 << answers;
        }
    }
    void endWithSpeechUnanswered() {
        if (rows.ranInChild()) return;
        QFETCH(QString, document);
        QFETCH(QByteArray, moment);
        QFETCH(QByteArray, commands);
        QFETCH(int, signal);
        QFETCH(testsupport::SilentSpeechService::Answers, answers);
        writeFile(generalSettings(), speakingSettings());
        const testsupport::SilentSpeechService service(home->path() + QStringLiteral("/run"),
                                                       answers);
        QVERIFY(service.listens());
        testsupport::RealProgram program(home->path());
        testsupport::ProgramStart how = at(document);
        how.environment = service.environment();
        QVERIFY(program.start(how));
        QVERIFY2(program.waitFor(moment), program.seen.constData());
        // What the program spoke first has reached the library.
        QVERIFY2(service.waitForClient(30000), "the speech library never connected");
        act(program, commands);
        if (signal) QCOMPARE(::kill(pid_t(program.process.processId()), signal), 0);
        QVERIFY2(program.process.waitForFinished(15000), "still running after its end");
        verifyQuit(program);
        // The main window stores its placement as it closes; document mode's end never showed it.
        if (document.isEmpty()) QVERIFY(QFileInfo(screenSettings()).isFile());
    }

    // A quit signal from the first line of main() on is the program's own Quit, carried out
    // once start-up has connected it, and not the end the signal would bring by default: sent
    // as soon as main() has caught it, while the application object is being made (the user
    // holds it there), and once the window shows.
    void quitSignalAtStart_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("moment");
        for (const int signal : {SIGTERM, SIGHUP})
            for (const char* moment :
                 {"as main begins", "while the application is made", "once the window shows"})
                QTest::addRow("%s %s", signal == SIGTERM ? "SIGTERM" : "SIGHUP", moment)
                    << signal << QString::fromLatin1(moment);
    }
    void quitSignalAtStart() {
        if (rows.ranInChild()) return;
        QFETCH(int, signal);
        QFETCH(QString, moment);
        writeFile(generalSettings(), kQuietSettings);
        testsupport::RealProgram program(home->path());
        testsupport::ProgramStart how = at();
        const bool held = moment == QLatin1String("while the application is made");
        if (held) how.environment.insert(QStringLiteral("ZANDREL_USER_HOLD"), QStringLiteral("1"));
        QVERIFY(program.start(how));
        const QProcess& child = program.process;
        if (held) {
            QVERIFY2(program.waitFor("user loaded"), program.seen.constData());
        } else if (moment == QLatin1String("as main begins")) {
            QDeadlineTimer deadline(30000);
            while (!inMask(signalMask(child.processId(), "SigCgt"), signal) &&
                   !deadline.hasExpired() && child.state() == QProcess::Running)
                QThread::msleep(1);
            QVERIFY2(inMask(signalMask(child.processId(), "SigCgt"), signal),
                     "the program never caught the signal");
        } else {
            QVERIFY2(program.waitFor("main window open"), program.seen.constData());
        }
        QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
        if (held) program.tell("go\n");
        QVERIFY2(program.process.waitForFinished(15000), "still running after the signal");
        verifyQuit(program);
        QVERIFY(QFileInfo(screenSettings()).isFile());
    }
};

ZANDREL_TEST(ProgramStops);
#include "tst_ProgramStops.moc"
