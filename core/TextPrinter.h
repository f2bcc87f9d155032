#pragma once

#include <QString>

class QWidget;

namespace core {

// The one printing procedure of the program: the print dialog, then the text on fixed pages
// of 540 x 648 points, 492 wide, in blocks of height 600 drawn at (36, 36).
void printText(const QString& text, QWidget* parent);

}  // namespace core
