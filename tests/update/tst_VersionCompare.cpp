/*
 * Checks update::compareVersions, which gives -1, 0 or 1. Every row is compared both ways round,
 * so each result must reverse when the arguments swap. Dotted numbers compare number by number, by
 * value. Past 32 characters or 8 numbers, or with anything but ASCII digits and single dots
 * between them, a text is no release. Such a text sorts before every release and compares with
 * other such texts as text, ignoring case.
 */
#include <QTest>

#include "tests/testsupport/TestRegistry.h"
#include "update/VersionCompare.h"

// Release versions compare number by number, by value; anything else is never a newer release.
class VersionCompare : public QObject {
    Q_OBJECT
private slots:
    void order_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        // Turns the C strings into QString so that each row fits on one line.
        const auto row = [](const char* name, const char* a, const char* b, int expected) {
            QTest::newRow(name) << QString::fromUtf8(a) << QString::fromUtf8(b) << expected;
        };
        row("same", "2.0.0", "2.0.0", 0);
        row("patch", "2.0.1", "2.0.0", 1);
        // "2.1" against "2.0.0": the second numbers, 1 and 0, decide before the shorter length
        // matters.
        row("shorter minor", "2.1", "2.0.0", 1);
        row("major only", "3", "2.0.0", 1);
        // Compared by value: 10 is greater than 2, although "1" sorts before "2" as text.
        row("two-digit major", "10.0.0", "2.0.0", 1);
        row("two-digit minor", "2.10", "2.9", 1);
        row("older", "1.9.9", "2.0.0", -1);
        row("leading zeros", "02.0.0", "2.0.0", 0);
        // "2.0" equals the first two numbers of "2.0.0", so the version with fewer numbers comes
        // first.
        row("prefix comes first", "2.0", "2.0.0", -1);
        // Twenty digits, more than a 64-bit integer holds, still make a release, and a larger one.
        row("huge number", "99999999999999999999.0", "2.0.0", 1);
        // Longer than any release carries: no release version.
        row("32 characters", "3.000000000000000000000000000000", "2.0.0", 1);
        // One character more than the row above, so it is no release and sorts below "2.0.0".
        row("33 characters", "3.0000000000000000000000000000000", "2.0.0", -1);
        row("8 numbers", "3.0.0.0.0.0.0.0", "2.0.0", 1);
        row("9 numbers", "3.0.0.0.0.0.0.0.0", "2.0.0", -1);
        // Not dotted numbers: before every release, however it reads.
        row("letters", "abc", "2.0.0", -1);
        row("letter suffix", "2.0.0a", "2.0.0", -1);
        row("pre-release tag", "2.0.0-beta", "2.0.0", -1);
        row("tag on a higher version", "3.0.0-rc1", "2.0.0", -1);
        row("empty", "", "2.0.0", -1);
        row("empty part", "2..0", "2.0.0", -1);
        row("trailing dot", "3.", "2.0.0", -1);
        row("leading dot", ".3", "2.0.0", -1);
        row("blank around", " 3.0 ", "2.0.0", -1);
        row("line end after", "3.0\n", "2.0.0", -1);
        row("v prefix", "v3.0", "2.0.0", -1);
        row("comma", "3,0", "2.0.0", -1);
        // A digit outside 0 to 9 makes the text no release.
        row("other digits", "\u0663.0", "2.0.0", -1);  // ARABIC-INDIC DIGIT THREE
        // A text that is no release comes before even a release as old as "0.1".
        row("before an old release too", "9.9.9-final", "0.1", -1);
        // Among themselves such texts compare as text, ignoring case.
        row("case only", "2.0.0A", "2.0.0a", 0);
        row("case in tag", "2.0.0-RC1", "2.0.0-rc1", 0);
        // Neither text is a release, so they compare as text: 'b' follows 'a'.
        row("suffix letters", "2.0.0b", "2.0.0a", 1);
    }
    void order() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(update::compareVersions(a, b), expected);
        // Swapping the arguments must negate the result; the rows that expect 0 must give 0 both
        // ways.
        QCOMPARE(update::compareVersions(b, a), -expected);
    }
};

ZANDREL_TEST(VersionCompare);
#include "tst_VersionCompare.moc"
