#include <QMessageBox>
#include <QTcpServer>
#include <QTest>
#include <csignal>
#include <functional>
#include <utility>

#include "platform/ProcessSignals.h"
#include "platform/QtHttp.h"
#include "tests/testsupport/RowsAtOnce.h"
#include "tests/testsupport/TestRegistry.h"

namespace {

// Longer than any row waits: only the quit can end what waits this long.
constexpr int kNeverSeconds = 3600;

int quits = 0;
// What runs inside the quit, as the program's quit may let a box or a signal come meanwhile.
std::function<void()> duringQuit;
constexpr int kUnanswered = -2;
int boxResult = kUnanswered;

void showQuestion() {
    // As a file dialog asks before it replaces a file: exec() of its own, no call of ours.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Replace"),
                    QStringLiteral("A file of that name already exists. Replace it?"),
                    QMessageBox::Yes | QMessageBox::No);
    boxResult = box.exec();
}

}  // namespace

// The quit signals as the program takes them, each row in a process of its own with its quit
// connected (that happens once a process) and a real signal: what a quit signal must end, and
// how the process ends once its event loop has returned. A row whose wait is not ended fails
// when its process is given up.
class QuitOnSignal : public QObject {
    Q_OBJECT
    testsupport::RowsAtOnce rows;

private slots:
    void initTestCase() {
        rows.start(this, {"quitEndsWhatHoldsIt", "signalOnceTheLoopHasReturned"});
    }

    void quitEndsWhatHoldsIt_data() {
        QTest::addColumn<QString>("held");
        QTest::newRow("the wait for a page that never comes") << QStringLiteral("page");
        QTest::newRow("a box that Qt shows while the quit runs") << QStringLiteral("box");
        QTest::newRow("a second signal while the quit runs") << QStringLiteral("again");
    }
    void quitEndsWhatHoldsIt() {
        if (rows.ranInChild()) return;
        QFETCH(QString, held);
        platform::onQuitSignal([] {
            ++quits;
            if (duringQuit) std::exchange(duringQuit, nullptr)();
        });
        if (held == QLatin1String("page")) {
            // A server that takes the request and never answers: the wait for the page ends
            // with the quit, before the event loop of the program runs (the check at start-up).
            QTcpServer server;
            QVERIFY(server.listen(QHostAddress::LocalHost));
            QObject::connect(&server, &QTcpServer::newConnection, [] { ::raise(SIGTERM); });
            platform::QtHttp http;
            http.allowPlainHttpOnLoopback();
            const QUrl page(QStringLiteral("http://127.0.0.1:%1/page").arg(server.serverPort()));
            QVERIFY(http.get(page, kNeverSeconds, 1024).isEmpty());
            QCOMPARE(quits, 1);
        } else if (held == QLatin1String("box")) {
            duringQuit = showQuestion;
            ::raise(SIGTERM);
            QTRY_VERIFY_WITH_TIMEOUT(boxResult != kUnanswered, kNeverSeconds * 1000);
            QVERIFY(boxResult != int(QMessageBox::Yes));
        } else {
            // The second signal comes while the quit waits in a box: the quit runs again once
            // it has returned.
            duringQuit = [] {
                ::raise(SIGTERM);
                showQuestion();
            };
            ::raise(SIGTERM);
            QTRY_COMPARE_WITH_TIMEOUT(quits, 2, kNeverSeconds * 1000);
        }
        QVERIFY(platform::quitSignalled());
    }

    // Once the event loop has returned, nothing reads the signals: one ends the process at
    // once, with the program's status, whatever its end is waiting for.
    void signalOnceTheLoopHasReturned() {
        if (rows.ranInChild()) return;
        platform::onQuitSignal([] { ++quits; });
        platform::endOnQuitSignal(0);
        ::raise(SIGTERM);
        QFAIL("the process went on after the signal");
    }
};

ZANDREL_TEST(QuitOnSignal);
#include "tst_QuitOnSignal.moc"
