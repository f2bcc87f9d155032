#include <QTest>
#include <stdexcept>

#include "app/Startup.h"
#include "platform/Errors.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"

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
            throw 42;
        });
        QVERIFY(!delivered);
        QCOMPARE(fakes.messages->explanations(),
                 QStringList{"Error: 1999\nAn Unhandled Exception Occurred ..."});
        QCOMPARE(fakes.messages->shown[0].message, QStringLiteral("WARNING:"));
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
