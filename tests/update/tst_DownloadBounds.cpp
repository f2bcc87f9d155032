#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <memory>

#include "platform/QtHttp.h"
#include "platform/Services.h"
#include "tests/testsupport/Packed.h"
#include "tests/testsupport/PeakMemory.h"
#include "tests/testsupport/RowInChild.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/update/DownloadTest.h"
#include "tests/update/FloodServer.h"
#include "tests/update/WatchedHttp.h"
#include "update/UpdateChecker.h"
#include "update/wAutoUpdate.h"

// A server that floods, packs a bomb, or misbehaves before or instead of the body never holds
// the download up, nor its memory, nor the user's Cancel.
class DownloadBounds : public DownloadTest {
    Q_OBJECT

private slots:
    // However fast a server sends, the reply holds no more than a bounded buffer: while the
    // program's own thread is held up, nothing more is read off the connection than that and
    // the system's socket buffers (an unbounded reply reads on into gigabytes). A download
    // without a length then ends in its error at the limit (here shrunk from its gigabyte), the
    // file that held the chosen name before kept as it was; one with a length ends there,
    // whatever the server sends after.
    void floodStaysBounded_data() {
        QTest::addColumn<qint64>("declared");
        QTest::addColumn<QString>("title");  // empty: the download completes
        QTest::newRow("no length") << qint64(-1) << "Error: 299";
        QTest::newRow("longer than its length") << 16 * M << "";
    }
    void floodStaysBounded() {
        QFETCH(qint64, declared);
        QFETCH(QString, title);
        writeOldRelease();
        auto* client = dynamic_cast<platform::QtHttp*>(platform::services().http.get());
        QVERIFY(client);
        client->setLongestUnsizedDownload(16 * M);
        auto watched = std::make_unique<WatchedHttp>(std::move(platform::services().http));
        WatchedHttp* http = watched.get();
        platform::services().http = std::move(watched);
        const auto unwatch = qScopeGuard([http] { http->onProgress = nullptr; });

        // At the first bytes the program's thread is held up until the server can send no more,
        // because nothing takes its bytes, or until it has sent far more than any bounded buffer
        // holds.
        FloodServer flood(declared);
        qint64 taken = -1;
        http->onProgress = [&](qint64) {
            if (taken >= 0) return;
            const qint64 before = flood.sent();
            while (!flood.blocked() && flood.sent() - before < 64 * M) QThread::msleep(10);
            taken = flood.sent() - before;
        };
        QPointer<wAutoUpdate> window = startDownload({}, {}, flood.url().toEncoded());
        QVERIFY(window);
        QCOMPARE(endsInError(window), !title.isEmpty());
        QVERIFY2(taken >= 0 && taken < 64 * M, qPrintable(QString::number(taken)));
        QCOMPARE(f->desktopFiles(), QStringList{"zandrel_osx.zip"});
        if (title.isEmpty()) {
            QCOMPARE(QFileInfo(target).size(), declared);
            return;
        }
        QCOMPARE(window->stTitle->text(), title);
        verifyOldReleaseKept();
    }

    // Cancel during the fastest download closes the window and the connection, and leaves no file.
    void cancelStopsAFlood() {
        FloodServer flood;
        QPointer<wAutoUpdate> window = startDownload({}, {}, flood.url().toEncoded());
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(!window->stProgress->text().isEmpty(), 30000);
        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
        QTRY_VERIFY(gone(window));
        QTRY_VERIFY(flood.closedByClient());
        QCOMPARE(f->desktopFiles(), QStringList());
    }

    // A small packed body that unpacks to gigabytes never holds Cancel up: the click, which
    // waits for the event loop as a user's does, is taken after no more than what one turn of
    // the loop hands on, however fast the packed bytes keep arriving, and nothing is written
    // after it. The file that held the chosen name before is kept as it was, and nothing else
    // is left.
    void cancelActsWhileAPackedBodyUnpacks() {
        writeOldRelease();
        shrinkReadBounds();
        auto watched = std::make_unique<WatchedHttp>(std::move(platform::services().http));
        WatchedHttp* http = watched.get();
        platform::services().http = std::move(watched);
        struct Written {
            qint64 now = 0;
            qint64 atClick = -1;   // when the user clicked
            qint64 atCancel = -1;  // when the click was taken
        };
        const auto written = std::make_shared<Written>();
        QPointer<wAutoUpdate> window;
        http->onProgress = [this, written, &window](qint64 received) {
            written->now = received;
            // Well into the body, while most of it is still to arrive and be unpacked.
            if (written->atClick >= 0 || received <= 66 * M / 32) return;
            written->atClick = received;
            QMetaObject::invokeMethod(
                this,
                [written, clicked = QPointer<wAutoUpdate>(window)] {
                    written->atCancel = written->now;
                    if (clicked) QTest::mouseClick(clicked->btnCancel, Qt::LeftButton);
                },
                Qt::QueuedConnection);
        };
        const auto unwatch = qScopeGuard([http] { http->onProgress = nullptr; });

        // 128 MiB of zeros in 128 KiB: one packed member 64 times over, as gzip allows.
        const QByteArray packed = gzip(QByteArray(2 * M, '\0'), 9).repeated(64);
        window = startDownload(Reply{Reply::KeepOpen, 200, packed, "Content-Encoding: gzip\r\n"});
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(gone(window), 30000);
        QVERIFY(written->atCancel >= 0);
        QCOMPARE(written->now, written->atCancel);
        const qint64 waited = written->atCancel - written->atClick;
        QVERIFY2(waited < kPerTurn + kReadBuffer, qPrintable(QString::number(waited)));
        verifyOldReleaseKept();
    }

    // A server that misbehaves before or instead of the body never holds the download up: a
    // head without end is cut at a bound of bytes, a head that does not come in time and a body
    // that stops coming end by time, and an error status ends at once, its body unread. Each
    // ends in its error with the file that held the chosen name kept as it was, and memory
    // stays flat; each row runs in a process of its own, whose peak memory is the row's.
    void misbehavingServerEnds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::newRow("endless header lines")
            << int(Reply::EndlessHead) << 200 << "X-Filler: " + QByteArray(1000, 'f') + "\r\n"
            << "Error: 399";
        QTest::newRow("one endless header line")
            << int(Reply::EndlessHead) << 200 << QByteArray(256 * 1024, 'f') << "Error: 399";
        QTest::newRow("head never ends")
            << int(Reply::EndlessHead) << 200 << QByteArray() << "Error: 4";
        QTest::newRow("no answer") << int(Reply::Silent) << 200 << QByteArray() << "Error: 4";
        QTest::newRow("error status, endless body")
            << int(Reply::Endless) << 404 << release(256 * 1024) << "Error: 203";
        QTest::newRow("body stalls") << int(Reply::Stall) << 200 << release(64 * K) << "Error: 4";
    }
    void misbehavingServerEnds() {
        if (testsupport::ranInChild(this)) return;
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        // The rows that end by time end soon; the others keep the program's limits, and must
        // end by their own rule long before these.
        if (title == QLatin1String("Error: 4")) {
            update::setPageTimeoutSeconds(1);
            update::setDownloadStallSeconds(1);
        }
        writeOldRelease();
        const qint64 before = testsupport::peakMemory();
        QPointer<wAutoUpdate> window = startDownload(Reply{Reply::Kind(kind), status, body});
        QVERIFY(window);
        QVERIFY(endsInError(window));
        QCOMPARE(window->stTitle->text(), title);
        const qint64 grown = testsupport::peakMemory() - before;
        QVERIFY2(grown < 64 * M, qPrintable(QString::number(grown)));
        verifyOldReleaseKept();
    }
};

ZANDREL_TEST(DownloadBounds);
#include "tst_DownloadBounds.moc"
