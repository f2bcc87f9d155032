#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include "tests/testsupport/Packed.h"
#include "tests/testsupport/PeakMemory.h"
#include "tests/testsupport/RowInChild.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/update/CheckTest.h"
#include "tests/update/FloodServer.h"
#include "update/UpdateChecker.h"

// A server that is silent, slow, floods, redirects or breaks its head never holds the check up:
// it gives no update information, and only where it was asked for.
class UpdatePageServers : public CheckTest {
    Q_OBJECT

private slots:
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
        f->verifyDialog(expected);
    }

    // Redirects are followed hop by hop to the same page, byte for byte; a loop, too many hops
    // or a hop to an address that may not be asked gives no update information.
    void redirects_data() {
        QTest::addColumn<int>("hops");
        QTest::addColumn<QByteArray>("lastHopTo");  // empty: the last hop is the page
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("status");  // of each hop; 0: 302 and 301 in turn
        QTest::newRow("1 hop") << 1 << QByteArray() << "offer" << 0;
        QTest::newRow("2 hops") << 2 << QByteArray() << "offer" << 0;
        QTest::newRow("5 hops") << 5 << QByteArray() << "offer" << 0;
        QTest::newRow("8 hops") << 8 << QByteArray() << "offer" << 0;
        QTest::newRow("9 hops") << 9 << QByteArray() << "unavailable" << 0;
        QTest::newRow("loop") << 2 << UpdateFixture::pagePath.toUtf8() << "unavailable" << 0;
        QTest::newRow("to plain http elsewhere")
            << 1 << QByteArray("http://zandrel.example/autoupdate/zandrel_osx.html")
            << "unavailable" << 0;
        // Every status that moves a request elsewhere.
        for (const int status : {301, 302, 303, 307, 308})
            QTest::addRow("1 hop, status %d", status) << 1 << QByteArray() << "offer" << status;
        QTest::newRow("to a file") << 1 << QByteArray("file:///etc/hostname") << "unavailable" << 0;
    }
    void redirects() {
        using Reply = LoopbackServer::Reply;
        QFETCH(int, hops);
        QFETCH(QByteArray, lastHopTo);
        QFETCH(QString, expected);
        QFETCH(int, status);
        const QByteArray page = UpdateFixture::page("2.1.0", "https://zandrel.example/z.zip",
                                                    "Zandrel 2.1", "Faster files.");
        f->server.serveRedirects(UpdateFixture::pagePath, hops,
                                 lastHopTo.isEmpty() ? Reply{Reply::Answer, 200, page}
                                                     : Reply{Reply::Redirect, 307, lastHopTo},
                                 status);
        f->fakes.messages->answers << 1;
        f->check(true);
        f->verifyDialog(expected);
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
        // A page whose transfer fails is no page, however much of it came.
        QTest::newRow("cut short") << int(Reply::CutOff) << page + QByteArray(2 * page.size(), ' ')
                                   << QByteArray() << "unavailable";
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
        f->verifyDialog(expected);
    }

    // A page without end is read no further than the size limit, not on until the time-out:
    // the time-out here is long, so a check that waited for it would take the server's flood.
    void endlessPageStopsAtTheLimit() {
        FloodServer flood;
        update::setUpdateFolder(flood.url().resolved(QUrl(QStringLiteral("/autoupdate/"))));
        update::setPageTimeoutSeconds(60);
        f->check(true);
        f->verifyDialog(QStringLiteral("unavailable"));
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
        f->verifyDialog(expected);
        const qint64 grown = testsupport::peakMemory() - before;
        QVERIFY2(grown < 32 * 1024 * 1024, qPrintable(QString::number(grown)));
    }

    void unreachableServer() {
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
        const quint16 port = gone.serverPort();
        gone.close();
        update::setUpdateFolder(QUrl(QStringLiteral("http://127.0.0.1:%1/autoupdate/").arg(port)));
        f->check(true);
        f->verifyDialog(QStringLiteral("unavailable"));
    }
};

ZANDREL_TEST(UpdatePageServers);
#include "tst_UpdatePageServers.moc"
