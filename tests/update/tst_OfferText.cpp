/*
 * Tests update::fFitOfferText with a table of texts and the form each must take. fit_data gives
 * the rows and fit runs each one through the function with a limit of 3 lines and 10 characters.
 * The rows cover text within the limits, text cut by lines, text cut by characters, and emoji
 * counted as single characters.
 */
#include <QTest>

#include "tests/testsupport/TestRegistry.h"
#include "update/OfferText.h"

// The offer shows a page's text up to a number of lines and characters, cut with "...".
class OfferText : public QObject {
    Q_OBJECT
private slots:
    void fit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << "New\nhelp"
                               << "New\nhelp";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("three lines exactly") << "a\nb\nc"
                                             << "a\nb\nc";
        // A line break after the third line does not make a fourth line, so the text stays whole.
        QTest::newRow("line break after the last line") << "a\nb\nc\n"
                                                        << "a\nb\nc\n";
        QTest::newRow("more lines") << "a\nb\nc\nd\ne"
                                    << "a\nb\nc...";
        // "\r\n" ends a line just as "\n" does. The cut keeps the endings of the first two lines
        // and drops the one after "c".
        QTest::newRow("windows line ends") << "a\r\nb\r\nc\r\nd"
                                           << "a\r\nb\r\nc...";
        QTest::newRow("characters exactly") << "0123456789"
                                            << "0123456789";
        // With 12 characters against a limit of 10, the first 10 stay and "..." follows, so the
        // ellipsis is outside the count.
        QTest::newRow("more characters") << "0123456789AB"
                                         << "0123456789...";
        // Characters as the user counts them: an emoji is one, never split.
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("emoji exactly") << emoji.repeated(10) << emoji.repeated(10);
        QTest::newRow("more emoji") << emoji.repeated(15) << emoji.repeated(10) + "...";
        // "012345678" is 9 characters, so the emoji is the 10th and is kept whole, while "A" is
        // the 11th and is dropped.
        QTest::newRow("emoji at the cut") << "012345678" + emoji + "A"
                                          << "012345678" + emoji + "...";
    }
    void fit() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Every row is written against 3 lines and 10 characters.
        QCOMPARE(update::fFitOfferText(text, 3, 10), expected);
    }
};

ZANDREL_TEST(OfferText);
#include "tst_OfferText.moc"
