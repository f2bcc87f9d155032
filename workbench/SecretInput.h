#pragma once

class QLineEdit;

// Holds a shared-secret field to what it shows, at most `characters` characters:
// - Characters that show nothing are dropped wherever they come in (typed, pasted, dropped or
//   set by code): control characters (line breaks, tabs and the like), line and paragraph
//   separators, and the invisible format characters a web page carries (zero-width space, soft
//   hyphen, direction marks and overrides, word joiner, byte order mark ...). The partner who
//   types what is shown would key something else.
// - Format characters that change what is shown stay: the zero-width joiner and non-joiner
//   (emoji sequences, scripts that join their letters), the signs that stand before a number
//   in Arabic and other scripts, and the tags that follow an emoji (the flags of England,
//   Scotland and Wales). Spaces, letters in any script and emoji stay as they are.
// - The limit counts what remains, in code points: QLineEdit::setMaxLength counts UTF-16 units,
//   so ten pasted emoji would keep only eight. Like setMaxLength, input that does not fit is cut
//   where it was put in.
void setSecretInput(QLineEdit* field, int characters);
