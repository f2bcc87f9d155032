#pragma once

#include <csignal>

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace testsupport {

// The program as built, started for a test the way a fresh session starts it, in a home folder
// of the test's, with the test user (tests/helpers/ProgramUser.cpp) at its windows. Its output
// is read while this process's event loop turns, so that servers of the test answer the
// program meanwhile. Needs ZANDREL_PROGRAM and ZANDREL_USER_PLUGINS from the build.
class RealProgram {
public:
    explicit RealProgram(const QString& home) : home_(home) {}
    ~RealProgram() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished();
    }

    // `extra` is added to the environment (a display, the user's network).
    void start(const QProcessEnvironment& extra = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home_);
        environment.insert("XDG_CONFIG_HOME", home_ + "/.config");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // No speech server in this session: a welcome goes nowhere.
        environment.insert("SPEECHD_ADDRESS", "unix_socket:" + home_ + "/no-speech");
        environment.insert("QT_PLUGIN_PATH", ZANDREL_USER_PLUGINS);
        environment.insert("QT_QPA_GENERIC_PLUGINS", "zandreluser");
        environment.insert(extra);
        process.setProcessEnvironment(environment);
        // The quit signals as a fresh session has them; this test program catches them.
        process.setChildProcessModifier([] {
            for (const int number : {SIGXFSZ, SIGTERM, SIGHUP, SIGINT}) ::signal(number, SIG_DFL);
        });
        process.start(ZANDREL_PROGRAM, QStringList());
        process.waitForStarted();
    }

    // Reads what the user saw until `line` comes; false when the program ended first or said
    // nothing for 30 seconds.
    bool waitFor(const QByteArray& line) {
        while (!seen.contains(line) && process.state() == QProcess::Running) {
            QEventLoop loop;
            bool silent = false;
            QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop,
                             &QEventLoop::quit);
            QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(30000, &loop, [&] {
                silent = true;
                loop.quit();
            });
            loop.exec();
            seen += process.readAllStandardOutput();
            if (silent) break;
        }
        seen += process.readAllStandardOutput();
        return seen.contains(line);
    }

    // Hands the user commands, one a line.
    void tell(const QByteArray& commands) {
        process.write(commands);
        process.waitForBytesWritten(30000);
    }

    QProcess process;
    // Everything the user has said so far.
    QByteArray seen;

private:
    QString home_;
};

}  // namespace testsupport
