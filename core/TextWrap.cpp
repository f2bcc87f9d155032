#include "core/TextWrap.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace core {

namespace {

// Whether a stretch between spaces has more than kLongestWord characters in a row without a
// place to break.
bool runHoldsLongWord(QStringView run) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, run);
    qsizetype last = 0;
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        if (at - last > kLongestWord) return true;
        last = at;
    }
    return false;
}

}  // namespace

bool isBreakingSpace(QChar c) {
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

QList<LongStretch> longStretches(QStringView text, qsizetype offset) {
    // Spaces first, which is quick; the rules only for the stretches between them that are long.
    QList<LongStretch> found;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isBreakingSpace(text[i])) continue;
        if (i - start > kLongestWord)
            found.append(
                {offset + start, offset + i, runHoldsLongWord(text.sliced(start, i - start))});
        start = i + 1;
    }
    return found;
}

bool holdsUnbreakableRun(QStringView text) {
    const QList<LongStretch> stretches = longStretches(text);
    return std::any_of(stretches.begin(), stretches.end(),
                       [](const LongStretch& s) { return s.unbreakable; });
}

QTextOption::WrapMode linearWrapMode(bool unbreakableRun) {
    return unbreakableRun ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

QTextOption::WrapMode linearWrapMode(QStringView text) {
    return linearWrapMode(holdsUnbreakableRun(text));
}

}  // namespace core
