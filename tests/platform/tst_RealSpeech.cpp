#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextToSpeech>
#include <csignal>
#include <functional>

#include "platform/QtSpeech.h"
#include "tests/testsupport/TestRegistry.h"

#ifdef __SANITIZE_ADDRESS__
// The speech library lists its voices with strstr over one long reply, which the sanitizer's
// checked strstr turns from seconds into minutes, and keeps a reply it never frees. Neither is
// ours.
extern "C" const char* __asan_default_options() {
    return "intercept_strstr=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libspeechd.so\n";
}
#endif

namespace {
// A service's start (the speech server, its modules, the sound server) takes seconds, and many
// times that on a machine much busier than its cores: the waits for its events are bounded far
// past that, within the class's own limit in tests/CMakeLists.txt.
constexpr int kServiceBound = 240 * 1000;
}  // namespace

// Speaks for real: the speech-dispatcher engine into a PulseAudio null sink that the test
// starts itself, in a scratch home. Skipped where the sound server or the engine is missing.
class RealSpeech : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty())
            QSKIP("pulseaudio is not installed");
        if (QStandardPaths::findExecutable("speech-dispatcher").isEmpty())
            QSKIP("speech-dispatcher is not installed");
        if (!QTextToSpeech::availableEngines().contains("speechd"))
            QSKIP("the speech-dispatcher engine of Qt is not installed");
        QVERIFY(scratch_.isValid());
        const QString runtime = scratch_.filePath("run");
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", scratch_.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        const QString socket = scratch_.filePath("pulse.sock");
        pulse_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        pulse_.start("pulseaudio",
                     {"-n", "--daemonize=no", "--exit-idle-time=-1",
                      "--load=module-null-sink sink_name=nullsink",
                      "--load=module-native-protocol-unix socket=" + socket + " auth-anonymous=1"});
        if (!pulse_.waitForStarted(5000)) QSKIP("pulseaudio does not start");
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(socket) && waited.elapsed() < kServiceBound &&
               pulse_.state() == QProcess::Running)
            QTest::qWait(50);
        if (!QFileInfo::exists(socket)) QSKIP("pulseaudio did not open its socket");
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    }

    void speakingNeverWaitsAndReachesTheEngine() {
        platform::QtSpeech speech;
        QCOMPARE(platform::QtSpeech::engineState(), platform::QtSpeech::EngineState::NotStarted);
        speech.speak("Zandrel is speaking.");
        speech.speak("A second text waits for the first.");
        // Loading the engine takes seconds; it happens on the speech thread. A request that
        // waited for the engine would return only once it was loaded.
        using State = platform::QtSpeech::EngineState;
        const State whenReturned = platform::QtSpeech::engineState();
        QVERIFY2(whenReturned == State::NotStarted || whenReturned == State::Loading,
                 "a speak request waited for the speech engine");
        QCOMPARE(platform::QtSpeech::utterancesStarted(), 0);
        const QDeadlineTimer deadline(kServiceBound);
        const auto started = [](int texts) {
            return platform::QtSpeech::utterancesStarted() >= texts;
        };
        QVERIFY2(waitFor(deadline,
                         [&] {
                             return started(1) || platform::QtSpeech::engineState() == State::Error;
                         }),
                 qPrintable(describe("no text began")));
        QVERIFY2(platform::QtSpeech::engineState() != State::Error,
                 "the speech engine reported an error");
        QVERIFY2(waitFor(deadline, [&] { return started(2); }),
                 qPrintable(describe("the second text did not begin")));
        QVERIFY2(
            waitFor(deadline, [] { return platform::QtSpeech::engineState() == State::Ready; }),
            qPrintable(describe("the engine did not finish")));
    }

    void cleanupTestCase() {
        // The speech server that the engine started for this scratch home goes with it.
        QFile pidFile(scratch_.filePath("run/speech-dispatcher/pid/speech-dispatcher.pid"));
        if (pidFile.open(QIODevice::ReadOnly)) {
            const int pid = pidFile.readAll().trimmed().toInt();
            if (pid > 0) stop(pid);
        }
        if (pulse_.state() != QProcess::NotRunning) {
            pulse_.terminate();
            if (!pulse_.waitForFinished(5000)) pulse_.kill();
            pulse_.waitForFinished(2000);
        }
    }

private:
    // The waits of one test share its bound: it is the service's start that takes the time.
    static bool waitFor(const QDeadlineTimer& deadline, const std::function<bool()>& done) {
        while (!done() && !deadline.hasExpired()) QTest::qWait(50);
        return done();
    }
    static QString describe(const char* what) {
        return QString("%1 within %2 s (engine state %3, %4 texts begun)")
            .arg(QLatin1String(what))
            .arg(kServiceBound / 1000)
            .arg(int(platform::QtSpeech::engineState()))
            .arg(platform::QtSpeech::utterancesStarted());
    }

    // Asks the process to end and insists after a few seconds.
    static void stop(int pid) {
        ::kill(pid, SIGTERM);
        QElapsedTimer waited;
        waited.start();
        while (running(pid) && waited.elapsed() < 3000) QTest::qWait(50);
        if (running(pid)) ::kill(pid, SIGKILL);
    }
    static bool running(int pid) {
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray text = stat.readAll();
        const qsizetype end = text.lastIndexOf(')');
        return end > 0 && text.size() > end + 2 && text.at(end + 2) != 'Z';
    }

    QTemporaryDir scratch_;
    QProcess pulse_;
};

ZANDREL_TEST(RealSpeech);
#include "tst_RealSpeech.moc"
