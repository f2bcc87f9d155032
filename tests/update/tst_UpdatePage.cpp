/*
 * Checks how UpdaterProbe::fParseKey picks the text of one element out of an update page. Each row
 * of parseKey_data gives a key, a page and the text expected back, and parseKey fetches the row
 * and compares. Whenever no opening tag is followed by a closing tag, the result is an empty
 * string: no element, an empty page, an empty element, an unclosed element, or a closing tag
 * before the opening one. The text is returned untrimmed and undecoded, with its line breaks.
 */
#include <QTest>

#include "tests/testsupport/TestRegistry.h"
#include "tests/update/UpdaterProbe.h"

// Elements of the update page: the text between the first opening and first closing tag.
class UpdatePage : public QObject {
    Q_OBJECT
private slots:
    void parseKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "version"
                               << "<version>2.1.0</version>"
                               << "2.1.0";
        QTest::newRow("among other text")
            << "url"
            << "<html><name>Z</name>\n<url>https://x/z.zip</url></html>"
            << "https://x/z.zip";
        QTest::newRow("missing") << "version"
                                 << "<name>Z</name>"
                                 << "";
        QTest::newRow("empty page") << "version"
                                    << ""
                                    << "";
        QTest::newRow("empty element") << "version"
                                       << "<version></version>"
                                       << "";
        // When the key appears twice, the first element wins and the second is never read.
        QTest::newRow("first of two") << "version"
                                      << "<version>2.1</version><version>3</version>"
                                      << "2.1";
        QTest::newRow("line breaks kept") << "description"
                                          << "<description>a\nb\r\nc</description>"
                                          << "a\nb\r\nc";
        // Blanks and entities such as "&amp;" come back as they stand: nothing is trimmed or
        // decoded.
        QTest::newRow("taken as it stands") << "name"
                                            << "<name> A &amp; B </name>"
                                            << " A &amp; B ";
        // The only closing tag lies before the opening tag, and nothing closes "2.1", so no text
        // counts.
        QTest::newRow("closing before opening") << "version"
                                                << "</version>x<version>2.1"
                                                << "";
        QTest::newRow("closing without opening") << "version"
                                                 << "just some text that is long</version>"
                                                 << "";
        // "<versions>" is not "<version>": the opening tag must end with '>' right after the key.
        // The search passes over it and finds "2" in the later element.
        QTest::newRow("longer tag name") << "version"
                                         << "<versions>9</versions><version>2</version>"
                                         << "2";
        QTest::newRow("unclosed") << "version"
                                  << "<version>2.1"
                                  << "";
    }
    void parseKey() {
        QFETCH(QString, key);
        QFETCH(QString, page);
        QFETCH(QString, expected);
        QCOMPARE(UpdaterProbe::fParseKey(key, page), expected);
    }
};

ZANDREL_TEST(UpdatePage);
#include "tst_UpdatePage.moc"
