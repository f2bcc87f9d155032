#pragma once

#include <QFont>
#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace core {

// The one printing procedure of the program, used by the main window's clear text
// and the help window's help text. An empty text shows the information message "There is
// Nothing to Print ..." and nothing else. Otherwise the print dialog (no page set-up) is shown
// through platform::services().printing; a cancelled dialog ends it silently. The text is laid
// out 492 points wide and drawn in blocks of at most 600 points high at (36, 36), one block to
// a page of the paper chosen in the dialog, which the program never changes. A block holds
// whole lines and draws nothing of the lines before or after it, not even where the page would
// hide it, so the PDF's text holds each line once. A new page is started only between two
// blocks, and after each block other threads and pending events get a turn
// (mCodebaseStd::sYield).
void printText(const QString& text, QWidget* parent);

// The drawing part of printText on a device that is ready, with its page as it is: draws the
// text in the given font. Returns the number of blocks (pages).
int printTextOn(QPagedPaintDevice& device, const QString& text, const QFont& font);

}  // namespace core
