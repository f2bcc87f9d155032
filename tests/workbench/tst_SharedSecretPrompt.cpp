/*
 * Tests the wDecrypt prompt singleton and the main window's secret field. It covers the prompt's
 * fixed layout, how Continue follows key presses, and the limits of 16 and 4 counted in code
 * points. It also checks that control and invisible format characters are dropped however text
 * arrives. init sets an 1280×800 main screen before the prompt is created and shown, and cleanup
 * deletes the instance and tears the fixture down. The fixture's fakes record window transitions,
 * quits and messages. Rows for the main window also run sEncrypt and compare the result with a
 * reference cipher.
 */
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "core/Characters.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/workbench/ReferenceCipher.h"
#include "tests/workbench/WorkbenchFixture.h"
#include "workbench/GhostField.h"
#include "workbench/wDecrypt.h"

// The prompt that asks for the shared secret in document mode.
class SharedSecretPrompt : public QObject {
    Q_OBJECT
    WorkbenchFixture f;
    // Borrowed pointer to the singleton; cleanup deletes the object through instance(), not
    // through this member.
    wDecrypt* prompt = nullptr;

private slots:
    // The screen size is set before instance() and show() because centredOnTheMainScreen expects a
    // position worked out from 1280×800.
    void init() {
        f.setUp();
        mCodeBaseGlv::SETpMainScreenWidth(1280);
        mCodeBaseGlv::SETpMainScreenHeight(800);
        prompt = wDecrypt::instance();
        prompt->show();
    }
    // The prompt is deleted before the fixture is torn down, while the main window it works with
    // still exists.
    void cleanup() {
        delete wDecrypt::instance();
        f.tearDown();
    }

    // Minimum equals maximum, so the window cannot be resized. It has no close-button hint, and
    // Continue is the default button but starts disabled.
    void windowAndControls() {
        QCOMPARE(prompt->windowTitle(), QStringLiteral("Zandrel: Decrypt"));
        QCOMPARE(prompt->size(), QSize(444, 184));
        QCOMPARE(prompt->minimumSize(), prompt->maximumSize());
        QVERIFY(!(prompt->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(prompt->pWindowName, QStringLiteral("wIDecrypt"));
        // No background colour of its own.
        QCOMPARE(prompt->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));
        QCOMPARE(prompt->edtSecret->geometry(), QRect(291, 63, 133, 22));
        QCOMPARE(prompt->stt1->geometry(), QRect(208, 64, 77, 20));
        QCOMPARE(prompt->stt1->text(), QStringLiteral("Shared Secret"));
        QCOMPARE(prompt->ImageWell1->geometry(), QRect(20, 14, 145, 150));
        QCOMPARE(prompt->pbContinue->geometry(), QRect(344, 144, 80, 20));
        QCOMPARE(prompt->pbCancel->geometry(), QRect(252, 144, 80, 20));
        QCOMPARE(prompt->pbContinue->text(), QStringLiteral("Continue"));
        QCOMPARE(prompt->pbCancel->text(), QStringLiteral("Cancel"));
        QVERIFY(prompt->pbContinue->isDefault());
        QVERIFY(!prompt->pbCancel->isDefault());
        QVERIFY(!prompt->pbContinue->isEnabled());
        // Password echo keeps the secret from being shown on screen.
        QCOMPARE(prompt->edtSecret->echoMode(), QLineEdit::Password);
    }

    // (1280 − 444) / 2 = 418 and (800 − 184) / 2 = 308.
    void centredOnTheMainScreen() { QCOMPARE(prompt->geometry().topLeft(), QPoint(418, 308)); }

    // Every key press sets Continue by the length of what the field holds after it.
    void continueFollowsTheKeys_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("3 characters") << "abc" << 0 << false;
        QTest::newRow("4 characters") << "abcd" << 0 << true;
        QTest::newRow("16 characters") << "abcdefghijklmnop" << 0 << true;
        // Four keys enable Continue, and the backspace key then brings the text back to 3
        // characters and disables it.
        QTest::newRow("back to 3") << "abcd" << 1 << false;
    }
    void continueFollowsTheKeys() {
        QFETCH(QString, typed);
        QFETCH(int, backspaces);
        QFETCH(bool, enabled);
        QTest::keyClicks(prompt->edtSecret, typed);
        for (int i = 0; i < backspaces; ++i) QTest::keyClick(prompt->edtSecret, Qt::Key_Backspace);
        QCOMPARE(prompt->pbContinue->isEnabled(), enabled);
    }

    // Keys past the sixteenth add nothing. setText("ab") is not a key, so Continue stays enabled
    // from the earlier keys. Only the next key, here an arrow that changes no text, re-evaluates
    // it to disabled.
    void limitAndArrowKeys() {
        QTest::keyClicks(prompt->edtSecret, "abcdefghijklmnopqrst");
        QCOMPARE(prompt->edtSecret->text(), QStringLiteral("abcdefghijklmnop"));
        prompt->edtSecret->setText("ab");  // set without a key: Continue keeps its state
        QVERIFY(prompt->pbContinue->isEnabled());
        QTest::keyClick(prompt->edtSecret, Qt::Key_Left);
        QVERIFY(!prompt->pbContinue->isEnabled());
    }

    // Both secret fields count characters (code points) for the limit of 16 and the minimum
    // of 4; what does not fit is cut from the end of what was put in.
    void secretLimitsCountCharacters_data() {
        // The row helper adds inPrompt first and prefixes the row name with the window. The
        // remaining columns follow in the order paste, input, kept, enough.
        QTest::addColumn<bool>("inPrompt");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("enough");
        const QString emoji = QStringLiteral("\U0001F511");
        // Ten of these pairs are 20 characters and are cut to 16, which is 8 pairs. One pair is 2
        // characters, below the minimum of 4.
        const QString accented = QStringLiteral("e\u0301");  // two characters
        for (const bool inPrompt : {false, true}) {
            const QString window = inPrompt ? "prompt, " : "main window, ";
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(window + name)) << inPrompt;
            };
            row("20 ASCII typed") << false << "abcdefghijklmnopqrst"
                                  << "abcdefghijklmnop" << true;
            row("20 ASCII pasted") << true << "abcdefghijklmnopqrst"
                                   << "abcdefghijklmnop" << true;
            row("10 emoji pasted") << true << emoji.repeated(10) << emoji.repeated(10) << true;
            // Each emoji is one code point but two UTF-16 units, so 20 are cut to 16 characters,
            // which is 32 units. Sixteen emoji plus "x" loses only the x.
            row("20 emoji pasted") << true << emoji.repeated(20) << emoji.repeated(16) << true;
            row("17 characters pasted")
                << true << emoji.repeated(16) + "x" << emoji.repeated(16) << true;
            row("2 emoji are 2 characters")
                << true << emoji.repeated(2) << emoji.repeated(2) << false;
            row("4 emoji") << true << emoji.repeated(4) << emoji.repeated(4) << true;
            row("combining marks pasted")
                << true << accented.repeated(10) << accented.repeated(8) << true;
            row("one accented letter pasted") << true << accented << accented << false;
        }
    }
    void secretLimitsCountCharacters() {
        QFETCH(bool, inPrompt);
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(QString, kept);
        QFETCH(bool, enough);
        // Both fields are QLineEdits, so the same steps run against either one.
        QLineEdit* field = inPrompt ? prompt->edtSecret : f.window->edtSecret;
        field->clear();
        if (paste) {
            QGuiApplication::clipboard()->setText(input);
            field->paste();
        } else {
            QTest::keyClicks(field, input);
        }
        QCOMPARE(field->text(), kept);
        if (inPrompt) {
            // End changes no text but is a key press, and key presses are what re-evaluate
            // Continue; field->paste() is not one.
            QTest::keyClick(field, Qt::Key_End);  // Continue follows the keys
            QCOMPARE(prompt->pbContinue->isEnabled(), enough);
        } else {
            // The main window has no Continue button; fSecretAccepted reports whether its secret
            // meets the minimum.
            QCOMPARE(f.window->fSecretAccepted(), enough);
        }
    }

    // Both secret fields hold what they show: line breaks, other control characters and the
    // invisible format characters that come in with a paste (from a web page, say) are dropped,
    // so the partner who types the shown secret can decrypt. The limit of 16 counts what
    // remains. Format characters that change what is shown stay.
    void pastedInvisibleCharactersAreDropped_data() {
        QTest::addColumn<bool>("inPrompt");
        QTest::addColumn<QString>("pasted");
        // "key" is what the field must hold after the paste.
        QTest::addColumn<QString>("key");
        // A black flag, then tag characters and a cancel tag. Here they follow an emoji and must
        // stay, unlike the tags after a letter below.
        const QString scotland = QStringLiteral(
            "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F");
        for (const bool inPrompt : {false, true}) {
            const QString window = inPrompt ? "prompt, " : "main window, ";
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(window + name)) << inPrompt;
            };
            row("line feed after") << "abcd\n"
                                   << "abcd";
            row("line feed inside") << "ab\ncd"
                                    << "abcd";
            row("tab before") << "\tabcd"
                              << "abcd";
            row("CR LF inside") << "ab\r\ncd"
                                << "abcd";
            // The line feed is dropped before the limit is applied, so the 17 letters that remain
            // are cut to the first 16.
            row("line feed at the limit") << "abcdefghijklmno\npq"
                                          << "abcdefghijklmnop";
            // Line and paragraph separators, NEL, DEL and ESC are all dropped.
            row("separators and other controls")
                << QStringLiteral("a\u2028b\u2029c\u0085d\u007F\u001B") << "abcd";
            row("only line breaks") << "\r\n\r\n"
                                    << "";
            row("zero-width space after") << QStringLiteral("abcd\u200B") << "abcd";
            row("soft hyphen inside") << QStringLiteral("ab\u00ADcd") << "abcd";
            row("direction marks and overrides")
                << QStringLiteral("\u200Eab\u200Fc\u202A\u202Bd\u202C\u202D\u202E") << "abcd";
            row("direction isolates") << QStringLiteral("\u2066a\u2067b\u2068c\u2069d") << "abcd";
            row("word joiner and byte order mark")
                << QStringLiteral("\uFEFFab\u2060cd\uFEFF") << "abcd";
            row("other invisible format characters")
                << QStringLiteral("a\u061Cb\u180Ec\u2061\u2062\u2063\u2064d\U0001D173") << "abcd";
            // Tag characters after a plain letter make no flag and are dropped.
            row("tags after a letter")
                << QStringLiteral("abcd\U000E0001\U000E0067\U000E0062\U000E007F") << "abcd";
            // The four format characters are dropped first, then the 17 remaining letters are cut
            // to 16.
            row("format characters at the limit")
                << QStringLiteral("abcd\u200Befgh\u00ADijkl\u2060mnop\uFEFFq")
                << "abcdefghijklmnop";
            row("only format characters") << QStringLiteral("\u200B\u00AD\u200E\uFEFF") << "";
            // Spaces, no-break spaces, any script and emoji joined into one key as before; the
            // joiners shape what is shown, the tags after an emoji make a flag, and the number
            // sign before Arabic digits shows.
            row("spaces, letters and emoji kept")
                << QStringLiteral("a b\u00A0\u043A\u043B\U0001F469\u200D\U0001F4BB")
                << QStringLiteral("a b\u00A0\u043A\u043B\U0001F469\u200D\U0001F4BB");
            row("non-joiner kept") << QStringLiteral("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647")
                                   << QStringLiteral("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647");
            row("flag of Scotland kept") << "key " + scotland << "key " + scotland;
            row("number sign kept") << QStringLiteral("\u0600\u0661\u0662\u0663")
                                    << QStringLiteral("\u0600\u0661\u0662\u0663");
        }
    }
    void pastedInvisibleCharactersAreDropped() {
        QFETCH(bool, inPrompt);
        QFETCH(QString, pasted);
        QFETCH(QString, key);
        QLineEdit* field = inPrompt ? prompt->edtSecret : f.window->edtSecret;
        field->clear();
        QGuiApplication::clipboard()->setText(pasted);
        // Confirms the clipboard really holds the text, so a mismatch below comes from the field,
        // not the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), pasted);
        // Pasting through the key sequence follows the user's path, so key handling runs and
        // Continue is updated without an extra key.
        QTest::keySequence(field, QKeySequence::Paste);
        QCOMPARE(field->text(), key);

        // Whether the key is long enough is worked out in code points from the expected key, the
        // same count the fields use.
        const bool enough = core::characterCount(key) >= 4;
        if (inPrompt) {
            QCOMPARE(prompt->pbContinue->isEnabled(), enough);
            return;
        }
        // In the main window the filtered key is really used. Encrypting "hello world" must match
        // the reference keyed with the kept text as UTF-8. A short key must leave the cipher pane
        // empty and show a message instead.
        f.window->edtClearText->setText(QStringLiteral("hello world"));
        f.window->edtCipherText->setText(QString());
        f.window->sEncrypt();
        QCOMPARE(f.window->edtCipherText->realText().toLatin1(),
                 enough ? referenceCipherText("hello world", key.toUtf8()) : QByteArray());
        QCOMPARE(f.fakes->messages->shown.isEmpty(), enough);
    }

    // Typing goes on right after what was pasted, wherever the paste went in.
    void typingFollowsAPasteWithLineBreaks() {
        QLineEdit* field = f.window->edtSecret;
        field->setText(QStringLiteral("abcd"));
        field->setCursorPosition(2);
        // Pasted at position 2, "x\r\ny\n" goes in as "xy". The cursor must land after the y, so
        // "Z" gives "ab" + "xy" + "Z" + "cd".
        QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny\n"));
        QTest::keySequence(field, QKeySequence::Paste);
        QTest::keyClicks(field, QStringLiteral("Z"));
        QCOMPARE(field->text(), QStringLiteral("abxyZcd"));
    }

    // Invisible characters are dropped however they come in, not with a paste alone.
    void invisibleCharactersAreDroppedHoweverTheyArrive_data() {
        QTest::addColumn<bool>("inPrompt");
        QTest::addColumn<QString>("way");
        for (const bool inPrompt : {false, true}) {
            for (const char* way : {"typed", "set by code", "dropped"}) {
                const QString window = inPrompt ? "prompt, " : "main window, ";
                QTest::newRow(qPrintable(window + way)) << inPrompt << QString::fromLatin1(way);
            }
        }
    }
    void invisibleCharactersAreDroppedHoweverTheyArrive() {
        QFETCH(bool, inPrompt);
        QFETCH(QString, way);
        QLineEdit* field = inPrompt ? prompt->edtSecret : f.window->edtSecret;
        field->clear();
        // A zero-width space, a soft hyphen, an isolate and a line feed; every route must leave
        // "abcd".
        const QString input = QStringLiteral("ab\u200Bc\u00ADd\u2066\n");
        if (way == QLatin1String("typed")) {
            // What no key gives, an input method hands over.
            QInputMethodEvent commit;
            commit.setCommitString(input);
            QApplication::sendEvent(field, &commit);
        } else if (way == QLatin1String("set by code")) {
            field->setText(input);
        } else {
            QMimeData dragged;
            dragged.setText(input);
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton,
                                  Qt::NoModifier);
            // The drag-enter has to be sent and accepted before the line edit takes the drop.
            QApplication::sendEvent(field, &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(field, &drop);
        }
        QCOMPARE(field->text(), QStringLiteral("abcd"));
    }

    // Escape must neither close nor dismiss the prompt: no transition starts and nothing quits.
    void escapeAndCloseDoNothing() {
        QTest::keyClick(prompt->edtSecret, Qt::Key_Escape);
        // The window manager's close, as a close box or Alt+F4 asks for it, is refused.
        QVERIFY(!prompt->windowHandle()->close());
        QVERIFY(prompt->isVisible());
        QVERIFY(f.fakes->windowEffects->transitions.isEmpty());
        QCOMPARE(f.fakes->desktop->quits, 0);
    }

    // Cancel runs one transition on the prompt, lasting one second, and quits once. The main
    // window's secret keeps "main", so the text typed in the prompt is not carried over. No
    // desktop file is written and no message is shown.
    void cancelFlipsUpAndQuits() {
        f.window->edtSecret->setText("main");
        QTest::keyClicks(prompt->edtSecret, "typed secret");
        QTest::mouseClick(prompt->pbCancel, Qt::LeftButton);
        QCOMPARE(f.fakes->windowEffects->transitions.size(), 1);
        const auto& transition = f.fakes->windowEffects->transitions.first();
        QCOMPARE(transition.window, prompt);
        QCOMPARE(transition.request.type, 9);
        QCOMPARE(transition.request.option, 8);
        QCOMPARE(transition.seconds, 1.0);
        QCOMPARE(f.fakes->desktop->quits, 1);
        QCOMPARE(f.window->edtSecret->text(), QStringLiteral("main"));
        QVERIFY(f.desktopFiles().isEmpty());
        QVERIFY(f.fakes->messages->shown.isEmpty());
    }
};

ZANDREL_TEST(SharedSecretPrompt);
#include "tst_SharedSecretPrompt.moc"
