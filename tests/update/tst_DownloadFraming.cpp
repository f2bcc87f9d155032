#include <QFile>
#include <QPointer>
#include <QTest>

#include "tests/testsupport/Packed.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/update/DownloadTest.h"
#include "update/wAutoUpdate.h"

namespace {
// How a server packs a body.
enum Packing { None, Gzip, Zlib, Raw };
}  // namespace

// However the server frames, packs or redirects the release, the download saves it whole.
class DownloadFraming : public DownloadTest {
    Q_OBJECT

private slots:
    // However the server frames or packs the body, the file holds the release byte for byte:
    // a packed body is unpacked, and it counts as what it unpacks to.
    void framedBodiesComplete_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("packing");
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<qint64>("zeros");  // after the random bytes
        QTest::addColumn<qint64>("lead");   // random bytes
        const QByteArray gzipped = "Content-Encoding: gzip\r\n";
        const QByteArray deflated = "Content-Encoding: deflate\r\n";
        // With TLS's closing message.
        QTest::newRow("up to the end of the connection")
            << int(Reply::Unsized) << int(None) << QByteArray() << 2 * kReadBuffer
            << 3 * kReadBuffer;
        QTest::newRow("in chunks") << int(Reply::Chunked) << int(None) << QByteArray()
                                   << 2 * kReadBuffer << 3 * kReadBuffer;
        QTest::newRow("packed") << int(Reply::Answer) << int(Gzip) << gzipped << 2 * kReadBuffer
                                << 3 * kReadBuffer;
        QTest::newRow("packed, in chunks")
            << int(Reply::Chunked) << int(Gzip) << gzipped << 2 * kReadBuffer << 3 * kReadBuffer;
        QTest::newRow("packed, to the end of the connection")
            << int(Reply::Unsized) << int(Gzip) << gzipped << 2 * kReadBuffer << 3 * kReadBuffer;
        // Arrives at once and unpacks to many times the read buffer.
        QTest::newRow("packed, mostly zeros")
            << int(Reply::Answer) << int(Gzip) << gzipped << 80 * kReadBuffer << 3 * kReadBuffer;
        // The end is where the length says, not where the server hangs up.
        QTest::newRow("connection kept open") << int(Reply::KeepOpen) << int(None) << QByteArray()
                                              << 2 * kReadBuffer << 3 * kReadBuffer;
        QTest::newRow("packed, connection kept open")
            << int(Reply::KeepOpen) << int(Gzip) << gzipped << 2 * kReadBuffer << 3 * kReadBuffer;
        QTest::newRow("deflate") << int(Reply::Answer) << int(Zlib) << deflated << qint64(0)
                                 << 3 * kReadBuffer;
        QTest::newRow("deflate without its wrapper")
            << int(Reply::Answer) << int(Raw) << deflated << qint64(0) << 3 * kReadBuffer;
        // A long run of one byte unpacks to many times what came packed, and ends as a long
        // repeat is unpacked.
        for (const qint64 more : {1, 5, 8, 21})
            QTest::addRow("deflate without its wrapper, %lld zeros", 32 * kReadBuffer + more)
                << int(Reply::Answer) << int(Raw) << deflated << 32 * kReadBuffer + more
                << qint64(0);
        QTest::newRow("packing named on two lines")
            << int(Reply::Answer) << int(Gzip)
            << QByteArray("Content-Encoding: identity\r\nContent-Encoding: gzip\r\n") << qint64(0)
            << 3 * kReadBuffer;
    }
    void framedBodiesComplete() {
        QFETCH(int, kind);
        QFETCH(int, packing);
        QFETCH(QByteArray, fields);
        QFETCH(qint64, zeros);
        QFETCH(qint64, lead);
        shrinkReadBounds();
        const QByteArray body = release(lead) + QByteArray(zeros, '\0');
        const QByteArray sent = packing == Gzip   ? gzip(body)
                                : packing == None ? body
                                                  : deflateBody(body, packing == Zlib);
        QPointer<wAutoUpdate> window = startDownload(Reply{Reply::Kind(kind), 200, sent, fields});
        QVERIFY(window);
        QVERIFY(!endsInError(window));
        QVERIFY(gone(window));
        QCOMPARE(f->desktopFiles(), QStringList{"zandrel_osx.zip"});
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.size(), body.size());
        QVERIFY(file.readAll() == body);
    }

    // Redirects are followed hop by hop and the file holds the release byte for byte; a loop, too
    // many hops or a hop to an address that may not be asked is the download's error, no file.
    void redirects_data() {
        QTest::addColumn<int>("hops");
        QTest::addColumn<QByteArray>("lastHopTo");  // empty: the last hop is the release
        QTest::addColumn<QString>("title");         // empty: the download completes
        QTest::addColumn<int>("status");            // of each hop; 0: 302 and 301 in turn
        QTest::newRow("1 hop") << 1 << QByteArray() << "" << 0;
        QTest::newRow("2 hops") << 2 << QByteArray() << "" << 0;
        QTest::newRow("5 hops") << 5 << QByteArray() << "" << 0;
        QTest::newRow("9 hops") << 9 << QByteArray() << "Error: 10" << 0;
        QTest::newRow("loop") << 2 << QByteArray("/files/z.zip") << "Error: 10" << 0;
        QTest::newRow("to plain http elsewhere")
            << 1 << QByteArray("http://zandrel.example/z.zip") << "Error: 11" << 0;
        // Every status that moves a request elsewhere.
        for (const int status : {301, 302, 303, 307, 308})
            QTest::addRow("1 hop, status %d", status) << 1 << QByteArray() << "" << status;
    }
    void redirects() {
        QFETCH(int, hops);
        QFETCH(QByteArray, lastHopTo);
        QFETCH(QString, title);
        QFETCH(int, status);
        const QByteArray body = release(64 * K);
        const QString path = QStringLiteral("/files/z.zip");
        f->server.serveRedirects(path, hops,
                                 lastHopTo.isEmpty() ? Reply{Reply::Answer, 200, body}
                                                     : Reply{Reply::Redirect, 302, lastHopTo},
                                 status);
        f->servePage(UpdateFixture::page("2.1.0", f->server.url(path).toEncoded(), "Zandrel 2.1"));
        f->fakes.messages->answers << 0;
        f->fakes.fileDialogs->saveAnswers << target;
        f->check(false);
        QPointer<wAutoUpdate> window = wAutoUpdate::existing();
        QVERIFY(window);
        if (title.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(gone(window), 30000);
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.size(), body.size());
            QVERIFY(file.readAll() == body);
        } else {
            QVERIFY(endsInError(window));
            QCOMPARE(window->stTitle->text(), title);
            QTRY_COMPARE(f->desktopFiles(), QStringList());
        }
    }
};

ZANDREL_TEST(DownloadFraming);
#include "tst_DownloadFraming.moc"
