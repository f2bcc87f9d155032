#include <QTest>

#include "tests/testsupport/TestRegistry.h"
#include "update/VersionCompare.h"

// Release versions compare part by part, numbers by value, the rest as text ignoring case.
class VersionCompare : public QObject {
    Q_OBJECT
private slots:
    void order_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("same") << "2.0.0"
                              << "2.0.0" << 0;
        QTest::newRow("patch") << "2.0.1"
                               << "2.0.0" << 1;
        QTest::newRow("shorter minor") << "2.1"
                                       << "2.0.0" << 1;
        QTest::newRow("major only") << "3"
                                    << "2.0.0" << 1;
        QTest::newRow("letter suffix") << "2.0.0a"
                                       << "2.0.0" << 1;
        QTest::newRow("two-digit major") << "10.0.0"
                                         << "2.0.0" << 1;
        QTest::newRow("two-digit minor") << "2.10"
                                         << "2.9" << 1;
        QTest::newRow("older") << "1.9.9"
                               << "2.0.0" << -1;
        QTest::newRow("case only") << "2.0.0A"
                                   << "2.0.0a" << 0;
        QTest::newRow("case in tag") << "2.0.0-RC1"
                                     << "2.0.0-rc1" << 0;
        QTest::newRow("suffix letters") << "2.0.0b"
                                        << "2.0.0a" << 1;
        QTest::newRow("number before suffix") << "2.0.9a"
                                              << "2.0.10" << -1;
        QTest::newRow("leading zeros") << "02.0.0"
                                       << "2.0.0" << 0;
        QTest::newRow("prefix comes first") << "2.0"
                                            << "2.0.0" << -1;
        QTest::newRow("huge number") << "99999999999999999999.0"
                                     << "2.0.0" << 1;
        QTest::newRow("empty") << ""
                               << "2.0.0" << -1;
    }
    void order() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(update::compareVersions(a, b), expected);
        QCOMPARE(update::compareVersions(b, a), -expected);
    }
};

ZANDREL_TEST(VersionCompare);
#include "tst_VersionCompare.moc"
