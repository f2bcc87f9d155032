#pragma once

class QPlainTextEdit;

// Keeps the field's layout linear in the length of its text, whatever is typed, pasted, dropped,
// deleted, undone or put in by code: its lines wrap at word boundaries while the text holds only
// words, and anywhere exactly while it holds a run too long to be a word (see core/TextWrap.h).
// The choice is made as each change arrives, before the field lays the changed text out, and
// reads only the text around the change.
void keepWrapLinear(QPlainTextEdit* field);
