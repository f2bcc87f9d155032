/*
 * Tests update::fProgressText with a table of received and total byte counts and the progress line
 * expected for each. text_data gives the rows and text compares the function's output for each
 * one.
 */
#include <QTest>

#include "tests/testsupport/TestRegistry.h"
#include "update/ProgressText.h"

// The progress line counts megabytes of 1048576 bytes, to hundredths, in the shortest form.
class ProgressText : public QObject {
    Q_OBJECT
private slots:
    void text_data() {
        // M is one megabyte of 2^20 bytes.
        constexpr qint64 M = 1048576;
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing yet") << qint64(0) << M << "0MB of 1 MB";
        QTest::newRow("half of fifteen") << M / 2 << 15 * M << "0.5MB of 15 MB";
        // M/3 is 349525 bytes, or 0.333 MB, shown as 0.33. Two thirds is 0.667 MB, shown as 0.67,
        // so the hundredths are rounded.
        QTest::newRow("a third") << M / 3 << M << "0.33MB of 1 MB";
        QTest::newRow("two thirds") << 2 * M / 3 << M << "0.67MB of 1 MB";
        // 5M - 1 bytes rounds up to a total of 5 MB.
        QTest::newRow("one byte short") << qint64(0) << 5 * M - 1 << "0MB of 5 MB";
        QTest::newRow("a million bytes")
            << qint64(1000000) << qint64(1000000) << "0.95MB of 0.95 MB";
        QTest::newRow("tenths") << 3 * M + M / 10 << 4 * M << "3.1MB of 4 MB";
        QTest::newRow("large") << 102400 * M << 204800 * M << "102400MB of 204800 MB";
        // A total of -1 leaves out the " of ... MB" part.
        QTest::newRow("unknown total") << M << qint64(-1) << "1MB";
    }
    void text() {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, expected);
        QCOMPARE(update::fProgressText(received, total), expected);
    }
};

ZANDREL_TEST(ProgressText);
#include "tst_ProgressText.moc"
