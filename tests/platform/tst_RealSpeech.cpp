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

#include "platform/QtSpeech.h"
#include "tests/testsupport/TestRegistry.h"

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
        while (!QFileInfo::exists(socket) && waited.elapsed() < 10000 &&
               pulse_.state() == QProcess::Running)
            QTest::qWait(50);
        if (!QFileInfo::exists(socket)) QSKIP("pulseaudio did not open its socket");
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    }

    void speakingNeverWaitsAndReachesTheEngine() {
        platform::QtSpeech speech;
        QCOMPARE(platform::QtSpeech::engineState(), platform::QtSpeech::EngineState::NotStarted);
        QElapsedTimer timer;
        timer.start();
        speech.speak("Zandrel is speaking.");
        speech.speak("A second text waits for the first.");
        QVERIFY2(timer.elapsed() < 500, "a speak request blocked its caller");
        // Loading the engine takes seconds; it happens on the speech thread.
        QTRY_VERIFY_WITH_TIMEOUT(
            platform::QtSpeech::utterancesStarted() >= 1 ||
                platform::QtSpeech::engineState() == platform::QtSpeech::EngineState::Error,
            30000);
        QVERIFY2(platform::QtSpeech::engineState() != platform::QtSpeech::EngineState::Error,
                 "the speech engine reported an error");
        QTRY_COMPARE_WITH_TIMEOUT(platform::QtSpeech::utterancesStarted(), 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(platform::QtSpeech::engineState(),
                                  platform::QtSpeech::EngineState::Ready, 30000);
    }

    void cleanupTestCase() {
        // The speech server that the engine started for this scratch home goes with it.
        QFile pidFile(scratch_.filePath("run/speech-dispatcher/pid/speech-dispatcher.pid"));
        if (pidFile.open(QIODevice::ReadOnly)) {
            const int pid = pidFile.readAll().trimmed().toInt();
            if (pid > 0) ::kill(pid, SIGTERM);
        }
        if (pulse_.state() != QProcess::NotRunning) {
            pulse_.terminate();
            if (!pulse_.waitForFinished(5000)) pulse_.kill();
            pulse_.waitForFinished(2000);
        }
    }

private:
    QTemporaryDir scratch_;
    QProcess pulse_;
};

ZANDREL_TEST(RealSpeech);
#include "tst_RealSpeech.moc"
