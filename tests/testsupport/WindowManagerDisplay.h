#pragma once

#include <QDir>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace testsupport {

// An X display of its own under a real window manager (Xvfb and openbox), for the tests that
// must see what the window manager makes of the program's windows: their stacking, their
// place. What it reports comes from the window manager's and the server's properties
// (read with xprop and xwininfo), not from the program. It also types as a user would, into
// windows that no test plugin reaches (the desktop's own dialogs).
class WindowManagerDisplay {
public:
    struct Client {
        QString id;
        QString title;
        QRect geometry;  // the window's inside, on the screen
    };

    ~WindowManagerDisplay() {
        for (QProcess* process : {&manager_, &server_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(10000)) process->kill();
        }
    }

    // Starts the display and its window manager and returns once the manager runs; false when
    // either did not start.
    bool start() {
        // The server writes its display number when it is ready for clients.
        server_.start(QStringLiteral("Xvfb"),
                      {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        QByteArray number;
        while (!number.contains('\n') && server_.waitForReadyRead(30000))
            number += server_.readAllStandardOutput();
        if (!number.contains('\n')) return false;
        display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        environment.insert("HOME", home_.path());
        environment.insert("XDG_CONFIG_HOME", home_.path());
        manager_.setProcessEnvironment(environment);
        // The start-up command runs once the manager manages the screen.
        manager_.start(QStringLiteral("openbox"), {"--sm-disable", "--startup", "echo ready"});
        QByteArray said;
        while (!said.contains("ready\n") && manager_.waitForReadyRead(30000))
            said += manager_.readAllStandardOutput();
        return said.contains("ready\n");
    }

    // For a program to show its windows here.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment;
        environment.insert("DISPLAY", display_);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        return environment;
    }

    QRect screen() const { return geometry(QStringLiteral("-root")); }

    // The windows the manager manages, from the bottom to the top of its stacking order.
    QList<Client> stacking() const {
        QList<Client> clients;
        const QString list =
            xprop({"-root", "-notype", "_NET_CLIENT_LIST_STACKING"}).section(QLatin1Char('#'), 1);
        static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
        for (const QRegularExpressionMatch& match : id.globalMatch(list)) {
            Client client;
            client.id = match.captured();
            client.title = xprop({"-id", client.id, "-notype", "_NET_WM_NAME"})
                               .section(QLatin1Char('"'), 1, -2);
            client.geometry = geometry(QStringLiteral("-id ") + client.id);
            clients << client;
        }
        return clients;
    }

    // A user's keys (through the XTEST extension, as a keyboard's): they go to the window that has
    // the focus. Each returns false when the tool failed.
    bool focus(const QString& id) const { return xdotool({"windowactivate", "--sync", id}); }
    bool type(const QString& text) const { return xdotool({"type", "--delay", "20", text}); }
    bool press(const QString& key) const { return xdotool({"key", key}); }

private:
    bool xdotool(const QStringList& arguments) const {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit &&
               tool.exitCode() == 0;
    }
    QString run(const QString& program, const QStringList& arguments) const {
        QProcess tool;
        tool.start(program, QStringList{"-display", display_} + arguments);
        tool.waitForFinished(30000);
        return QString::fromLocal8Bit(tool.readAllStandardOutput());
    }
    QString xprop(const QStringList& arguments) const {
        return run(QStringLiteral("xprop"), arguments);
    }
    // Of "-root" or "-id <id>".
    QRect geometry(const QString& which) const {
        const QString info = run(QStringLiteral("xwininfo"), which.split(QLatin1Char(' ')));
        const auto field = [&info](const char* name) {
            const QRegularExpression pattern(QLatin1String(name) + QStringLiteral(":\\s*(-?\\d+)"));
            return pattern.match(info).captured(1).toInt();
        };
        return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                     field("Height"));
    }

    QProcess server_;
    QProcess manager_;
    QTemporaryDir home_;
    QString display_;
};

}  // namespace testsupport
