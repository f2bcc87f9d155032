/*
 * Drives a GhostField through QTest slots to check its placeholder behaviour. The field shows a
 * caption in a pale colour while it holds no text of its own, and swaps between caption and real
 * text as focus arrives and leaves. Text can also come in by code, by drag or through the
 * clipboard. Most tests build a Pane, which sets colour, caption and AutoGhost and then calls
 * Event_Open, so each field starts opened. Focus changes are simulated by sending QFocusEvents
 * straight to the widget.
 */
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "tests/testsupport/TestRegistry.h"
#include "workbench/GhostField.h"

namespace {
// opensWithCaptionInPaleColour also checks this caption's length of 39, so changing the wording
// means changing that count too.
const QString kCaption = QStringLiteral("Clear Text Entered / Displayed Here ...");

// sendEvent delivers the event at once, so the field's focus handling has finished when this
// returns. The default tab reason keeps it apart from PopupFocusReason, which the field treats
// differently.
void focus(GhostField& field, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent event(type, reason);
    QApplication::sendEvent(&field, &event);
}

// A field set up the way the main window sets up its panes, then opened.
struct Pane {
    // Colour, caption and AutoGhost are set before the text and before Event_Open.
    // normalColourIsTakenOnlyAtOpen expects the red set here to stay the normal colour after open.
    explicit Pane(const QString& text = QString()) {
        field.setTextColor(QColor(255, 0, 0));
        field.Caption = kCaption;
        field.AutoGhost = true;
        field.setPlainText(text);
        field.Event_Open();
    }
    GhostField field;
};
}  // namespace

// The placeholder field: caption, colours, focus, and text put in by code.
class PlaceholderField : public QObject {
    Q_OBJECT
private slots:
    // A pure red keeps its full red channel while the other channels rise to 204, and pure blue
    // does the same for blue. Black, white and grey all give the same light grey. With AutoGhost
    // off, the base comes back unchanged.
    void ghostColor_data() {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<bool>("autoGhost");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("black") << QColor(0, 0, 0) << true << QColor(204, 204, 204);
        QTest::newRow("white") << QColor(255, 255, 255) << true << QColor(204, 204, 204);
        QTest::newRow("grey") << QColor(60, 60, 60) << true << QColor(204, 204, 204);
        QTest::newRow("red") << QColor(255, 0, 0) << true << QColor(255, 204, 204);
        QTest::newRow("blue") << QColor(0, 0, 255) << true << QColor(204, 204, 255);
        QTest::newRow("no auto ghost") << QColor(0, 0, 0) << false << QColor(0, 0, 0);
    }
    // A fresh, unopened field is enough here because GhostColor takes the base as its argument.
    // Comparing rgb() leaves alpha out of the check.
    void ghostColor() {
        QFETCH(QColor, base);
        QFETCH(bool, autoGhost);
        QFETCH(QColor, expected);
        GhostField field;
        field.AutoGhost = autoGhost;
        QCOMPARE(field.GhostColor(base).rgb(), expected.rgb());
    }

    // Text() shows the caption while realText() stays empty and hasText() is false; these
    // accessors are how callers tell the caption from content.
    void opensWithCaptionInPaleColour() {
        Pane pane;
        QCOMPARE(pane.field.Text(), kCaption);
        QCOMPARE(pane.field.Text().size(), 39);
        QVERIFY(pane.field.captionShown());
        QVERIFY(!pane.field.hasText());
        QCOMPARE(pane.field.realText(), QString());
        QCOMPARE(pane.field.textColor().rgb(), QColor(204, 204, 204).rgb());
    }

    // Entering an empty field removes the caption and emits TextChange at least once. Leaving
    // while still empty restores both the caption and its pale colour.
    void enteringEmptiesAndLeavingEmptyBringsCaptionBack() {
        Pane pane;
        QSignalSpy changes(&pane.field, &GhostField::TextChange);
        focus(pane.field, QEvent::FocusIn);
        QCOMPARE(pane.field.Text(), QString());
        QVERIFY(!changes.isEmpty());
        focus(pane.field, QEvent::FocusOut);
        QCOMPARE(pane.field.Text(), kCaption);
        QCOMPARE(pane.field.textColor().rgb(), QColor(204, 204, 204).rgb());
    }

    // Typed text brings back the normal red. After leaving, Value holds "abc", and entering again
    // must not clear it, because the field is no longer empty.
    void typedTextIsKeptAcrossFocus() {
        Pane pane;
        focus(pane.field, QEvent::FocusIn);
        pane.field.insertPlainText(QStringLiteral("abc"));
        QCOMPARE(pane.field.textColor().rgb(), QColor(255, 0, 0).rgb());
        focus(pane.field, QEvent::FocusOut);
        QCOMPARE(pane.field.Value, QStringLiteral("abc"));
        focus(pane.field, QEvent::FocusIn);
        QCOMPARE(pane.field.Text(), QStringLiteral("abc"));
        QVERIFY(pane.field.hasText());
    }

    // Text given before Event_Open counts as content, so it opens in the normal colour and is not
    // cleared on entry.
    void fieldOpenedWithTextKeepsIt() {
        Pane pane(QStringLiteral("given"));
        QCOMPARE(pane.field.textColor().rgb(), QColor(255, 0, 0).rgb());
        focus(pane.field, QEvent::FocusIn);
        QCOMPARE(pane.field.Text(), QStringLiteral("given"));
    }

    // Text put in by code counts as the field's own and survives the user entering the field.
    void textSetByCodeSurvivesFocus() {
        // The string is only a sample value. setText after open must mark it as real text that
        // focus keeps, and setText with an empty string must return the field to having no text.
        Pane pane;
        pane.field.setText(QStringLiteral("bUquwdpL+KPBiFw="));
        QVERIFY(pane.field.hasText());
        QCOMPARE(pane.field.textColor().rgb(), QColor(255, 0, 0).rgb());
        focus(pane.field, QEvent::FocusIn);
        QCOMPARE(pane.field.Text(), QStringLiteral("bUquwdpL+KPBiFw="));
        pane.field.setText(QString());
        QVERIFY(!pane.field.hasText());
    }

    // The contextual Edit menu over the field is not leaving it.
    void popupFocusChangesAreNotFocusChanges() {
        // A focus-out with PopupFocusReason, as a context menu gives, must not bring the caption
        // back, so Text() stays empty.
        Pane pane;
        focus(pane.field, QEvent::FocusIn);
        focus(pane.field, QEvent::FocusOut, Qt::PopupFocusReason);
        QCOMPARE(pane.field.Text(), QString());
    }

    // Text dragged onto a field that shows its caption replaces the caption, and stays when
    // the user then enters the field.
    void textDroppedOntoTheCaptionReplacesIt_data() {
        // With "before" empty the pane opens on its caption, and the drop must replace that
        // caption. With "abc" the drop lands at the start, giving "droppedabc".
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("caption shown") << QString() << QStringLiteral("dropped");
        QTest::newRow("text shown") << QStringLiteral("abc") << QStringLiteral("droppedabc");
    }
    void textDroppedOntoTheCaptionReplacesIt() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        Pane pane(before);
        QMimeData data;
        data.setText(QStringLiteral("dropped"));
        // Drag events go to viewport(), the scroll-area child where the editor takes mouse and
        // drag input.
        QWidget* target = pane.field.viewport();
        const QPoint at(1, 1);
        // Enter, then move, then drop, in that order. The drop is only delivered to a target that
        // accepted the enter.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCOMPARE(pane.field.Text(), after);
        QCOMPARE(pane.field.realText(), after);
        focus(pane.field, QEvent::FocusIn);
        QCOMPARE(pane.field.Text(), after);
    }

    // What the user copies or cuts from a pane is what it holds: no-break spaces and line
    // separators stay, paragraphs become line feeds.
    void copyAndCutKeepTheCharacters() {
        // No-break spaces, a euro sign, a line separator, a line feed, an emoji outside the BMP
        // and e with a combining acute: each could be altered by a plain-text copy.
        const QString text =
            QStringLiteral("prix\u00a0: 5\u00a0\u20ac\u2028ligne\n\U0001F600 e\u0301");
        Pane pane;
        pane.field.setText(text);
        pane.field.selectAll();
        pane.field.copy();
        // Copy must give back the exact string, so U+2028 stays a line separator and the line feed
        // stays a line feed.
        QCOMPARE(QApplication::clipboard()->text(), text);
        QApplication::clipboard()->clear();
        // Cut puts the same text on the cleared clipboard and leaves Text() empty, not the
        // caption, since no focus-out has been sent.
        pane.field.cut();
        QCOMPARE(QApplication::clipboard()->text(), text);
        QCOMPARE(pane.field.Text(), QString());
    }

    // Blue set after open is ignored: inserting "y" still gives red, the colour held since
    // Event_Open.
    void normalColourIsTakenOnlyAtOpen() {
        Pane pane(QStringLiteral("x"));
        pane.field.setTextColor(QColor(0, 0, 255));
        pane.field.insertPlainText(QStringLiteral("y"));
        QCOMPARE(pane.field.textColor().rgb(), QColor(255, 0, 0).rgb());
    }

    // The LostFocus handler already sees the caption. So the field restores the caption before
    // emitting LostFocus, and handlers see the state after leaving.
    void ownerEventsComeAfterTheFieldsOwnStep() {
        Pane pane;
        QString seenAtLostFocus;
        connect(&pane.field, &GhostField::LostFocus, this,
                [&] { seenAtLostFocus = pane.field.Text(); });
        focus(pane.field, QEvent::FocusIn);
        focus(pane.field, QEvent::FocusOut);
        QCOMPARE(seenAtLostFocus, kCaption);
    }
};

ZANDREL_TEST(PlaceholderField);
#include "tst_PlaceholderField.moc"
