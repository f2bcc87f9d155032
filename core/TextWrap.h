#pragma once

#include <QList>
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

// A space that a line may break at (no-break spaces join what they stand between). Paragraph
// breaks count as such spaces.
bool isBreakingSpace(QChar c);

// A stretch of text between breaking spaces (or the text's ends) of more than kLongestWord
// characters, [start, end), and whether it holds a run of more than kLongestWord characters
// that a line may not be broken in by the rules of line breaking (which also break after
// hyphens, between ideographs, and so on). Only such stretches can hold one.
struct LongStretch {
    qsizetype start = 0;
    qsizetype end = 0;
    bool unbreakable = false;
};

// The long stretches of the text, in order; positions count from offset.
QList<LongStretch> longStretches(QStringView text, qsizetype offset = 0);

// Whether the text holds a run of more than kLongestWord characters that a line may not be
// broken in.
bool holdsUnbreakableRun(QStringView text);

// How to wrap text that does or does not hold an unbreakable run, so that it lays out in time
// linear in its length: at word boundaries (a word wider than the line anywhere), else anywhere.
QTextOption::WrapMode linearWrapMode(bool unbreakableRun);
QTextOption::WrapMode linearWrapMode(QStringView text);

}  // namespace core
