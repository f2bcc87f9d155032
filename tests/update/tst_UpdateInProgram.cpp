#include <csignal>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "tests/testsupport/RealProgram.h"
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
// the maker's site stood in for on this machine (MakerSite).
class UpdateInProgram : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    std::unique_ptr<MakerSite> site;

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

    // A quit from outside (a logout, Ctrl+C) while the page is on its way or the download runs
    // is the user's own end of it, not a failed check: nothing about the update is said.
    void quitSaysNothingOfTheUpdate_data() {
        QTest::addColumn<bool>("downloading");
        QTest::newRow("while the page is on its way") << false;
        QTest::newRow("while the download runs") << true;
    }
    void quitSaysNothingOfTheUpdate() {
        QFETCH(bool, downloading);
        writeSettings(false);
        if (downloading)
            serveRunningDownload();
        else
            site->server.serve(kPagePath,
                               LoopbackServer::Reply{LoopbackServer::Reply::Silent, 200, {}});
        testsupport::RealProgram program(home.path());
        testsupport::ProgramStart how;
        how.environment = site->environment();
        QVERIFY(program.start(how));
        QVERIFY2(program.waitFor("main window open"), program.seen.constData());
        program.tell("click FileCheckForUpdates\n");
        if (downloading) acceptOffer(program);
        if (QTest::currentTestFailed()) return;
        const QString asked = downloading ? kDownloadPath : kPagePath;
        QTRY_VERIFY_WITH_TIMEOUT(site->server.requests.contains(asked), 30000);

        QCOMPARE(::kill(pid_t(program.process.processId()), SIGTERM), 0);
        QVERIFY2(program.process.waitForFinished(30000), "still running after the signal");
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
        const QByteArray errors = program.process.readAllStandardError();
        QVERIFY2(!errors.contains("ZANDREL_OSX") && !errors.contains("Try Again"),
                 errors.constData());
        QCOMPARE(QDir(home.path() + "/Desktop").entryList(QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

ZANDREL_TEST(UpdateInProgram);
#include "tst_UpdateInProgram.moc"
