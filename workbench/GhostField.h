#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QString>
#include <functional>

// A multi-line text field that shows a pale caption while it is empty and does not have the
// focus. The caption is put into the field as its text, so Text() reads the caption while it
// shows; owners that need to know whether the user (or code) put text in ask hasText() or
// realText() instead.
class GhostField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit GhostField(QWidget* parent = nullptr);

    // The field's text as it was last taken (at Open, at LostFocus, or when code set it).
    QString Value;
    QString Caption;
    QColor GhostHue = QColor(0, 0, 0);
    bool AutoGhost = false;

    // The placeholder colour for a base colour: the colour itself unless AutoGhost; else the
    // same hue at saturation 0.2, and every grey becomes (204, 204, 204).
    QColor GhostColor(const QColor& c) const;

    // The field's text, the caption while it shows: the characters it holds, with only its
    // paragraph breaks read as line feeds (toPlainText() would also turn no-break spaces into
    // spaces and line separators into line feeds).
    QString Text() const;
    // Puts text in as the program's own: it counts as real text and survives the next focus.
    void setText(const QString& text);
    // True while the caption stands in for an empty field.
    bool captionShown() const { return captionShown_; }
    // Whether the field holds text of its own, and that text ("" while the caption shows).
    bool hasText() const { return !captionShown_ && !Text().isEmpty(); }
    QString realText() const { return captionShown_ ? QString() : Text(); }

    QColor textColor() const;
    void setTextColor(const QColor& color);

    // The field's Open event: takes the normal colour and shows the caption when empty.
    // The owner calls it once, after setting Caption, GhostHue, AutoGhost and the text colour.
    void Event_Open();

    // The owner's MouseDown handler (x, y in the field); true consumes the click.
    std::function<bool(int, int)> MouseDown;
    // Whether the mouse-down being handled is a contextual click: the right button (Ctrl+click
    // stays an ordinary click, as on other Linux programs).
    static bool IsContextualClick();

signals:
    void Open();
    void GotFocus();
    void LostFocus();
    void TextChange();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void Event_GotFocus();
    void Event_LostFocus();
    void Event_TextChange();
    // Open and LostFocus share this step: caption in when Value is empty, else normal colour.
    void showCaptionOrText();

    QColor NormalColor = QColor(0, 0, 0);
    bool opened_ = false;
    bool captionShown_ = false;
    bool puttingCaption_ = false;
};
