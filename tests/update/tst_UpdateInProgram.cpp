#include <csignal>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "tests/testsupport/RealProgram.h"
#include "tests/testsupport/RowsAtOnce.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/testsupport/WindowManagerDisplay.h"
#include "tests/update/MakerSite.h"
#include "tests/update/UpdateFixture.h"

namespace {

const QString kPagePath = UpdateFixture::pagePath;
const QString kDownloadPath = QStringLiteral("/download/zandrel.zip");

using Client = testsupport::WindowManagerDisplay::Client;

qsizetype indexOfTitle(const QList<Client>& clients, const QString& title) {
    for (qsizetype i = 0; i < clients.size(); ++i)
        if (clients.at(i).title == title) return i;
    return -1;
}

QString describe(const QList<Client>& clients) {
    QStringList lines;
    for (const Client& client : clients)
        lines << QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
                     .arg(client.id, client.title)
                     .arg(client.geometry.x())
                     .arg(client.geometry.y())
                     .arg(client.geometry.width())
                     .arg(client.geometry.height());
    return lines.join(QStringLiteral("; "));
}

}  // namespace

// The update check and download in the program as built, reached as a user reaches them, with
// the maker's site stood in for on this machine (MakerSite). Each row waits on a program of its
// own, so the rows run side by side.
class UpdateInProgram : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    std::unique_ptr<MakerSite> site;
    testsupport::RowsAtOnce rows;

    void writeSettings(bool checkAtStartup) {
        QFile file(home.path() + QStringLiteral("/.config/Zandrel_2_GeneralSettings.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<pReserved1></pReserved1>\n<pReserved2></pReserved2>\n<pUpdateAtStartup>" +
                   QByteArray(checkAtStartup ? "TRUE" : "FALSE") +
                   "</pUpdateAtStartup>\n<pUseSpeech>FALSE</pUseSpeech>\n");
    }

    // A newer version whose download sends half of itself and then waits: it runs for as long
    // as the test looks.
    void serveRunningDownload() {
        site->server.serve(kPagePath,
                           UpdateFixture::page("2.1.0", MakerSite::url(kDownloadPath).toEncoded(),
                                               "Zandrel 2.1", "Faster files."));
        site->server.serve(kDownloadPath, LoopbackServer::Reply{LoopbackServer::Reply::Stall, 200,
                                                                QByteArray(64 * 1024, 'z')});
    }

    // From the offer to the download's start: Download Now, and the suggested file.
    static void acceptOffer(testsupport::RealProgram& program) {
        QVERIFY2(program.waitFor("box: Zandrel 2.1"), program.seen.constData());
        program.tell("press\n");
        QVERIFY2(program.waitFor("dialog: Select the Save Location"), program.seen.constData());
        program.tell("enter fileNameEdit\n");
        QVERIFY2(program.waitFor("progress open"), program.seen.constData());
    }

private slots:
    void initTestCase() {
        rows.start(this, {"progressWindowInView", "quitSaysNothingOfTheUpdate"});
    }

    void init() {
        home.~QTemporaryDir();
        new (&home) QTemporaryDir();
        QVERIFY(QDir(home.path()).mkpath("Desktop"));
        QVERIFY(QDir(home.path()).mkpath(".config"));
        site = std::make_unique<MakerSite>();
    }
    void cleanup() { site.reset(); }

    // The progress window is where the user follows the download, cancels it and reads its
    // error: however the download was started, the window manager shows it on top of the main
    // window, over it and on the screen. At start-up the offer comes before the main window
    // shows, which then came up over the progress window and hid it.
    void progressWindowInView_data() {
        QTest::addColumn<bool>("atStartup");
        QTest::newRow("at start-up") << true;
        QTest::newRow("from the File menu") << false;
    }
    void progressWindowInView() {
        if (rows.ranInChild()) return;
        QFETCH(bool, atStartup);
        testsupport::WindowManagerDisplay display;
        QVERIFY2(display.start(), "no X display with a window manager (Xvfb, openbox)");
        writeSettings(atStartup);
        serveRunningDownload();
        testsupport::RealProgram program(home.path());
        QProcessEnvironment environment = site->environment();
        environment.insert(display.environment());
        testsupport::ProgramStart how;
        how.environment = environment;
        QVERIFY(program.start(how));
        if (!atStartup) {
            QVERIFY2(program.waitFor("main window open"), program.seen.constData());
            program.tell("click FileCheckForUpdates\n");
        }
        acceptOffer(program);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(program.waitFor("main window open"), program.seen.constData());

        // Once the window manager manages both windows.
        const QString main = QStringLiteral("Zandrel");
        const QString progress = QStringLiteral("Downloading ...");
        QList<Client> clients;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (clients = display.stacking(),
             indexOfTitle(clients, main) >= 0 && indexOfTitle(clients, progress) >= 0),
            qPrintable(describe(clients)), 30000);
        const Client& below = clients.at(indexOfTitle(clients, main));
        const Client& above = clients.at(indexOfTitle(clients, progress));
        QVERIFY2(indexOfTitle(clients, progress) > indexOfTitle(clients, main),
                 qPrintable(describe(clients)));
        QVERIFY2(display.screen().contains(above.geometry), qPrintable(describe(clients)));
        QVERIFY2(below.geometry.contains(above.geometry.center()), qPrintable(describe(clients)));
        // The program reached the site under its own name.
        QCOMPARE(site->tunnels.value(0), QStringLiteral("zandrel.example:443"));
    }

    // A quit while the page is on its way or the download runs, from outside (a logout, Ctrl+C)
    // or the user's own (File > Quit, its keys, the close box), is the user's end of it, not a
    // failed check: the wait ends and nothing about the update is said or shown.
    void quitSaysNothingOfTheUpdate_data() {
        QTest::addColumn<bool>("downloading");
        // "signal" (SIGTERM), a command of the program's user, or keys typed at the main window.
        QTest::addColumn<QByteArray>("quit");
        QTest::newRow("while the page is on its way") << false << QByteArray("signal");
        QTest::newRow("while the download runs") << true << QByteArray("signal");
        QTest::newRow("File > Quit while the page is on its way")
            << false << QByteArray("click FileQuit");
        QTest::newRow("Ctrl+Q while the page is on its way") << false << QByteArray("keys ctrl+q");
        // The window manager's key for the close box.
        QTest::newRow("the close box while the page is on its way")
            << false << QByteArray("keys alt+F4");
    }
    void quitSaysNothingOfTheUpdate() {
        if (rows.ranInChild()) return;
        QFETCH(bool, downloading);
        QFETCH(QByteArray, quit);
        writeSettings(false);
        if (downloading)
            serveRunningDownload();
        else
            site->server.serve(kPagePath,
                               LoopbackServer::Reply{LoopbackServer::Reply::Silent, 200, {}});
        const QByteArray keys = quit.startsWith("keys ") ? quit.mid(5) : QByteArray();
        testsupport::WindowManagerDisplay display;
        if (!keys.isEmpty())
            QVERIFY2(display.start(), "no X display with a window manager (Xvfb, openbox)");
        testsupport::RealProgram program(home.path());
        testsupport::ProgramStart how;
        how.environment = site->environment();
        if (!keys.isEmpty()) how.environment.insert(display.environment());
        QVERIFY(program.start(how));
        QVERIFY2(program.waitFor("main window open"), program.seen.constData());
        if (!keys.isEmpty()) {
            // The keys go to the main window, which has the focus before the check starts: the
            // page's wait is short.
            QList<Client> clients;
            QTRY_VERIFY2_WITH_TIMEOUT((clients = display.stacking(),
                                       indexOfTitle(clients, QStringLiteral("Zandrel")) >= 0),
                                      qPrintable(describe(clients)), 30000);
            QVERIFY(display.focus(clients.at(indexOfTitle(clients, "Zandrel")).id));
        }
        program.tell("click FileCheckForUpdates\n");
        if (downloading) acceptOffer(program);
        if (QTest::currentTestFailed()) return;
        const QString asked = downloading ? kDownloadPath : kPagePath;
        QTRY_VERIFY_WITH_TIMEOUT(site->server.requests.contains(asked), 30000);

        program.seen += program.process.readAllStandardOutput();
        const qsizetype beforeQuit = program.seen.size();
        if (quit == "signal") {
            QCOMPARE(::kill(pid_t(program.process.processId()), SIGTERM), 0);
        } else if (!keys.isEmpty()) {
            QVERIFY(display.press(QString::fromLatin1(keys)));
        } else {
            program.tell(quit + '\n');
        }
        const bool ended = program.process.waitForFinished(30000);
        program.seen += program.process.readAllStandardOutput();
        QVERIFY2(ended, "still running after the quit: " + program.seen);
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
        const QByteArray errors = program.process.readAllStandardError();
        QVERIFY2(!errors.contains("ZANDREL_OSX") && !errors.contains("Try Again"),
                 errors.constData());
        // Nor in a box, not even for a moment as the program ends.
        program.seen += program.process.readAllStandardOutput();
        QVERIFY2(!program.seen.mid(beforeQuit).contains("box:"), program.seen.constData());
        QCOMPARE(QDir(home.path() + "/Desktop").entryList(QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

ZANDREL_TEST(UpdateInProgram);
#include "tst_UpdateInProgram.moc"
