#pragma once

class QLineEdit;

// Holds a shared-secret field to what it shows, at most `characters` characters:
// - Control characters (line breaks, tabs and the like) and line and paragraph separators are
//   dropped wherever they come in (typed, pasted, dropped or set by code): the field would show
//   them as nothing or as a space, and the partner who types what is shown would key something
//   else. Spaces, letters in any script and emoji stay as they are.
// - The limit counts what remains, in code points: QLineEdit::setMaxLength counts UTF-16 units,
//   so ten pasted emoji would keep only eight. Like setMaxLength, input that does not fit is cut
//   where it was put in.
void setSecretInput(QLineEdit* field, int characters);
