#include "workbench/GhostField.h"

#include <QDropEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "workbench/LongLineLayout.h"

namespace {
// The mouse-down being handled, for IsContextualClick.
bool contextualClick = false;
}  // namespace

GhostField::GhostField(QWidget* parent) : QPlainTextEdit(parent) {
    keepLongLineLayouts(document());
    connect(this, &QPlainTextEdit::textChanged, this, &GhostField::Event_TextChange);
}

QColor GhostField::GhostColor(const QColor& c) const {
    if (!AutoGhost) return c;
    const QColor hsv = c.toHsv();
    if (hsv.hsvSaturationF() > 0)
        return QColor::fromHsvF(hsv.hsvHueF(), 0.2f, hsv.valueF()).toRgb();
    return QColor::fromHsvF(hsv.hsvHueF(), hsv.hsvSaturationF(), 0.8f).toRgb();
}

namespace {
// The characters as they stand, with only paragraph breaks read as line feeds.
QString withLineFeeds(QString raw) {
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}
}  // namespace

QString GhostField::Text() const {
    return withLineFeeds(document()->toRawText());
}

// Copy, Cut and dragging out hand on the same characters the program reads, not Qt's plain
// text, which would turn no-break spaces into spaces.
QMimeData* GhostField::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(withLineFeeds(textCursor().selection().toRawText()));
    return data;
}

void GhostField::setText(const QString& text) {
    Value = text;
    setPlainText(text);
    // An emptied field without the focus shows its caption again, as after leaving it.
    if (text.isEmpty() && !hasFocus()) showCaptionOrText();
}

QColor GhostField::textColor() const {
    return palette().color(QPalette::Text);
}

void GhostField::setTextColor(const QColor& color) {
    // Called on every text change; a palette set anew each time can keep memory in the text
    // layout on some Qt builds, so only a real change sets one.
    if (textColor() == color) return;
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void GhostField::Event_Open() {
    opened_ = true;
    NormalColor = textColor();
    Value = Text();
    showCaptionOrText();
    emit Open();
}

void GhostField::showCaptionOrText() {
    if (Value.isEmpty()) {
        {
            QScopedValueRollback<bool> putting(puttingCaption_, true);
            captionShown_ = true;
            setPlainText(Caption);
        }
        setTextColor(GhostColor(GhostHue));
    } else {
        setTextColor(NormalColor);
    }
}

void GhostField::Event_GotFocus() {
    if (Value.isEmpty()) setPlainText(QString());
    emit GotFocus();
}

void GhostField::Event_LostFocus() {
    Value = captionShown_ ? QString() : Text();
    showCaptionOrText();
    emit LostFocus();
}

void GhostField::Event_TextChange() {
    if (!puttingCaption_) captionShown_ = false;
    // Before Open the owner is still setting the field up, its text colour included.
    if (opened_) setTextColor(NormalColor);
    emit TextChange();
}

void GhostField::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    // A popup menu over the field (its contextual Edit menu) does not count as leaving it.
    if (event->reason() != Qt::PopupFocusReason) Event_GotFocus();
}

void GhostField::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) Event_LostFocus();
}

bool GhostField::IsContextualClick() {
    return contextualClick;
}

void GhostField::mousePressEvent(QMouseEvent* event) {
    QScopedValueRollback<bool> contextual(contextualClick, event->button() == Qt::RightButton);
    if (MouseDown && MouseDown(event->position().toPoint().x(), event->position().toPoint().y())) {
        event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

// Text dropped onto the field replaces a shown caption rather than joining it, and, dropped
// without the focus, counts as the field's own text, like text put in by code.
void GhostField::dropEvent(QDropEvent* event) {
    if (captionShown_ && canInsertFromMimeData(event->mimeData())) setPlainText(QString());
    QPlainTextEdit::dropEvent(event);
    if (hasFocus()) return;
    Value = realText();
    if (Value.isEmpty() && !captionShown_) showCaptionOrText();
}
