#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>

#include "platform/HttpGet.h"
#include "tests/testsupport/DrivenClock.h"
#include "tests/testsupport/Packed.h"
#include "tests/testsupport/TestRegistry.h"

namespace {

// Waits on events, not on the clock, until `done`.
void waitUntil(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QByteArray head(qint64 length) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

// The pieces of a reply of `length` body bytes, each of as many body bytes as given, the head
// with the first.
QList<QByteArray> reply(qint64 length, const QList<qint64>& bodyPieces) {
    QList<QByteArray> pieces;
    for (const qint64 size : bodyPieces) {
        QByteArray piece(size, char('a' + pieces.size() % 26));
        pieces << (pieces.isEmpty() ? head(length) + piece : piece);
    }
    return pieces;
}

// A server on this machine that the test writes to by hand: it takes one connection and its
// request, and sends what the test gives it when the test says.
class HandServer : public QObject {
public:
    HandServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            peer_ = server_.nextPendingConnection();
            connect(peer_, &QIODevice::readyRead, this, [this] { request_ += peer_->readAll(); });
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/file").arg(server_.serverPort()));
    }
    // Waits for the whole request.
    void waitForRequest() {
        waitUntil([this] { return request_.contains("\r\n\r\n"); });
    }
    void write(const QByteArray& bytes) { peer_->write(bytes); }

private:
    QTcpServer server_;
    QTcpSocket* peer_ = nullptr;
    QByteArray request_;
};

}  // namespace

// Each time limit of a request ends it exactly when its own rule is broken, with the others
// turned off, and no sooner: bytes that keep coming keep a transfer going, however long it
// lasts in all. The limits run on a clock the test moves on between the server's pieces, once
// the request has taken each piece in, so a row shows its rule to the millisecond however busy
// the machine is. The share of bytes a turn of the event loop hands on is a limit too.
class HttpGetLimits : public QObject {
    Q_OBJECT

private slots:
    void limitsEndARequest_data() {
        QTest::addColumn<int>("head");  // the limits in milliseconds, 0: none
        QTest::addColumn<int>("stall");
        QTest::addColumn<int>("trickle");
        // What the server sends, piece by piece; a piece that ends the head brings body bytes,
        // whose arrival the test waits for.
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<int>>("waits");  // the clock moves on this long after each piece
        QTest::addColumn<QString>("message");   // the start of it; empty: the whole body arrives
        QTest::addColumn<int>("endsAt");        // on the clock, when it ends by a limit

        // The head must be whole within its limit, however much of it has come.
        QTest::newRow("a head that never ends")
            << 100 << 0 << 0 << QList<QByteArray>{"HTTP/1.1 200 OK\r\n", "X-Filler: 1\r\n"}
            << QList<int>{60, 60} << "No reply within 100 ms" << 100;
        QTest::newRow("a head just in time")
            << 100 << 0 << 0
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\n", "Content-Length: 5\r\n\r\nhello"}
            << QList<int>{99, 0} << "" << 0;
        // Once the head is in, its limit is over: a body may take as long as it takes.
        QTest::newRow("a body that outlasts the head limit")
            << 100 << 0 << 0 << reply(3, {1, 1, 1}) << QList<int>{1000, 1000, 0} << "" << 0;
        // Each byte restarts the stall limit; it ends that long after the last one.
        QTest::newRow("a body that stops")
            << 0 << 100 << 0 << reply(64 * 1024, {1000, 1000, 1000}) << QList<int>{99, 99, 1000}
            << "Nothing received for 100 ms" << 298;
        // A byte every 499 ms: never silent for 500 ms, though it takes 30 s in all.
        QTest::newRow("a drip, slow but never silent")
            << 0 << 500 << 0 << reply(60, QList<qint64>(60, 1)) << QList<int>(60, 499) << "" << 0;
        // Fewer than 1 KiB in 30 s ends the transfer, however steady it is.
        QTest::newRow("a trickle")
            << 0 << 0 << 30000 << reply(10000, QList<qint64>(10, 100)) << QList<int>(10, 10000)
            << "Fewer than 1024 bytes in 30000 ms" << 30000;
        // 1 KiB restarts the span, with the head's bytes at first: 1023 bytes in each span
        // after that are too few.
        const qint64 first = 1024 - head(4 * 1024).size();
        QTest::newRow("1023 bytes every 29,999 ms")
            << 0 << 0 << 30000 << reply(4 * 1024, {first, 1023, 1023})
            << QList<int>{29999, 29999, 29999} << "Fewer than 1024 bytes in 30000 ms" << 30000;
        const qint64 steady = 1024 - head(9 * 1024).size();  // a length of as many digits
        QTest::newRow("a steady flow")
            << 0 << 0 << 30000
            << reply(steady + 8 * 1024, {steady, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024})
            << QList<int>(9, 29999) << "" << 0;
        // Bytes that once made the rate count for one span only.
        QTest::newRow("4 KiB, then a byte every 20 s")
            << 0 << 0 << 30000 << reply(4 * 1024 + 3, {4 * 1024, 1, 1, 1}) << QList<int>(4, 20000)
            << "Fewer than 1024 bytes in 30000 ms" << 30000;
    }
    void limitsEndARequest() {
        QFETCH(int, head);
        QFETCH(int, stall);
        QFETCH(int, trickle);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<int>, waits);
        QFETCH(QString, message);
        QFETCH(int, endsAt);
        QCOMPARE(waits.size(), pieces.size());

        HandServer server;
        testsupport::DrivenClock clock;
        platform::HttpGet::Limits limits{head, stall, trickle};
        limits.clock = &clock;
        platform::HttpGet get(server.url(), true, limits);
        QByteArray received;
        bool ended = false;
        int error = -1;
        QString why;
        qint64 endedAt = -1;
        connect(&get, &platform::HttpGet::bodyReceived, this,
                [&](const QByteArray& bytes) { received += bytes; });
        connect(&get, &platform::HttpGet::finished, this, [&](int code, const QString& message) {
            ended = true;
            error = code;
            why = message;
            endedAt = clock.now();
        });

        // The limits run from the request on.
        server.waitForRequest();
        const QByteArray wire = pieces.join();
        const qsizetype headEnd = wire.indexOf("\r\n\r\n");
        qsizetype sent = 0;
        for (qsizetype i = 0; i < pieces.size() && !ended; ++i) {
            server.write(pieces.at(i));
            sent += pieces.at(i).size();
            const qsizetype body = headEnd < 0 ? 0 : std::max<qsizetype>(0, sent - headEnd - 4);
            waitUntil([&] { return ended || received.size() >= body; });
            clock.advance(waits.at(i));
        }
        QVERIFY2(ended, qPrintable(QString::number(received.size())));
        if (message.isEmpty()) {
            QCOMPARE(why, QString());
            QCOMPARE(error, int(QNetworkReply::NoError));
            QVERIFY(received == wire.sliced(headEnd + 4));
        } else {
            QCOMPARE(why, message);
            QCOMPARE(error, int(QNetworkReply::TimeoutError));
            QCOMPARE(endedAt, qint64(endsAt));
        }
    }

    // A turn of the event loop hands on no more than its share of the body before others get
    // theirs, packed or not: with a share of one byte, a stop asked for at the first piece is
    // taken before another piece comes, however much waits in the read buffer (here the rest of
    // what came with the head, read apart from it).
    void aTurnHandsOnItsShare_data() {
        QTest::addColumn<bool>("packed");
        QTest::newRow("unpacked") << false;
        QTest::newRow("packed") << true;
    }
    void aTurnHandsOnItsShare() {
        QFETCH(bool, packed);
        const QByteArray body =
            packed ? gzip(QByteArray(1024 * 1024, 'b')) : QByteArray(48 * 1024, 'b');
        HandServer server;
        platform::HttpGet::Limits limits;
        limits.readBufferSize = 64 * 1024;
        limits.bytesPerTurn = 1;
        platform::HttpGet get(server.url(), true, limits);
        qint64 received = 0;
        qint64 atAsk = -1;
        qint64 atStop = -1;
        connect(&get, &platform::HttpGet::bodyReceived, this, [&](const QByteArray& bytes) {
            received += bytes.size();
            if (atAsk >= 0) return;
            atAsk = received;
            // Bound to the request, which goes with this function.
            QMetaObject::invokeMethod(
                &get,
                [&] {
                    atStop = received;
                    get.abort();
                },
                Qt::QueuedConnection);
        });
        bool ended = false;
        connect(&get, &platform::HttpGet::finished, this, [&] { ended = true; });
        server.waitForRequest();
        server.write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                     (packed ? "\r\nContent-Encoding: gzip" : "") + "\r\n\r\n" + body);
        waitUntil([&] { return atStop >= 0 || ended; });
        QVERIFY(atAsk >= 0);
        QCOMPARE(atStop, atAsk);
    }
};

ZANDREL_TEST(HttpGetLimits);
#include "tst_HttpGetLimits.moc"
