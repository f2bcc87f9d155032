#pragma once

class QTextDocument;

// Qt throws away what it worked out about a paragraph (its script runs, glyphs and places to
// break) once it has laid the paragraph out, and works it out again, for the whole paragraph,
// for each caret blink and repaint that asks where a position in it stands: a long line without
// a break kept the window busy for as long as the caret blinked at its end, and a typed
// character cost many layouts of its line. The document's long paragraphs keep it instead,
// through every edit, undo and relayout; short ones are cheap to work out again and keep
// nothing.
void keepLongLineLayouts(QTextDocument* document);

// The length in characters past which a paragraph keeps its layout: working one this long out
// again for a blink takes about a millisecond. A kept layout holds some 25 bytes a character,
// which laying the paragraph out takes at its peak anyway.
constexpr int kKeptLayoutLength = 4096;
