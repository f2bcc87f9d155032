#pragma once

#include <sys/resource.h>

#include <csignal>

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace testsupport {

// How a test starts the program (RealProgram), where it differs from a fresh session.
struct ProgramStart {
    QStringList arguments;            // a document to open
    QProcessEnvironment environment;  // added to it (a display, the user's network)
    QString folder;                   // where it starts, when not where the test runs
    QString plugins;                  // a folder of more plugins (a speech engine)
    rlim_t fileSizeLimit = RLIM_INFINITY;
    int ignored = 0;  // a quit signal ignored, as nohup or a background job leaves it
};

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

    // False when it did not start.
    [[nodiscard]] bool start(const ProgramStart& how = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home_);
        environment.insert("XDG_CONFIG_HOME", home_ + "/.config");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // No speech server in this session (and none started for it): a welcome goes nowhere.
        environment.insert("SPEECHD_ADDRESS", "unix_socket:" + home_ + "/no-speech");
        environment.insert("QT_PLUGIN_PATH", how.plugins.isEmpty()
                                                 ? QStringLiteral(ZANDREL_USER_PLUGINS)
                                                 : ZANDREL_USER_PLUGINS ":" + how.plugins);
        environment.insert("QT_QPA_GENERIC_PLUGINS", "zandreluser");
        environment.insert(how.environment);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(how.folder);
        // SIGXFSZ and the quit signals at their defaults, as a fresh session has them (this test
        // program sets them up, and an ignored signal would be inherited), but the one ignored.
        process.setChildProcessModifier([limit = how.fileSizeLimit, ignored = how.ignored] {
            for (const int number : {SIGXFSZ, SIGTERM, SIGHUP, SIGINT})
                ::signal(number, number == ignored ? SIG_IGN : SIG_DFL);
            rlimit fileSize{};
            ::getrlimit(RLIMIT_FSIZE, &fileSize);
            fileSize.rlim_cur = limit;
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
        });
        process.start(ZANDREL_PROGRAM, how.arguments);
        return process.waitForStarted();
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
