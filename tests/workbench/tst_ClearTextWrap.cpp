#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "tests/testsupport/TestRegistry.h"
#include "tests/workbench/WorkbenchFixture.h"
#include "workbench/GhostField.h"

namespace {

// Longer than any word, and short enough that the old layout took about a second for it.
const QString kNoSpace = QString(100000, u'x');
const QString kWords = QStringLiteral("word ").repeated(2000);

}  // namespace

// The clear-text pane wraps a pasted line that has no place to break anywhere, so that any
// paste lays out in time linear in its length; words still wrap at their spaces.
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

    void pasteWraps_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("replace");  // the paste replaces all, else goes to the end
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("anywhere");  // else every line ends after a space
        QTest::newRow("a line without a space") << QString() << false << kNoSpace << true;
        QTest::newRow("into the line of words") << kWords << false << kNoSpace << true;
        // No-break spaces join what they stand between.
        QTest::newRow("no-break spaces")
            << QString() << false << QStringLiteral("xxxxxxxxx\u00A0").repeated(10000) << true;
        QTest::newRow("words") << QString() << false << kWords << false;
        QTest::newRow("words over a line without a space") << kNoSpace << true << kWords << false;
    }
    void pasteWraps() {
        QFETCH(QString, before);
        QFETCH(bool, replace);
        QFETCH(QString, pasted);
        QFETCH(bool, anywhere);
        GhostField* pane = f.window->edtClearText;
        pane->clearFocus();
        pane->setText(before);
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(pane, &in);
        QCoreApplication::processEvents();  // laid out and painted, as on a screen
        pane->moveCursor(QTextCursor::End);
        if (replace) pane->selectAll();

        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(pane, QKeySequence::Paste);
        QCOMPARE(pane->realText(), replace ? pasted : before + pasted);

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
            QVERIFY2(block.text().at(start - 1) == u' ', qPrintable(QString::number(start)));
        }
    }
};

ZANDREL_TEST(ClearTextWrap);
#include "tst_ClearTextWrap.moc"
