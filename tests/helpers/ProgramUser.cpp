// A user at the real program, for the tests that start the shipped binary: a Qt input plugin
// (loaded with QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=zandreluser), so the program runs
// exactly as built and nothing of its own is set up for it. It knows the program only through
// Qt, as a user knows it through the screen.
//
// It says on standard output what comes up, once the event loop has it on screen (or, for a
// window that showed as the event loops ended, as the program ends):
//   "main window open", "prompt open", "progress open", "box: <explanation, or the message of a
//   box without one>", "dialog: <title>"
// and carries out commands from standard input, one a line:
//   type <object> <text>   types into a control of a visible window
//   enter <object>         presses Return there
//   click <object>         clicks a button or triggers a toolbar or menu item
//   press                  presses the default button of the box that is up
//   ping                   answers "pong" from the event loop
// With ZANDREL_USER_HOLD set it says "user loaded" as the application object loads it, before
// the program's main() goes on, and holds the program there until it reads "go".
//
// Like the user's own machine, it can send the program's connections through a proxy
// (ZANDREL_USER_PROXY=host:port, an HTTP proxy) and trust one more certificate authority
// (ZANDREL_USER_TRUST=PEM file), so that a test's stand-in for the maker's site is reached under
// the site's own name.
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGenericPlugin>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSslConfiguration>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <cstdio>

namespace {

void say(const QString& line) {
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

QAction* findInMenus(const QList<QAction*>& actions, const QString& name) {
    for (QAction* action : actions) {
        if (action->objectName() == name) return action;
        if (action->menu())
            if (QAction* found = findInMenus(action->menu()->actions(), name)) return found;
    }
    return nullptr;
}

QObject* findVisible(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (auto* found = window->findChild<QWidget*>(name)) return found;
        if (auto* found = window->findChild<QAction*>(name)) return found;
        if (auto* bar = window->findChild<QMenuBar*>())
            if (QAction* found = findInMenus(bar->actions(), name)) return found;
    }
    return nullptr;
}

// The network as the test set it up for this user.
void setUpNetwork() {
    const QString proxy = qEnvironmentVariable("ZANDREL_USER_PROXY");
    if (!proxy.isEmpty())
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy,
                                                         proxy.section(':', 0, 0),
                                                         quint16(proxy.section(':', 1).toUInt())));
    const QString trust = qEnvironmentVariable("ZANDREL_USER_TRUST");
    if (!trust.isEmpty()) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(trust);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
}

// Blocks: the event loop does not run yet.
void holdUntilGo() {
    say(QStringLiteral("user loaded"));
    QByteArray line;
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) == 1) {
        if (byte != '\n')
            line += byte;
        else if (line == "go")
            return;
        else
            line.clear();
    }
}

class ProgramUser : public QObject {
public:
    ProgramUser() {
        if (qEnvironmentVariableIsSet("ZANDREL_USER_HOLD")) holdUntilGo();
        setUpNetwork();
        qApp->installEventFilter(this);
        // A window that showed as the event loops ended (a box flashing up during the quit) was
        // still seen: it is said as the program ends.
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            while (!unsaid_.isEmpty()) say(unsaid_.takeFirst());
        });
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(input, &QSocketNotifier::activated, this, [this, input] {
            char bytes[4096];
            const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (count <= 0) {
                input->setEnabled(false);
                return;
            }
            pending_ += QByteArray(bytes, count);
            for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
                const QString line = QString::fromUtf8(pending_.left(end));
                pending_.remove(0, end + 1);
                // From a turn of its own: what it starts may wait in a box, and the next
                // command must still be read meanwhile.
                QTimer::singleShot(0, this, [line] { carryOut(line); });
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow()) return false;
        QString line;
        if (auto* box = qobject_cast<QMessageBox*>(window))
            // The program's boxes explain below their message; Qt's own boxes have the message
            // only.
            line = "box: " + QTextDocumentFragment::fromHtml(box->informativeText().isEmpty()
                                                                 ? box->text()
                                                                 : box->informativeText())
                                 .toPlainText();
        else if (qobject_cast<QFileDialog*>(window))
            line = "dialog: " + window->windowTitle();
        else if (window->inherits("wDecrypt"))
            line = QStringLiteral("prompt open");
        else if (window->inherits("wMain"))
            line = QStringLiteral("main window open");
        else if (window->inherits("wAutoUpdate"))
            line = QStringLiteral("progress open");
        // Said from the event loop that then runs, the one a box or dialog waits in.
        if (line.isEmpty()) return false;
        unsaid_ << line;
        QTimer::singleShot(0, this, [this] {
            if (!unsaid_.isEmpty()) say(unsaid_.takeFirst());
        });
        return false;
    }

private:
    static void carryOut(const QString& line) {
        const QString command = line.section(' ', 0, 0);
        const QString name = line.section(' ', 1, 1);
        const QString text = line.section(' ', 2);
        QObject* target = findVisible(name);
        if (command == QLatin1String("ping")) {
            say(QStringLiteral("pong"));
        } else if (command == QLatin1String("press")) {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->defaultButton()) box->defaultButton()->click();
        } else if (command == QLatin1String("type") && target && target->isWidgetType()) {
            QTest::keyClicks(static_cast<QWidget*>(target), text);
        } else if (command == QLatin1String("enter") && target && target->isWidgetType()) {
            QTest::keyClick(static_cast<QWidget*>(target), Qt::Key_Return);
        } else if (command == QLatin1String("click") && qobject_cast<QAbstractButton*>(target)) {
            static_cast<QAbstractButton*>(target)->click();
        } else if (command == QLatin1String("click") && qobject_cast<QAction*>(target)) {
            static_cast<QAction*>(target)->trigger();
        } else {
            say("cannot: " + line);
        }
    }

    QByteArray pending_;
    QStringList unsaid_;
};

class ProgramUserPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ProgramUser.json")
public:
    QObject* create(const QString&, const QString&) override { return new ProgramUser; }
};

}  // namespace

#include "ProgramUser.moc"
