#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextDocumentLayout>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "core/TextWrap.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/workbench/WorkbenchFixture.h"
#include "workbench/GhostField.h"
#include "workbench/LinearWrap.h"

namespace {

// Runs just over and just under the longest word; words are made of other letters, so a line
// that starts within a word shows as a split word.
const QString kNoSpace = QString(1500, u'x');
const QString kHalf = QString(750, u'x');
const QString kBound = QString(1000, u'x');
const QString kWords = QStringLiteral("word ").repeated(240);

// What the user does to the pane after the cursor is placed and the selection made.
enum Input { Paste, Type, Backspace, PasteThenUndo, TypeThenUndo, SetText };

}  // namespace

// The clear-text pane wraps anywhere exactly while it holds a line with no place to break for
// longer than any word, so that it lays out in time linear in its length whatever is pasted or
// typed; words otherwise wrap at their spaces.
class ClearTextWrap : public QObject {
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

    void changeWraps_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("at");        // the cursor; -1 at the end
        QTest::addColumn<int>("selected");  // characters selected from the cursor on; -1 all
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("text");   // pasted, typed or set
        QTest::addColumn<QString>("after");  // the pane's text then
        QTest::addColumn<bool>("anywhere");  // else lines start within words only in x runs
        const int end = -1;
        QTest::newRow("a line without a space")
            << QString() << end << 0 << int(Paste) << kNoSpace << kNoSpace << true;
        QTest::newRow("pasted after the words")
            << kWords << end << 0 << int(Paste) << kNoSpace << kWords + kNoSpace << true;
        QTest::newRow("words then a line without a space, in one paste")
            << QString() << end << 0 << int(Paste) << kWords + kNoSpace << kWords + kNoSpace
            << true;
        // No-break spaces join what they stand between.
        const QString joined = QStringLiteral("xxxxxxxxx\u00A0").repeated(150);
        QTest::newRow("no-break spaces")
            << QString() << end << 0 << int(Paste) << joined << joined << true;
        QTest::newRow("words") << QString() << end << 0 << int(Paste) << kWords << kWords << false;
        QTest::newRow("words pasted over a line without a space")
            << kNoSpace << 0 << -1 << int(Paste) << kWords << kWords << false;
        QTest::newRow("a line typed on past the longest word")
            << kWords + kBound << end << 0 << int(Type) << QStringLiteral("x")
            << kWords + kBound + u'x' << true;
        // The bound itself, one character either side: a run as long as the longest word, and
        // one past it, alone between spaces and within a longer stretch that a hyphen breaks.
        QTest::newRow("a run exactly the longest word")
            << kWords << end << 0 << int(Paste) << kBound << kWords + kBound << false;
        QTest::newRow("a run one past the longest word")
            << kWords << end << 0 << int(Paste) << kBound + u'x' << kWords + kBound + u'x' << true;
        const QString hyphened = QString(999, u'x') + u'-' + kHalf;
        QTest::newRow("a run up to a hyphen exactly the longest word")
            << kWords << end << 0 << int(Paste) << hyphened << kWords + hyphened << false;
        QTest::newRow("a run up to a hyphen one past the longest word")
            << kWords << end << 0 << int(Paste) << u'x' + hyphened << kWords + u'x' + hyphened
            << true;
        QTest::newRow("a space typed into the line")
            << kWords + kNoSpace << int(kWords.size() + kHalf.size()) << 0 << int(Type)
            << QStringLiteral(" ") << kWords + kHalf + u' ' + kHalf << false;
        QTest::newRow("a space typed near the line's start")
            << kWords + kNoSpace << int(kWords.size() + 300) << 0 << int(Type)
            << QStringLiteral(" ") << kWords + QString(300, u'x') + u' ' + QString(1200, u'x')
            << true;
        QTest::newRow("a typed space undone")
            << kWords + kNoSpace << int(kWords.size() + kHalf.size()) << 0 << int(TypeThenUndo)
            << QStringLiteral(" ") << kWords + kNoSpace << true;
        QTest::newRow("a paste undone")
            << kWords << end << 0 << int(PasteThenUndo) << kNoSpace << kWords << false;
        QTest::newRow("the space between two halves deleted")
            << kWords + kHalf + u' ' + kHalf << int(kWords.size() + kHalf.size() + 1) << 0
            << int(Backspace) << QString() << kWords + kNoSpace << true;
        QTest::newRow("the line deleted")
            << kWords + kNoSpace << int(kWords.size()) << int(kNoSpace.size()) << int(Backspace)
            << QString() << kWords << false;
        QTest::newRow("part of the line deleted")
            << kWords + kNoSpace << int(kWords.size() + 100) << 600 << int(Backspace) << QString()
            << kWords + QString(900, u'x') << false;
        QTest::newRow("the line put in by the program")
            << kWords << end << 0 << int(SetText) << kWords + kNoSpace << kWords + kNoSpace << true;
        QTest::newRow("words put in by the program over the line")
            << kWords + kNoSpace << end << 0 << int(SetText) << kWords << kWords << false;
    }
    void changeWraps() {
        QFETCH(QString, before);
        QFETCH(int, at);
        QFETCH(int, selected);
        QFETCH(int, input);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(bool, anywhere);
        GhostField* pane = f.window->edtClearText;
        pane->clearFocus();
        pane->setText(before);
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(pane, &in);
        QCoreApplication::processEvents();  // laid out and painted, as on a screen
        QTextCursor cursor = pane->textCursor();
        cursor.setPosition(at < 0 ? int(before.size()) : at);
        if (selected < 0) cursor.select(QTextCursor::Document);
        if (selected > 0) cursor.setPosition(at + selected, QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);

        switch (Input(input)) {
            case Paste:
            case PasteThenUndo:
                QGuiApplication::clipboard()->setText(text);
                QTest::keySequence(pane, QKeySequence::Paste);
                break;
            case Type:
            case TypeThenUndo:
                QTest::keyClicks(pane, text);
                break;
            case Backspace:
                QTest::keyClick(pane, Qt::Key_Backspace);
                break;
            case SetText:
                pane->setText(text);
                break;
        }
        if (input == PasteThenUndo || input == TypeThenUndo)
            QTest::keySequence(pane, QKeySequence::Undo);
        QCOMPARE(pane->realText(), after);

        QTextBlock block = pane->document()->firstBlock();
        qobject_cast<QPlainTextDocumentLayout*>(pane->document()->documentLayout())
            ->ensureBlockLayout(block);
        const QTextLayout* layout = block.layout();
        QVERIFY(layout->lineCount() > 1);
        if (anywhere) {
            // Laid out as one wrapped anywhere, which takes time linear in its length; at word
            // boundaries it took time growing with the square of the line's length.
            QCOMPARE(layout->textOption().wrapMode(), QTextOption::WrapAnywhere);
            return;
        }
        for (int i = 1; i < layout->lineCount(); ++i) {
            const int start = layout->lineAt(i).textStart();
            const bool inRun = block.text().at(start - 1) == u'x' && block.text().at(start) == u'x';
            const bool afterBreak =
                block.text().at(start - 1) == u' ' || block.text().at(start - 1) == u'-';
            QVERIFY2(afterBreak || inRun, qPrintable(block.text().mid(start - 10, 20)));
        }
    }

    // The pane reads only the text around each change; whatever the changes, its choice stays
    // the one that reading the whole text gives. Edits at random places, of random lengths,
    // with spaces, no-break spaces, hyphens and line breaks, undone now and then.
    void everyEditKeepsTheChoiceForTheWholeText() {
        QPlainTextEdit pane;
        keepWrapLinear(&pane);
        QRandomGenerator random(7);
        const QString letters = QStringLiteral("xxxxxxxxxxxxxxxxxxxx \n-\u00A0");
        for (int edit = 0; edit < 1500; ++edit) {
            const int size = pane.document()->characterCount() - 1;
            const int a = random.bounded(size + 1);
            const int b = random.bounded(3) == 0 ? a : random.bounded(size + 1);
            QTextCursor cursor(pane.document());
            cursor.setPosition(std::min(a, b));
            cursor.setPosition(std::max(a, b), QTextCursor::KeepAnchor);
            if (size > 2500 && random.bounded(3) == 0) {
                cursor.removeSelectedText();
            } else if (random.bounded(10) == 0) {
                pane.undo();
            } else {
                const bool run = random.bounded(2);
                QString text(random.bounded(2) ? random.bounded(3) : random.bounded(1200), u'x');
                for (QChar& c : text)
                    if (!run) c = letters.at(random.bounded(letters.size()));
                cursor.insertText(text);
            }
            QCOMPARE(pane.wordWrapMode(), core::linearWrapMode(pane.document()->toRawText()));
        }
    }
};

ZANDREL_TEST(ClearTextWrap);
#include "tst_ClearTextWrap.moc"
