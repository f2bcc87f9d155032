/*
 * Checks the guard around event delivery. app::deliverGuarded runs a delivery; if it throws a
 * platform error, a standard exception or anything else, it shows one warning and reports the
 * event as not delivered, and otherwise it passes the delivery's own result through. A second test
 * sends and posts events to an object that throws, through the program's application object, and
 * expects one report for each delivery. Each test clears the fake message list first so its counts
 * start at zero.
 */
#include <QTest>
#include <stdexcept>

#include "app/Startup.h"
#include "app/ZandrelApplication.h"
#include "platform/Errors.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"

namespace {
// An object whose every event handler fails.
class Failing : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("handler failed"); }
};
}  // namespace

// What escapes an event handler is reported once, and the program goes on.
class UnhandledException : public QObject {
    Q_OBJECT
    testsupport::FakeServices fakes;

private slots:
    void reported_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("platform error") << 0;
        QTest::newRow("standard exception") << 1;
        QTest::newRow("anything") << 2;
    }
    void reported() {
        QFETCH(int, kind);
        fakes.messages->shown.clear();
        const bool delivered = app::deliverGuarded([kind]() -> bool {
            if (kind == 0) throw platform::IOError(QStringLiteral("disk gone"));
            if (kind == 1) throw std::runtime_error("bad");
            // An int is neither a platform error nor a std::exception, so this row reaches the
            // catch-all case.
            throw 42;
        });
        QVERIFY(!delivered);
        QCOMPARE(fakes.messages->explanations(),
                 QStringList{"Error: 1999\nAn Unhandled Exception Occurred ..."});
        QCOMPARE(fakes.messages->shown[0].message, QStringLiteral("WARNING:"));
    }

    // The program's own application delivers every event under that report.
    void escapesFromAnyEventHandler() {
        QVERIFY(qobject_cast<ZandrelApplication*>(qApp));
        fakes.messages->shown.clear();
        Failing failing;
        QEvent sent(QEvent::User);
        // sendEvent returns the handler's result, so false here means the throw was caught and the
        // event counted as unhandled.
        QVERIFY(!QCoreApplication::sendEvent(&failing, &sent));
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        // Delivering the posted event with sendPostedEvents gives the second report without
        // running an event loop.
        QCoreApplication::sendPostedEvents(&failing);
        QCOMPARE(fakes.messages->explanations(),
                 QStringList(2, "Error: 1999\nAn Unhandled Exception Occurred ..."));
    }

    void ordinaryDeliveryIsUntouched() {
        fakes.messages->shown.clear();
        QVERIFY(app::deliverGuarded([] { return true; }));
        QVERIFY(!app::deliverGuarded([] { return false; }));
        QVERIFY(fakes.messages->shown.isEmpty());
    }
};

ZANDREL_TEST(UnhandledException);
#include "tst_UnhandledException.moc"
