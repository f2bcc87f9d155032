/*
 * Checks mCodebaseStd's helpers one by one. fParseXMLTypeFile reads the value between a tag's
 * opening and closing marks, and fFixStringLength pads or cuts a text to a count of characters.
 * Other tests cover the date stamp, the feedback mail link built from the platform code, and the
 * hand-off of update checks to an installed checker. init resets the global values before each
 * test, so a platform code set in one row does not reach the next. Tests that open links or yield
 * build a FakeServices of their own, which records both.
 */
#include <QTest>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"

// The tag parser, string fitting, the date stamp and the feedback address.
class CodeBaseHelpers : public QObject {
    Q_OBJECT
private slots:
    void init() { mCodeBaseGlv::sReset(); }

    void parseTaggedLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "<pWinTop>120</pWinTop>"
                               << "pWinTop"
                               << "120";
        QTest::newRow("blanks kept") << "<pWinTop> 120 </pWinTop>"
                                     << "pWinTop"
                                     << " 120 ";
        QTest::newRow("empty text") << ""
                                    << "pWinTop"
                                    << "";
        QTest::newRow("empty value") << "<pUseSpeech></pUseSpeech>"
                                     << "pUseSpeech"
                                     << "";
        QTest::newRow("first of two") << "<x>1</x><x>2</x>"
                                      << "x"
                                      << "1";
        // With no opening tag the expected value is 'c' alone, not all of the text before the
        // closing tag.
        QTest::newRow("no opening tag") << "abc</x>"
                                        << "x"
                                        << "c";
        // A missing closing tag, or one that comes before the opening tag, gives an empty value
        // rather than the rest of the text.
        QTest::newRow("no closing tag") << "<x>abc"
                                        << "x"
                                        << "";
        QTest::newRow("closing tag first") << "</x>abc<x>"
                                           << "x"
                                           << "";
        QTest::newRow("other tag") << "<pUseSpeech>TRUE</pUseSpeech>"
                                   << "pUpdateAtStartup"
                                   << "";
        // Base64 characters such as '+' and '=' pass through untouched.
        QTest::newRow("Base64 value") << "<xMessage>bUquwdpL+KPBiFw=</xMessage>"
                                      << "xMessage"
                                      << "bUquwdpL+KPBiFw=";
        QTest::newRow("non-ASCII") << "<xHeader>Grüße ✓</xHeader>"
                                   << "xHeader"
                                   << "Grüße ✓";
    }
    void parseTaggedLine() {
        QFETCH(QString, text);
        QFETCH(QString, tag);
        QFETCH(QString, value);
        QCOMPARE(mCodebaseStd::fParseXMLTypeFile(text, tag), value);
    }

    void fixStringLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("fitted");
        // 10 characters plus 90 stars make 100.
        QTest::newRow("padded") << "report.txt" << 100 << "*"
                                << "report.txt" + QString(90, '*');
        QTest::newRow("exact") << "abcde" << 5 << "*"
                               << "abcde";
        QTest::newRow("cut") << "abcdefgh" << 5 << "*"
                             << "abcde";
        // The fill is added once for each missing character: 'abc' lacks three of 6, so '-=' comes
        // three times and the result has nine characters.
        QTest::newRow("two-character fill") << "abc" << 6 << "-="
                                            << "abc-=-=-=";
        QTest::newRow("empty") << "" << 3 << "*"
                               << "***";
        QTest::newRow("characters, not bytes") << "日本" << 4 << "*"
                                               << "日本**";
        // An empty fill leaves the text short of the length.
        QTest::newRow("empty fill") << "ab" << 5 << ""
                                    << "ab";
        // Characters outside the basic plane are one character each, and are never split.
        const QString emoji = QStringLiteral("\U0001F512");
        QTest::newRow("emoji padded") << emoji.repeated(2) << 4 << "*" << emoji.repeated(2) + "**";
        QTest::newRow("emoji cut") << emoji.repeated(5) << 3 << "*" << emoji.repeated(3);
        QTest::newRow("cut after an emoji") << "a" + emoji + "b" << 2 << "*"
                                            << "a" + emoji;
        // A combining mark counts as a character of its own, and so does a lone high surrogate, so
        // the count is of code points, not of what shows on screen.
        QTest::newRow("combining mark counts")
            << QStringLiteral("e\u0301") << 3 << "*" << QStringLiteral("e\u0301*");
        QTest::newRow("lone surrogate counts once")
            << QString(QChar(0xD83D)) + "x" << 3 << "*" << QString(QChar(0xD83D)) + "x*";
    }
    void fixStringLength() {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, fill);
        QFETCH(QString, fitted);
        // Made inside the row, since padding yields through the desktop service that the fake
        // stands for.
        testsupport::FakeServices fakes;
        QCOMPARE(mCodebaseStd::fFixStringLength(text, length, fill), fitted);
    }

    // The padding gives the other threads and pending events a turn at the screen's pace: on
    // its first pass when the last turn was a frame ago, not on each pass.
    void fixStringLengthYields() {
        testsupport::FakeServices fakes;
        // Sleeping 20 ms lets more than a frame pass since the last turn, so the first pass
        // yields; the seven passes of padding must still yield only once.
        QTest::qSleep(20);
        mCodebaseStd::fFixStringLength("abc", 10, "*");
        QCOMPARE(fakes.desktop->yields, 1);
    }

    void dateStampHasDateAndTime() {
        const QString stamp = mCodebaseStd::fGetDateFromComputer();
        // Date and time are separated by two spaces.
        QVERIFY(stamp.contains("  "));
        QVERIFY(stamp.contains(QString::number(QDate::currentDate().year())));
    }

    void feedbackAddress_data() {
        QTest::addColumn<QString>("platformCode");
        QTest::addColumn<QString>("address");
        QTest::newRow("M") << "M"
                           << "mailto:zandrel.m-2.0.0-feedback@zandrel.example";
        QTest::newRow("L") << "L"
                           << "mailto:zandrel.l-2.0.0-feedback@zandrel.example";
    }
    void feedbackAddress() {
        QFETCH(QString, platformCode);
        QFETCH(QString, address);
        testsupport::FakeServices fakes;
        // The platform code is lower-cased into the link, and it is the only part that differs
        // between the two rows.
        mCodeBaseGlv::SETpPlatform(platformCode);
        mCodebaseStd::sSendFeedback();
        // One call opens exactly one link.
        QCOMPARE(fakes.desktop->urls.size(), 1);
        QCOMPARE(fakes.desktop->urls.first().toString(), address);
    }

    void updateCheckGoesToTheInstalledChecker() {
        mCodebaseStd::sCheckForUpdates(true, nullptr);  // none installed: nothing happens
        QList<bool> calls;
        // The checker gets the show flag as passed. Setting an empty function afterwards leaves no
        // checker for later tests.
        mCodebaseStd::setUpdateChecker([&calls](bool show, QWidget*) { calls << show; });
        mCodebaseStd::sCheckForUpdates(false, nullptr);
        mCodebaseStd::setUpdateChecker({});
        QCOMPARE(calls, QList<bool>{false});
    }
};

ZANDREL_TEST(CodeBaseHelpers);
#include "tst_CodeBaseHelpers.moc"
