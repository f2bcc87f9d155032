/*
 * Runs each of the two panes through a table of edits and checks, after each one, which paragraphs
 * have layout caching turned on. keptThroughEdits_data writes every row twice, once per pane, and
 * keptThroughEdits carries out one row. It sets the starting text, lets events run so the shown
 * window lays the pane out, places the caret and applies the edit. It then lets events run again,
 * checks the pane's text and walks every paragraph against the length rule. Setup and teardown
 * surround each row, and the clipboard is emptied so a pasted row leaves nothing behind.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "tests/testsupport/TestRegistry.h"
#include "tests/workbench/WorkbenchFixture.h"
#include "workbench/GhostField.h"
#include "workbench/LongLineLayout.h"

namespace {

// kLong is one character over the limit, so it is the shortest paragraph that keeps a layout;
// kShort is exactly the limit and keeps none, which pins the strict comparison in the final check.
const QString kLong = QString(kKeptLayoutLength + 1, u'x');
const QString kShort = QString(kKeptLayoutLength, u'x');

// Edits travel through the table as int and are cast back to Edit in the switch.
enum Edit { SetText, Paste, TypeAtEnd, Enter, JoinLines, DeleteThenUndo, ShortenLine };

}  // namespace

// Each pane keeps the layout of a paragraph too long to lay out again for every caret blink and
// repaint, through every edit that makes, joins, splits or shortens one; shorter paragraphs keep
// none. Without it, a long line kept the window busy for as long as the caret blinked at its end.
class LongLineLayout : public QObject {
    Q_OBJECT
    WorkbenchFixture f;

private slots:
    void init() {
        f.setUp();
        f.window->show();
    }
    void cleanup() {
        QGuiApplication::clipboard()->clear();
        f.tearDown();
    }

    void keptThroughEdits_data() {
        QTest::addColumn<bool>("clearTextPane");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("at");  // the cursor
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("after");  // the pane's text then
        // Three paragraphs, of which only the middle one is long enough to keep a layout.
        const QString pasted = QStringLiteral("ab\n") + kLong + QStringLiteral("\ncd");
        // One paragraph of twice kLong; pressing Enter at kLong.size() leaves two paragraphs that
        // each still keep one.
        const QString halves = kLong + kLong;
        for (const bool clear : {false, true}) {
            const char* pane = clear ? "clear text: " : "cipher text: ";
            // Prefixing the pane keeps row names unique across both passes, and returning the row
            // lets the remaining columns be streamed onto it.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QLatin1String(pane) + QLatin1String(name)))
                       << clear;
            };
            row("a line put in by the program") << QString() << 0 << int(SetText) << kLong;
            row("a line of just the length put in, which keeps none")
                << QString() << 0 << int(SetText) << kShort;
            row("lines pasted") << QString() << 0 << int(Paste) << pasted;
            row("a line typed on to the length")
                << kShort << int(kShort.size()) << int(TypeAtEnd) << kShort + u'x';
            row("a line split in two long ones")
                << halves << int(kLong.size()) << int(Enter) << kLong + u'\n' + kLong;
            // Delete at the end of the first paragraph removes the break, so two unkept paragraphs
            // of kShort become one of 2 × kShort that must keep.
            row("two short lines joined into a long one")
                << kShort + u'\n' + kShort << int(kShort.size()) << int(JoinLines)
                << kShort + kShort;
            row("a deleted line break restored by undo")
                << kLong + u'\n' + kLong << int(kLong.size()) << int(DeleteThenUndo)
                << kLong + u'\n' + kLong;
            // The caret at 10 is extended to the end and the selection deleted, leaving the first
            // 10 characters, which keep none.
            row("a long line cut short") << kLong << 10 << int(ShortenLine) << kLong.left(10);
        }
    }
    void keptThroughEdits() {
        QFETCH(bool, clearTextPane);
        QFETCH(QString, before);
        QFETCH(int, at);
        QFETCH(int, edit);
        QFETCH(QString, after);
        GhostField* pane = clearTextPane ? f.window->edtClearText : f.window->edtCipherText;
        pane->setText(before);
        pane->setFocus();
        // Both panes start from this laid-out state, so the edit must move the paragraph between
        // kept and unkept rather than just setting it the first time.
        QCoreApplication::processEvents();  // laid out and painted, as on a screen
        QTextCursor cursor = pane->textCursor();
        cursor.setPosition(at);
        pane->setTextCursor(cursor);

        switch (Edit(edit)) {
            case SetText:
                pane->setText(after);
                break;
            case Paste:
                QGuiApplication::clipboard()->setText(after);
                QTest::keySequence(pane, QKeySequence::Paste);
                break;
            case TypeAtEnd:
                QTest::keyClick(pane, Qt::Key_X);
                break;
            case Enter:
                QTest::keyClick(pane, Qt::Key_Return);
                break;
            case JoinLines:
                QTest::keyClick(pane, Qt::Key_Delete);
                break;
            case DeleteThenUndo:
                QTest::keyClick(pane, Qt::Key_Delete);
                QTest::keySequence(pane, QKeySequence::Undo);
                break;
            case ShortenLine:
                cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                pane->setTextCursor(cursor);
                QTest::keyClick(pane, Qt::Key_Delete);
                break;
        }
        QCoreApplication::processEvents();
        // The text is read with realText, and the per-paragraph check below runs only once that
        // text matches.
        QCOMPARE(pane->realText(), after);

        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            const bool kept = block.layout()->cacheEnabled();
            // length() counts the paragraph separator, so one is taken off: a kLong paragraph
            // gives kKeptLayoutLength + 1, which is over the limit and must keep.
            QVERIFY2(kept == (block.length() - 1 > kKeptLayoutLength),
                     qPrintable(QStringLiteral("paragraph %1 of %2 characters keeps %3")
                                    .arg(block.blockNumber())
                                    .arg(block.length() - 1)
                                    .arg(kept ? "its layout" : "none")));
        }
    }
};

ZANDREL_TEST(LongLineLayout);
#include "tst_LongLineLayout.moc"
