#pragma once

#include <QStringView>
#include <QTextOption>

// Qt wraps a line at word boundaries, and within a word only where the word alone is wider
// than the line; to learn that, it reads on to the word's end for every line it lays out, so a
// word of n characters takes time growing with n squared (a line of 1 MiB without a space
// held the window for minutes). Wrapping anywhere lays any text out in time linear in its
// length.
namespace core {

// The longest run of characters without a place to break that still counts as a word. Longer
// ones are data (Base64, hexadecimal, a pasted blob); a text of words this long lays out at
// about the speed of one wrapped anywhere.
constexpr qsizetype kLongestWord = 1000;

// Whether the text holds a run of more than kLongestWord characters that a line may not be
// broken in.
bool holdsUnbreakableRun(QStringView text);

// How to wrap the text so that it lays out in time linear in its length: at word boundaries
// (a word wider than the line anywhere), unless it holds an unbreakable run; then anywhere.
QTextOption::WrapMode linearWrapMode(QStringView text);

}  // namespace core
