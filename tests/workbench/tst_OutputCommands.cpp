/*
 * Tests the main window's print, e-mail, clipboard and speak commands against fake platform
 * services. Each test fills a pane, calls one command slot, and inspects what the fakes recorded:
 * message explanations, print dialogs and the PDF they wrote, URLs handed to the desktop,
 * clipboard text and spoken strings. init makes a fresh set of fakes and cleanup drops it, so each
 * row starts with empty recordings. init also resets the platform code, file names and general
 * preferences. The helpers build inputs: fill sets a pane's text, and two generators make a print
 * text of a known length and a long random Base64 text.
 */
#include <QApplication>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "core/Base64.h"
#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/GeneralSettings.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/windows/PdfPages.h"
#include "workbench/GhostField.h"
#include "workbench/wMain.h"

namespace {

// Fills a pane as the program does; an empty text leaves the pane showing its caption.
void fill(GhostField* pane, const QString& text) {
    // Focus is taken away first because a focused pane hides its caption; unfocused and empty, the
    // pane must show the caption, and the QCOMPARE checks that state.
    pane->clearFocus();
    pane->setText(text);
    QCOMPARE(pane->captionShown(), text.isEmpty());
}

// Lines that fill about two and a half 600-point blocks in the print font.
QString textOfTwoAndAHalfBlocks() {
    // The writer serves only as a paint device whose resolution the font metrics use, so the line
    // spacing comes out in that writer's units.
    QPdfWriter probe(QStringLiteral("/dev/null"));
    const QFontMetricsF metrics(QApplication::font(), &probe);
    // Device units times 72 over the vertical DPI give points; for example 20 units at 1200 dpi is
    // 1.2 points per line, so the loop makes int(1500 / 1.2) = 1250 lines.
    const double pointsPerLine = metrics.lineSpacing() * 72.0 / probe.logicalDpiY();
    QStringList rows;
    for (int i = 0; i < int(2.5 * 600 / pointsPerLine); ++i)
        rows << QStringLiteral("Clear text line %1").arg(i);
    return rows.join(QLatin1Char('\n'));
}

// A long cipher text with every Base64 character that a mail program might misread.
QString longCipherText() {
    QByteArray bytes(6000, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run, and bounded(256) draws from all byte values,
    // so the encoding mixes every kind of Base64 character.
    QRandomGenerator generator(42);
    for (char& byte : bytes) byte = char(generator.bounded(256));
    return QString::fromLatin1(core::base64::encode(bytes));
}

}  // namespace

// Printing, speaking, e-mailing and copying the main window's panes.
class OutputCommands : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::FakeServices> fakes;
    // Set in init before each row.
    wMain* window = nullptr;

private slots:
    void init() {
        fakes = std::make_unique<testsupport::FakeServices>();
        // Platform M lets sSpeak speak; the speak rows set their own code afterwards.
        mCodeBaseGlv::SETpPlatform(QStringLiteral("M"));
        mCodebaseStd::sSetFileNameConstants();
        // Both general preferences off, the same form the start-up rows use for no update check
        // and no spoken welcome.
        mGeneralSettings::sSavePrefs(QStringLiteral("FALSE"), QStringLiteral("FALSE"));
        window = wMain::instance();
        fakes->messages->shown.clear();
    }
    // Dropping the fakes after each row means nothing one row recorded reaches the next.
    void cleanup() { fakes.reset(); }

    void print_data() {
        QTest::addColumn<QString>("clearText");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("caption only")
            << QString() << 0 << QStringList{"There is Nothing to Print ..."};
        QTest::newRow("one line") << QStringLiteral("hello world") << 1 << QStringList{};
        QTest::newRow("three blocks") << textOfTwoAndAHalfBlocks() << 3 << QStringList{};
    }
    void print() {
        QFETCH(QString, clearText);
        QFETCH(int, pages);
        QFETCH(QStringList, messages);
        fill(window->edtClearText, clearText);
        QTemporaryDir dir;
        // The fake printer writes its PDF into a temporary directory that lasts until the row
        // ends, after the page sizes are read.
        fakes->printing->pdfPath = dir.filePath(QStringLiteral("clear.pdf"));
        window->sPrint();
        QCOMPARE(fakes->messages->explanations(), messages);
        // No dialog when there is nothing to print; otherwise one dialog whatever the page count.
        QCOMPARE(fakes->printing->dialogs, pages ? 1 : 0);
        // Each page must have the fake's paper size in points; with pages 0 the expected list is
        // empty.
        QCOMPARE(pdfPageSizes(fakes->printing->pdfPath),
                 QList<QSizeF>(pages, pointsOf(fakes->printing->paper)));
    }

    void email_data() {
        QTest::addColumn<QString>("cipherText");
        QTest::newRow("plus, slash, equals") << QStringLiteral("bUquwdpL+KPBiFw=");
        QTest::newRow("upper case and padding") << QStringLiteral("AB/cd+EF/gh==");
        QTest::newRow("ampersand and hash") << QStringLiteral("a&body=b#c?d%20e");
        QTest::newRow("line break and blanks") << QStringLiteral("line one\nline two  end");
        QTest::newRow("long") << longCipherText();
    }
    void email() {
        QFETCH(QString, cipherText);
        fill(window->edtCipherText, cipherText);
        window->sEmail();
        QVERIFY(fakes->messages->shown.isEmpty());
        QCOMPARE(fakes->desktop->urls.size(), 1);
        const QUrl url = fakes->desktop->urls.first();
        // FullyEncoded keeps the percent escapes as they are sent, so the pattern sees exactly
        // what the mail program receives.
        const QString address = url.toString(QUrl::FullyEncoded);

        // Recipient in lower case at the maker's domain; subject and body percent-encoded, so
        // the mail program gets exactly the subject and exactly the cipher text.
        static const QRegularExpression form(QStringLiteral(
            "^mailto:([^?]+)\\?subject=([A-Za-z0-9%._~-]*)&body=([A-Za-z0-9%._~-]*)$"));
        // The subject and body groups allow only unreserved characters and %, so a raw +, /, &, #,
        // line break or blank in the body fails the match; decoding must then give back the exact
        // cipher text.
        const auto parts = form.match(address);
        QVERIFY2(parts.hasMatch(), qPrintable(address.left(200)));
        QCOMPARE(parts.captured(1), parts.captured(1).toLower());
        QVERIFY(parts.captured(1).endsWith(QStringLiteral("@zandrel.example")));
        QCOMPARE(QUrl::fromPercentEncoding(parts.captured(2).toLatin1()),
                 QStringLiteral("[ Encrypted Message via Zandrel ]"));
        QCOMPARE(QUrl::fromPercentEncoding(parts.captured(3).toLatin1()), cipherText);
    }

    void emailRefusesAnEmptyPane() {
        fill(window->edtCipherText, QString());
        window->sEmail();
        QCOMPARE(fakes->messages->explanations(),
                 QStringList{"Please Enter Encrypted Text to Proceed ..."});
        QVERIFY(fakes->desktop->urls.isEmpty());
    }

    // An address that cannot be handed to a mail program is not lost in silence: a warning
    // says so and points to the Clipboard command.
    void emailThatCannotBeHandedOver_data() {
        QTest::addColumn<qsizetype>("overLongest");  // characters over the longest address
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("warned");
        QTest::newRow("no mail program") << qsizetype(-100000) << true << true;
        QTest::newRow("longest address") << qsizetype(0) << false << false;
        QTest::newRow("one character longer") << qsizetype(1) << false << true;
        QTest::newRow("far longer") << qsizetype(100000) << false << true;
    }
    void emailThatCannotBeHandedOver() {
        QFETCH(qsizetype, overLongest);
        QFETCH(bool, refused);
        QFETCH(bool, warned);
        // Letters and digits go into the address as they are, one character each.
        fill(window->edtCipherText, QStringLiteral("A"));
        window->sEmail();
        // The encoded URL for a one-letter body, less that letter, is the length of everything but
        // the cipher text; if it were 81, rest is 80 and kLongestUrl - 80 letters make a URL
        // exactly kLongestUrl long.
        const qsizetype rest = fakes->desktop->urls.takeLast().toEncoded().size() - 1;
        const QString cipherText(platform::kLongestUrl - rest + overLongest, QLatin1Char('A'));
        fill(window->edtCipherText, cipherText);
        // The fake desktop refuses the hand-over, as when no mail program is available.
        fakes->desktop->refuseUrls = refused;

        window->sEmail();

        const QStringList warning{
            "Problem Creating the Email Message ...\nPlease Use Copy to Clipboard and Paste the "
            "Encrypted Text into Your Email ..."};
        // A refusal or any length over the longest brings the warning; exactly the longest length
        // goes through silently.
        QCOMPARE(fakes->messages->explanations(), warned ? warning : QStringList{});
        if (warned) QCOMPARE(fakes->messages->shown.first().icon, platform::MessageIcon::Caution);
        // Too long for any program: not even tried.
        QCOMPARE(fakes->desktop->urls.size(), overLongest > 0 ? 0 : 1);
    }

    void clipboard_data() {
        QTest::addColumn<QString>("cipherText");
        QTest::newRow("cipher text") << QStringLiteral("bUquwdpL+KPBiFw=");
        QTest::newRow("caption only: empty clipboard") << QString();
    }
    void clipboard() {
        QFETCH(QString, cipherText);
        fakes->desktop->clipboard = QStringLiteral("old");
        fill(window->edtCipherText, cipherText);
        // An empty pane showing its caption puts an empty string on the clipboard in place of the
        // old text, with no message.
        window->sClipboard();
        QCOMPARE(fakes->desktop->clipboard, cipherText);
        QVERIFY(fakes->messages->shown.isEmpty());
    }

    void speak_data() {
        QTest::addColumn<QString>("platformCode");
        QTest::addColumn<QString>("clearText");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Mac, speech preference off")
            << "M"
            << "hello world" << QStringList{"hello world"} << QStringList{};
        QTest::newRow("Mac, caption only: nothing of the caption")
            << "M" << QString() << QStringList{QString()} << QStringList{};
        QTest::newRow("Linux") << "L"
                               << "hello world" << QStringList{}
                               << QStringList{"Sorry: Speech is Not Supported on Linux ..."};
        QTest::newRow("Linux, lower case code")
            << "l"
            << "hello world" << QStringList{}
            << QStringList{"Sorry: Speech is Not Supported on Linux ..."};
    }
    void speak() {
        QFETCH(QString, platformCode);
        QFETCH(QString, clearText);
        QFETCH(QStringList, spoken);
        QFETCH(QStringList, messages);
        // Both L and l give the Linux refusal, so the platform code is read without regard to
        // case.
        mCodeBaseGlv::SETpPlatform(platformCode);
        fill(window->edtClearText, clearText);
        window->sSpeak();
        QCOMPARE(fakes->messages->explanations(), messages);
        // The speech thread speaks on its own; give it a bounded moment.
        QTRY_COMPARE_WITH_TIMEOUT(fakes->speech->spoken, spoken, 5000);
        // The short wait after the bounded one catches a late extra utterance, so spoken must hold
        // exactly the expected entries; for Linux it confirms nothing is spoken at all.
        QTest::qWait(20);
        QCOMPARE(fakes->speech->spoken, spoken);
    }
};

ZANDREL_TEST(OutputCommands);
#include "tst_OutputCommands.moc"
