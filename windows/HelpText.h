#pragma once

#include <QPlainTextEdit>

// The help window's text: a read-only plain text in the help's own colours. The colours are
// the palette of this class, given to the application once, so every help window shares one
// palette. A palette set on each new window would be a new palette each time, and the style
// keeps pictures of the scroll bars per palette: every opening would add to that cache.
class HelpText : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HelpText(QWidget* parent = nullptr);
};
