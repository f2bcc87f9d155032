/*
 * Exercises wMain's encrypt and decrypt slots together with the panes, the secret field, the
 * character count and the feedback list. FakeServices stands in for speech and message boxes. The
 * app and window are opened once in initTestCase and shared by every test. So init clears messages
 * and resets the feedback list, and each test sets the secret and panes it relies on. Spoken
 * feedback arrives later, which is why those checks use QTRY macros.
 */
#include <QLineEdit>
#include <QTest>

#include "core/GeneralSettings.h"
#include "core/Zandrel.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/workbench/ReferenceCipher.h"
#include "workbench/FeedbackList.h"
#include "workbench/GhostField.h"
#include "workbench/wMain.h"

namespace {
// The message expected whenever the secret has fewer than 4 characters, an empty secret included.
const QString kShortSecret =
    QStringLiteral("Please Input a Shared Secret of 4-16 Characters before Proceeding ...");

}  // namespace

// Encrypting and decrypting the panes, the character count and the feedback list.
class TextEncryption : public QObject {
    Q_OBJECT
    testsupport::FakeServices fakes;
    // Shared by every test; set once in initTestCase.
    wMain* window = nullptr;

    // Column 1 of each row holds the message. Column 0 is only checked to be non-empty, in
    // roundTrip.
    QStringList feedbackMessages() const {
        QStringList messages;
        for (int i = 0; i < window->lstFeedback->rowCount(); ++i)
            messages << window->lstFeedback->text(i, 1);
        return messages;
    }

private slots:
    // Waiting for the welcome phrase ensures startup has finished before any test runs.
    void initTestCase() {
        App().Event_Open();
        mGeneralSettings::sSavePrefs(QStringLiteral("FALSE"), QStringLiteral("TRUE"));
        window = wMain::instance();
        QTRY_VERIFY(fakes.speech->spoken.contains(QStringLiteral("Welcome to Zandrel")));
    }

    // The single "earlier" row lets refusals prove the list was untouched and lets rowsGoOnTop
    // prove that new rows go above old ones.
    void init() {
        fakes.messages->shown.clear();
        window->lstFeedback->clear();
        window->sUpdateFeedbackList(QStringLiteral("earlier"));
    }

    // A refused operation shows its message and changes nothing, not even the feedback list.
    void refusals_data() {
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("cipher");
        QTest::addColumn<QString>("message");
        QTest::newRow("encrypt, 3-character secret") << true << "abc"
                                                     << "hello"
                                                     << "" << kShortSecret;
        QTest::newRow("decrypt, 3-character secret") << false << "abc"
                                                     << ""
                                                     << "bUquwdpL+KPBiFw=" << kShortSecret;
        // The clear pane is empty here too, yet the message is the secret's, so the secret is
        // checked before the pane.
        QTest::newRow("encrypt, empty secret") << true << ""
                                               << ""
                                               << "" << kShortSecret;
        QTest::newRow("encrypt, empty clear-text pane") << true << "abcd"
                                                        << ""
                                                        << "bUquwdpL+KPBiFw="
                                                        << "Please Enter Clear Text to Proceed ...";
        QTest::newRow("decrypt, empty cipher-text pane")
            << false << "abcd"
            << "hello"
            << ""
            << "Please Enter Encrypted Text to Proceed ...";
    }
    void refusals() {
        QFETCH(bool, encrypt);
        QFETCH(QString, secret);
        QFETCH(QString, clear);
        QFETCH(QString, cipher);
        QFETCH(QString, message);
        window->edtSecret->setText(secret);
        window->edtClearText->setText(clear);
        window->edtCipherText->setText(cipher);
        // Captured after setText, so an empty pane is compared as its caption and the checks below
        // cover caption and content alike.
        const QString clearShown = window->edtClearText->Text();
        const QString cipherShown = window->edtCipherText->Text();
        encrypt ? window->sEncrypt() : window->sDecrypt();
        // Exactly one message, with the INFORMATION: heading.
        QCOMPARE(fakes.messages->explanations(), QStringList{message});
        QCOMPARE(fakes.messages->shown[0].message, QStringLiteral("INFORMATION:"));
        QCOMPARE(window->edtClearText->Text(), clearShown);
        QCOMPARE(window->edtCipherText->Text(), cipherShown);
        QCOMPARE(feedbackMessages(), QStringList{"earlier"});
    }

    // An empty pane shows its caption, which is not text to encrypt.
    void captionIsNotText() {
        // The count is 0 although Text() is the caption, and encrypting treats the caption as an
        // empty pane.
        window->edtClearText->setText(QString());
        QVERIFY(window->edtClearText->captionShown());
        QCOMPARE(window->edtCharCount->text(), QStringLiteral("0"));
        window->edtSecret->setText(QStringLiteral("abcd"));
        window->sEncrypt();
        QCOMPARE(fakes.messages->explanations(),
                 QStringList{"Please Enter Clear Text to Proceed ..."});
    }

    void roundTrip() {
        window->edtSecret->setText(QStringLiteral("abcd"));
        window->edtClearText->setText(QStringLiteral("hello world"));
        window->edtCipherText->setText(QString());
        fakes.speech->spoken.clear();
        window->sEncrypt();
        QCOMPARE(window->edtCipherText->Text(), QStringLiteral("bUquwdpL+KPBiFw="));
        // The "earlier" row is gone, so a successful operation replaces the list with "Starting
        // ..." under "Finished ...".
        QCOMPARE(feedbackMessages(), (QStringList{"Finished ...", "Starting ..."}));
        for (int row = 0; row < 2; ++row) QVERIFY(!window->lstFeedback->text(row, 0).isEmpty());
        // Speech comes later, so QTRY_COMPARE polls until it arrives.
        QTRY_COMPARE(fakes.speech->spoken, QStringList{"Encrypshun Complete"});

        window->edtClearText->setText(QString());
        window->sDecrypt();
        QCOMPARE(window->edtClearText->Text(), QStringLiteral("hello world"));
        // "hello world" is 11 characters.
        QCOMPARE(window->edtCharCount->text(), QStringLiteral("11"));
        QCOMPARE(feedbackMessages(), (QStringList{"Finished ...", "Starting ..."}));
        QTRY_COMPARE(fakes.speech->spoken,
                     (QStringList{"Encrypshun Complete", "Decrypshun Complete"}));
        QVERIFY(fakes.messages->shown.isEmpty());
    }

    // The cipher text put into the pane stays there when the user enters the pane.
    void resultSurvivesEnteringThePane() {
        window->edtSecret->setText(QStringLiteral("abcd"));
        window->edtCipherText->setText(QString());
        window->edtClearText->setText(QStringLiteral("hello world"));
        window->sEncrypt();
        // The pane has not been focused yet in this test, and entering it must not swap the result
        // for an empty field.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(window->edtCipherText, &in);
        QCOMPARE(window->edtCipherText->Text(), QStringLiteral("bUquwdpL+KPBiFw="));
    }

    void nonAsciiRoundTrip() {
        const QString text = QStringLiteral("Grüße, 世界 \U0001F600");
        // Four Cyrillic letters plus one emoji is 5 code points, within 4–16.
        window->edtSecret->setText(QStringLiteral("ключ🔑"));
        window->edtClearText->setText(text);
        window->sEncrypt();
        window->edtClearText->setText(QString());
        window->sDecrypt();
        QCOMPARE(window->edtClearText->Text(), text);
    }

    // The characters the pane holds are encrypted as they are, with only paragraph breaks
    // read as line feeds, and come back exactly.
    void paneTextReachesTheOtherEndUnchanged_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("no-break spaces") << QStringLiteral("prix\u00A0: 5\u00A0€");
        QTest::newRow("narrow no-break space") << QStringLiteral("10\u202F000 km");
        QTest::newRow("tabs") << QStringLiteral("a\tb\t\tc\t");
        QTest::newRow("line separator") << QStringLiteral("one\u2028two");
        QTest::newRow("paragraphs") << QStringLiteral("one\ntwo\n\nthree\n");
        QTest::newRow("emoji") << QStringLiteral("ok \U0001F44D\U0001F3FD \U0001F600");
        QTest::newRow("combining marks") << QStringLiteral("e\u0301te\u0301 n\u0303");
        QTest::newRow("all at once")
            << QStringLiteral("\u00A0\t\u2028\U0001F600e\u0301\nend\u00A0");
    }
    void paneTextReachesTheOtherEndUnchanged() {
        QFETCH(QString, text);
        window->edtSecret->setText(QStringLiteral("abcd"));
        window->edtClearText->setText(text);
        window->sEncrypt();
        // The cipher text is ASCII, so toLatin1 compares it byte for byte with the reference,
        // which is the pane text as UTF-8 keyed with "abcd".
        QCOMPARE(window->edtCipherText->Text().toLatin1(),
                 referenceCipherText(text.toUtf8(), "abcd"));

        window->edtClearText->setText(QString());
        window->sDecrypt();
        QCOMPARE(window->edtClearText->Text(), text);
        // realText confirms the decrypted text is content, not a caption.
        QCOMPARE(window->edtClearText->realText(), text);
    }

    void characterCount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("count");
        QTest::newRow("39 characters") << QString(39, QLatin1Char('x')) << "39";
        QTest::newRow("empty") << ""
                               << "0";
        // Five characters, although they take 6 UTF-16 units and 13 UTF-8 bytes.
        QTest::newRow("characters, not bytes") << QStringLiteral("äöü€\U0001F600") << "5";
    }
    void characterCount() {
        QFETCH(QString, text);
        QFETCH(QString, count);
        window->edtClearText->setText(text);
        QCOMPARE(window->edtCharCount->text(), count);
    }

    void typingUpdatesTheCount() {
        window->edtClearText->setText(QStringLiteral("ab"));
        // The cursor goes to the end so the "c" appends, giving "abc" and a count of 3 from typing
        // rather than from setText.
        window->edtClearText->moveCursor(QTextCursor::End);
        window->edtClearText->insertPlainText(QStringLiteral("c"));
        QCOMPARE(window->edtCharCount->text(), QStringLiteral("3"));
    }

    // Rows added by later operations go on top of what was there.
    void rowsGoOnTop() {
        // Each call puts its row on top, newest first.
        window->sUpdateFeedbackList(QStringLiteral("second"));
        window->sUpdateFeedbackList(QStringLiteral("third"));
        QCOMPARE(feedbackMessages(), (QStringList{"third", "second", "earlier"}));
    }
};

ZANDREL_TEST(TextEncryption);
#include "tst_TextEncryption.moc"
