/*
 * Checks that QtMessages::richText turns plain text into HTML that a QTextDocument reads back as
 * the same plain text, so double blanks, line ends, empty lines, markup characters and blanks at
 * either end all survive.
 */
#include <QTest>
#include <QTextDocument>

#include "platform/QtMessages.h"
#include "tests/testsupport/TestRegistry.h"

// Message boxes show their texts as written: blanks, line ends and markup characters.
class MessageBoxText : public QObject {
    Q_OBJECT
private slots:
    void shownAsWritten_data() {
        QTest::addColumn<QString>("plain");
        QTest::newRow("two blanks") << "Version Available:  2.1.0";
        QTest::newRow("line end") << "Version Download for ZANDREL_OSX\nCurrently Unavailable ...";
        QTest::newRow("empty line") << "Zandrel 2.1\nVersion: 2.1.0\n\nFaster files.";
        QTest::newRow("markup characters") << "<b>A & B</b> &amp; \"C\"";
        QTest::newRow("leading and trailing blanks") << "  indented ";
    }
    void shownAsWritten() {
        QFETCH(QString, plain);
        QTextDocument shown;
        shown.setHtml(platform::QtMessages::richText(plain));
        QString text = shown.toPlainText();
        // Any line separator left in the plain text becomes '\n', so line ends compare equal to
        // the input.
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        QCOMPARE(text, plain);
    }
};

ZANDREL_TEST(MessageBoxText);
#include "tst_MessageBoxText.moc"
