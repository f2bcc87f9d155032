#include <QDir>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <memory>

#include "tests/testsupport/Packed.h"
#include "tests/testsupport/PeakMemory.h"
#include "tests/testsupport/RowInChild.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/update/FloodServer.h"
#include "tests/update/UpdateFixture.h"
#include "update/UpdateChecker.h"
#include "update/wAutoUpdate.h"

using platform::MessageRequest;

// The check against a loopback update server: which dialog each page gives, with which texts.
class UpdateCheck : public QObject {
    Q_OBJECT
    std::unique_ptr<UpdateFixture> f;

    // Checks that exactly the expected dialog, if any, was shown, with its full texts.
    void verifyDialog(const QString& expected) {
        const QList<MessageRequest>& shown = f->fakes.messages->shown;
        if (expected.isEmpty()) {
            QCOMPARE(shown.size(), 0);
            return;
        }
        QCOMPARE(shown.size(), 1);
        const MessageRequest& box = shown.first();
        QCOMPARE(box.icon, platform::MessageIcon::Stop);
        if (expected == QLatin1String("offer")) {
            QVERIFY(box.message.startsWith(QStringLiteral("Version Available:  ")));
            QCOMPARE(box.buttons, (QStringList{"Download Now", "Cancel"}));
            QCOMPARE(box.parent, nullptr);
        } else if (expected == QLatin1String("latest")) {
            QCOMPARE(box.message, QStringLiteral("Version Download for ZANDREL_OSX\n"
                                                 "You Currently Have the Latest Version ..."));
            QCOMPARE(box.explanation, QStringLiteral("Please Try Again at a Later Date ..."));
            QCOMPARE(box.buttons, QStringList{"Close"});
            QCOMPARE(box.parent, &f->window);
        } else {
            QCOMPARE(expected, QStringLiteral("unavailable"));
            QCOMPARE(box.message,
                     QStringLiteral("Version Download for ZANDREL_OSX\nCurrently Unavailable ..."));
            QCOMPARE(box.explanation, QStringLiteral("Please Try Again Later ..."));
            QCOMPARE(box.buttons, QStringList{"Close"});
            QCOMPARE(box.parent, &f->window);
        }
    }

private slots:
    void init() { f = std::make_unique<UpdateFixture>(); }
    void cleanup() {
        QCOMPARE(wAutoUpdate::existing(), nullptr);
        f.reset();
    }

    void outcome_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("showResult");
        QTest::addColumn<QString>("expected");
        const auto page = [](const QByteArray& version) { return UpdateFixture::page(version); };
        QTest::newRow("newer, asked") << page("2.1.0") << true << "offer";
        QTest::newRow("newer, at start-up") << page("2.1.0") << false << "offer";
        QTest::newRow("patch") << page("2.0.1") << true << "offer";
        // Only dotted numbers are releases: anything else is never offered.
        QTest::newRow("letter suffix, asked") << page("2.0.0a") << true << "latest";
        QTest::newRow("pre-release tag, at start-up") << page("3.0.0-beta") << false << "";
        QTest::newRow("letters, asked") << page("abc") << true << "latest";
        QTest::newRow("two-digit major") << page("10.0.0") << false << "offer";
        // A version longer than any release carries is none, however far the page goes.
        QTest::newRow("million digits, asked")
            << page(QByteArray(1040000, '9')) << true << "latest";
        QTest::newRow("million digits, at start-up")
            << page("9." + QByteArray(1040000, '9')) << false << "";
        QTest::newRow("same, asked") << page("2.0.0") << true << "latest";
        QTest::newRow("same, at start-up") << page("2.0.0") << false << "";
        QTest::newRow("older, asked") << page("1.9.9") << true << "latest";
        QTest::newRow("empty version, asked") << page("") << true << "unavailable";
        QTest::newRow("empty version, at start-up") << page("") << false << "";
        QTest::newRow("no version, asked")
            << QByteArray("<html>maintenance</html>") << true << "unavailable";
        QTest::newRow("empty page, asked") << QByteArray() << true << "unavailable";
        QTest::newRow("empty page, at start-up") << QByteArray() << false << "";
    }
    void outcome() {
        QFETCH(QByteArray, page);
        QFETCH(bool, showResult);
        QFETCH(QString, expected);
        f->servePage(page);
        f->fakes.messages->answers << 1;  // Cancel in the offer
        f->check(showResult);
        QCOMPARE(f->server.requests, QStringList{UpdateFixture::pagePath});
        verifyDialog(expected);
        QCOMPARE(f->fakes.fileDialogs->saved.size(), 0);
    }

    void errorStatusIsNoVersion() {
        f->server.serve(
            UpdateFixture::pagePath,
            LoopbackServer::Reply{LoopbackServer::Reply::Answer, 500, UpdateFixture::page("3.0")});
        f->check(true);
        verifyDialog(QStringLiteral("unavailable"));
    }

    void offerTexts() {
        f->servePage(UpdateFixture::page("2.1.0", "https://zandrel.example/z.zip", "Zandrel 2.1",
                                         "Faster files.\nNew help."));
        f->fakes.messages->answers << 1;
        f->check(false);
        verifyDialog(QStringLiteral("offer"));
        const MessageRequest& box = f->fakes.messages->shown.first();
        QCOMPARE(box.message, QStringLiteral("Version Available:  2.1.0"));
        QCOMPARE(box.explanation,
                 QStringLiteral("Zandrel 2.1\nVersion: 2.1.0\n\nFaster files.\nNew help."));
    }

    // A long name or description is cut with "..." so the offer can show it at once.
    void longTextsAreCut() {
        QByteArray changes;
        for (int line = 1; line <= 90; ++line)
            changes += "- Change " + QByteArray::number(line) + "\n";
        f->servePage(UpdateFixture::page("2.1.0", "https://zandrel.example/z.zip",
                                         QByteArray(300, 'N'), changes + QByteArray(600000, 'd')));
        f->fakes.messages->answers << 1;
        f->check(true);
        verifyDialog(QStringLiteral("offer"));
        const QStringList lines = f->fakes.messages->shown.first().explanation.split('\n');
        QCOMPARE(lines.size(), 3 + 40);
        QCOMPARE(lines.first(), QString(200, QLatin1Char('N')) + QStringLiteral("..."));
        QCOMPARE(lines.at(3), QStringLiteral("- Change 1"));
        QCOMPARE(lines.last(), QStringLiteral("- Change 40..."));
    }

    // The save dialog starts on the Desktop, or in the home folder when there is no Desktop.
    void cancelledSaveStartsNothing_data() {
        QTest::addColumn<bool>("noDesktop");
        QTest::newRow("Desktop") << false;
        QTest::newRow("no Desktop") << true;
    }
    void cancelledSaveStartsNothing() {
        QFETCH(bool, noDesktop);
        const QString desktop = f->fakes.desktop->desktopFolder();
        f->fakes.desktop->noDesktop = noDesktop;
        f->servePage(UpdateFixture::page("2.1.0", "https://zandrel.example/z.zip", "Zandrel 2.1"));
        f->fakes.messages->answers << 0;  // Download Now, then no file chosen
        f->check(true);
        QCOMPARE(f->fakes.messages->shown.size(), 1);
        QCOMPARE(f->fakes.fileDialogs->saved.size(), 1);
        const platform::FileDialogRequest& save = f->fakes.fileDialogs->saved.first();
        QCOMPARE(save.prompt, QStringLiteral("Select the Save Location"));
        QCOMPARE(save.suggestedName, QStringLiteral("zandrel_osx.zip"));
        QCOMPARE(save.initialDirectory, noDesktop ? QDir::homePath() + '/' : desktop);
        QCOMPARE(save.parent, &f->window);
        QCOMPARE(wAutoUpdate::existing(), nullptr);
        QCOMPARE(f->server.requests.size(), 1);
    }

    // A server that takes the request and never answers: the check gives up after its time-out.
    void silentServer_data() {
        QTest::addColumn<bool>("showResult");
        QTest::addColumn<QString>("expected");
        QTest::newRow("asked") << true << "unavailable";
        QTest::newRow("at start-up") << false << "";
    }
    void silentServer() {
        QFETCH(bool, showResult);
        QFETCH(QString, expected);
        update::setPageTimeoutSeconds(1);
        f->server.serve(UpdateFixture::pagePath,
                        LoopbackServer::Reply{LoopbackServer::Reply::Silent, 200, {}});
        f->check(showResult);
        QCOMPARE(f->server.requests, QStringList{UpdateFixture::pagePath});
        verifyDialog(expected);
    }

    // Redirects are followed hop by hop to the same page, byte for byte; a loop, too many hops
    // or a hop to an address that may not be asked gives no update information.
    void redirects_data() {
        QTest::addColumn<int>("hops");
        QTest::addColumn<QByteArray>("lastHopTo");  // empty: the last hop is the page
        QTest::addColumn<QString>("expected");
        QTest::newRow("1 hop") << 1 << QByteArray() << "offer";
        QTest::newRow("2 hops") << 2 << QByteArray() << "offer";
        QTest::newRow("5 hops") << 5 << QByteArray() << "offer";
        QTest::newRow("8 hops") << 8 << QByteArray() << "offer";
        QTest::newRow("9 hops") << 9 << QByteArray() << "unavailable";
        QTest::newRow("loop") << 2 << UpdateFixture::pagePath.toUtf8() << "unavailable";
        QTest::newRow("to plain http elsewhere")
            << 1 << QByteArray("http://zandrel.example/autoupdate/zandrel_osx.html")
            << "unavailable";
        QTest::newRow("to a file") << 1 << QByteArray("file:///etc/hostname") << "unavailable";
    }
    void redirects() {
        using Reply = LoopbackServer::Reply;
        QFETCH(int, hops);
        QFETCH(QByteArray, lastHopTo);
        QFETCH(QString, expected);
        const QByteArray page = UpdateFixture::page("2.1.0", "https://zandrel.example/z.zip",
                                                    "Zandrel 2.1", "Faster files.");
        f->server.serveRedirects(UpdateFixture::pagePath, hops,
                                 lastHopTo.isEmpty() ? Reply{Reply::Answer, 200, page}
                                                     : Reply{Reply::Redirect, 307, lastHopTo});
        f->fakes.messages->answers << 1;
        f->check(true);
        verifyDialog(expected);
        if (expected == QLatin1String("offer"))
            QCOMPARE(f->fakes.messages->shown.first().explanation,
                     QStringLiteral("Zandrel 2.1\nVersion: 2.1.0\n\nFaster files."));
    }

    // The page must arrive whole, within the time-out and under the size limit; anything else
    // is no update information. A page the server packed counts as it reads unpacked.
    void longOrSlowPage_data() {
        using Reply = LoopbackServer::Reply;
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QString>("expected");
        const QByteArray page = UpdateFixture::page("2.1.0");
        const qint64 limit = update::kPageSizeLimit;
        const QByteArray atLimit = page + QByteArray(limit - page.size(), ' ');
        const QByteArray packed = "Content-Encoding: gzip\r\n";
        QTest::newRow("at the size limit")
            << int(Reply::Answer) << atLimit << QByteArray() << "offer";
        QTest::newRow("one byte over")
            << int(Reply::Answer) << atLimit + ' ' << QByteArray() << "unavailable";
        QTest::newRow("packed, at the size limit")
            << int(Reply::Answer) << gzip(atLimit) << packed << "offer";
        QTest::newRow("packed, one byte over")
            << int(Reply::Answer) << gzip(atLimit + ' ') << packed << "unavailable";
        QTest::newRow("packed, in chunks")
            << int(Reply::Chunked) << gzip(atLimit) << packed << "offer";
        // At a byte every 20 ms the page would take a minute: far beyond the time-out.
        QTest::newRow("drip") << int(Reply::Drip) << page + QByteArray(3000, ' ') << QByteArray()
                              << "unavailable";
    }
    void longOrSlowPage() {
        QFETCH(int, kind);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, fields);
        QFETCH(QString, expected);
        if (kind == LoopbackServer::Reply::Drip) update::setPageTimeoutSeconds(1);
        f->server.serve(
            UpdateFixture::pagePath,
            LoopbackServer::Reply{LoopbackServer::Reply::Kind(kind), 200, body, fields});
        f->fakes.messages->answers << 1;
        f->check(true);
        verifyDialog(expected);
    }

    // A page without end is read no further than the size limit, not on until the time-out:
    // the time-out here is long, so a check that waited for it would take the server's flood.
    void endlessPageStopsAtTheLimit() {
        FloodServer flood;
        update::setUpdateFolder(flood.url().resolved(QUrl(QStringLiteral("/autoupdate/"))));
        update::setPageTimeoutSeconds(60);
        f->check(true);
        verifyDialog(QStringLiteral("unavailable"));
        QVERIFY2(flood.sent() < 64 * 1024 * 1024, qPrintable(QString::number(flood.sent())));
    }

    // A server whose reply head is too long, or never ends, gives no update information, and
    // what it sends is not held: the head is read to a bound of bytes, not for all the time-out.
    // Each row runs in a process of its own, whose peak memory is the row's.
    void misbehavingHead_data() {
        using Reply = LoopbackServer::Reply;
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("expected");
        QByteArray lines;
        for (int line = 0; lines.size() < 30000; ++line)
            lines += "X-Field-" + QByteArray::number(line) + ": " + QByteArray(60, 'v') + "\r\n";
        QTest::newRow("endless header lines")
            << int(Reply::EndlessHead) << "X-Filler: " + QByteArray(1000, 'f') + "\r\n"
            << "unavailable";
        QTest::newRow("one endless header line")
            << int(Reply::EndlessHead) << QByteArray(256 * 1024, 'f') << "unavailable";
        QTest::newRow("a header line of a MiB")
            << int(Reply::Answer) << "X-Long: " + QByteArray(1024 * 1024, 'l') + "\r\n"
            << "unavailable";
        QTest::newRow("30 KB of header lines") << int(Reply::Answer) << lines << "offer";
    }
    void misbehavingHead() {
        if (testsupport::ranInChild(this)) return;
        QFETCH(int, kind);
        QFETCH(QByteArray, head);
        QFETCH(QString, expected);
        using Reply = LoopbackServer::Reply;
        const QByteArray page = UpdateFixture::page("2.1.0");
        f->server.serve(UpdateFixture::pagePath, kind == Reply::EndlessHead
                                                     ? Reply{Reply::EndlessHead, 200, head}
                                                     : Reply{Reply::Answer, 200, page, head});
        f->fakes.messages->answers << 1;
        const qint64 before = testsupport::peakMemory();
        f->check(true);
        verifyDialog(expected);
        const qint64 grown = testsupport::peakMemory() - before;
        QVERIFY2(grown < 32 * 1024 * 1024, qPrintable(QString::number(grown)));
    }

    // Events run while the page is on its way, and the user may ask again meanwhile: the check
    // under way answers for both, with one request and one dialog at most.
    void secondRequestWhileChecking_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("newer version") << UpdateFixture::page("2.1.0") << "offer";
        QTest::newRow("no version") << QByteArray() << "unavailable";
    }
    void secondRequestWhileChecking() {
        QFETCH(QByteArray, page);
        QFETCH(QString, expected);
        f->servePage(page);
        f->fakes.messages->answers << 1 << 1;  // Cancel in every offer
        // Runs in the first check's wait for its page.
        QTimer::singleShot(0, &f->window, [this] { f->check(true); });
        f->check(true);
        QCOMPARE(f->server.requests, QStringList{UpdateFixture::pagePath});
        verifyDialog(expected);
    }

    void unreachableServer() {
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
        const quint16 port = gone.serverPort();
        gone.close();
        update::setUpdateFolder(QUrl(QStringLiteral("http://127.0.0.1:%1/autoupdate/").arg(port)));
        f->check(true);
        verifyDialog(QStringLiteral("unavailable"));
    }
};

ZANDREL_TEST(UpdateCheck);
#include "tst_UpdateCheck.moc"
