#include <QEventLoop>
#include <QNetworkReply>
#include <QTest>

#include "platform/HttpGet.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/update/LoopbackServer.h"

using Reply = LoopbackServer::Reply;

// Each time limit of a request ends it when its own rule is broken, with the others turned off,
// and no sooner: bytes that keep coming keep a transfer going, however long it lasts in all.
class HttpGetLimits : public QObject {
    Q_OBJECT

private slots:
    void limitsEndARequest_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("head");  // the limits in milliseconds, 0: none
        QTest::addColumn<int>("stall");
        QTest::addColumn<int>("trickle");
        QTest::addColumn<QString>("message");  // the start of it; empty: the whole body arrives

        QTest::newRow("a head that never ends")
            << int(Reply::EndlessHead) << QByteArray() << 100 << 0 << 0 << "No reply within";
        QTest::newRow("a body that stops") << int(Reply::Stall) << QByteArray(64 * 1024, 's') << 0
                                           << 100 << 0 << "Nothing received for";
        // A byte every 20 ms: never silent for long, but far below 1 KiB in 200 ms, and the
        // whole reply less than 1 KiB (it would complete after 12 s).
        QTest::newRow("a trickle")
            << int(Reply::Drip) << QByteArray(600, 'd') << 0 << 0 << 200 << "Fewer than 1024";
        // The same drip lasts longer than the stall limit in all, and never stalls. The limits
        // of these two rows are many times the gaps between slices, so that a busy machine that
        // holds this process up for a while does not pass for a silent server.
        QTest::newRow("a drip, slow but never silent")
            << int(Reply::Drip) << QByteArray(60, 'd') << 0 << 500 << 0 << "";
        // 4 MiB in slices every 50 ms: longer than the span in all, and far above the rate.
        QTest::newRow("a steady flow")
            << int(Reply::Answer) << QByteArray(4 * 1048576, 'f') << 0 << 0 << 500 << "";
    }
    void limitsEndARequest() {
        QFETCH(int, kind);
        QFETCH(QByteArray, body);
        QFETCH(int, head);
        QFETCH(int, stall);
        QFETCH(int, trickle);
        QFETCH(QString, message);
        LoopbackServer server;
        server.serve("/file", Reply{Reply::Kind(kind), 200, body});
        platform::HttpGet get(server.url("/file"), true, {head, stall, trickle});
        QByteArray received;
        int error = -1;
        QString ended;
        QEventLoop loop;
        connect(&get, &platform::HttpGet::bodyReceived, &loop,
                [&](const QByteArray& bytes) { received += bytes; });
        connect(&get, &platform::HttpGet::finished, &loop, [&](int code, const QString& why) {
            error = code;
            ended = why;
            loop.quit();
        });
        loop.exec();
        if (message.isEmpty()) {
            QCOMPARE(ended, QString());
            QCOMPARE(error, int(QNetworkReply::NoError));
            QVERIFY(received == body);
        } else {
            QVERIFY2(ended.startsWith(message), qPrintable(ended));
            QCOMPARE(error, int(QNetworkReply::TimeoutError));
        }
    }
};

ZANDREL_TEST(HttpGetLimits);
#include "tst_HttpGetLimits.moc"
