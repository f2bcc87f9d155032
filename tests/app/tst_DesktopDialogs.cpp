#include <algorithm>
#include <csignal>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/testsupport/FileBytes.h"
#include "tests/testsupport/FolderEntries.h"
#include "tests/testsupport/RealProgram.h"
#include "tests/testsupport/RowsAtOnce.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/testsupport/WindowManagerDisplay.h"

using testsupport::kQuietSettings;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

using Client = testsupport::WindowManagerDisplay::Client;

// Whether the process has the library loaded.
bool hasLoaded(qint64 pid, const QByteArray& library) {
    return readFile(QStringLiteral("/proc/%1/maps").arg(pid)).contains(library);
}

QString describe(const QList<Client>& clients) {
    QStringList lines;
    for (const Client& client : clients) lines << client.id + " \"" + client.title + '"';
    return lines.join(QStringLiteral("; "));
}

}  // namespace

// The real program on a GNOME desktop, where Qt shows the desktop's own file dialogs (GTK's,
// through Qt's GTK platform theme) and a user types into them: a quit from outside ends the
// program at once whatever they ask, and the file offered for replacing stays as it was. Each
// row waits on a program and a display of its own, so the rows run side by side.
class DesktopDialogs : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    QTemporaryDir inputs;
    testsupport::RowsAtOnce rows;

    // Where the program starts, so that its save dialogs open here.
    QString earlier() const { return home.path() + QStringLiteral("/earlier"); }

    // The window of that title once the window manager shows it; empty when none came.
    static QString window(const testsupport::WindowManagerDisplay& display, const QString& title) {
        QString id;
        [[maybe_unused]] const bool shown = QTest::qWaitFor(
            [&] {
                for (const Client& client : display.stacking())
                    if (client.title == title) id = client.id;
                return !id.isEmpty();
            },
            30000);
        return id;
    }

    // The same, for a dialog the user then types into.
    static QString focused(const testsupport::WindowManagerDisplay& display, const QString& title) {
        const QString id = window(display, title);
        return !id.isEmpty() && display.focus(id) ? id : QString();
    }

private slots:
    void initTestCase() { rows.start(this, {"quitAtTheReplaceQuestion"}); }

    void init() {
        home.~QTemporaryDir();
        new (&home) QTemporaryDir();
        QVERIFY(QDir(home.path()).mkpath("Desktop"));
        QVERIFY(QDir(home.path()).mkpath(".config"));
        QVERIFY(QDir(home.path()).mkpath("earlier"));
        writeFile(home.path() + "/.config/Zandrel_2_GeneralSettings.ini", kQuietSettings);
    }

    // Every save dialog asks before it replaces a file. A quit signal while that question is up
    // ends the program within its bound and with its status, the operation stopped and the
    // earlier file as it was. The desktop asked in a loop of its own, which the quit never
    // closed: the program lived on until someone answered.
    void quitAtTheReplaceQuestion_data() {
        QTest::addColumn<QByteArray>("commands");  // up to the first dialog
        QTest::addColumn<QString>("input");        // the file typed into an open dialog, if any
        QTest::addColumn<QString>("save");         // the save dialog's title
        QTest::addColumn<QString>("existing");     // the name it suggests, which is taken
        QTest::newRow("Save of the cipher text")
            << QByteArray("type edtCipherText hello\nclick tooSave\n") << QString()
            << "Save Encrypted File"
            << "cipher";
        QTest::newRow("Encrypt File")
            << QByteArray("type edtSecret abcd\nclick tooEncryptB\n") << "notes.bin"
            << "Save Encrypted File"
            << "notes.zn4Enc";
    }
    void quitAtTheReplaceQuestion() {
        if (rows.ranInChild()) return;
        QFETCH(QByteArray, commands);
        QFETCH(QString, input);
        QFETCH(QString, save);
        QFETCH(QString, existing);
        const QByteArray earlierBytes = "earlier " + existing.toUtf8();
        writeFile(earlier() + '/' + existing, earlierBytes);
        if (!input.isEmpty()) writeFile(inputs.filePath(input), "clear text");
        testsupport::WindowManagerDisplay display;
        QVERIFY2(display.start(), "no X display with a window manager (Xvfb, openbox)");
        testsupport::RealProgram program(home.path());
        testsupport::ProgramStart how;
        how.folder = earlier();
        how.environment = display.environment();
        how.environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
        // GTK keeps its settings in memory, without a session bus to reach dconf.
        how.environment.insert("GSETTINGS_BACKEND", "memory");
        how.environment.insert("NO_AT_BRIDGE", "1");
        QVERIFY(program.start(how));
        QVERIFY2(program.waitFor("main window open"), program.seen.constData());
        QVERIFY2(hasLoaded(program.process.processId(), "libgtk-3"),
                 "the desktop's dialogs did not load (qt6-gtk-platformtheme)");
        program.tell(commands);
        if (!input.isEmpty()) {
            QVERIFY2(!focused(display, QStringLiteral("Encrypt a File")).isEmpty(),
                     qPrintable(describe(display.stacking())));
            QVERIFY(display.type(inputs.filePath(input)));
            QVERIFY(display.press(QStringLiteral("Return")));
        }
        const QString chooser = focused(display, save);
        QVERIFY2(!chooser.isEmpty(), qPrintable(describe(display.stacking())));
        QVERIFY(display.press(QStringLiteral("Return")));  // the suggested name

        // The question, whoever asks it, is a window of its own beside the main window and the
        // dialog. Where the window manager stacks it depends on the order in which the dialog
        // goes and the question comes, which a busy machine changes.
        const QString main = window(display, QStringLiteral("Zandrel"));
        QVERIFY2(!main.isEmpty(), qPrintable(describe(display.stacking())));
        QList<Client> clients;
        const auto asked = [&] {
            clients = display.stacking();
            return std::any_of(clients.begin(), clients.end(), [&](const Client& client) {
                return client.id != chooser && client.id != main;
            });
        };
        QTRY_VERIFY2_WITH_TIMEOUT(asked(), qPrintable(describe(clients)), 30000);

        QCOMPARE(::kill(pid_t(program.process.processId()), SIGTERM), 0);
        QVERIFY2(program.process.waitForFinished(15000), "still running after the signal");
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
        QCOMPARE(testsupport::everyEntry(earlier()), QStringList{existing});
        QCOMPARE(readFile(earlier() + '/' + existing), earlierBytes);
    }
};

ZANDREL_TEST(DesktopDialogs);
#include "tst_DesktopDialogs.moc"
