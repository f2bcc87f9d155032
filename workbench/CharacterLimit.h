#pragma once

class QLineEdit;

// Holds a one-line field to at most `characters` characters, counted as code points:
// QLineEdit::setMaxLength counts UTF-16 units, so ten pasted emoji would keep only eight.
// Like setMaxLength, input that does not fit is cut where it was put in.
void setCharacterLimit(QLineEdit* field, int characters);
