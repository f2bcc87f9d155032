#include "core/TextWrap.h"

#include <QTextBoundaryFinder>

namespace core {

namespace {

// A space that ends the layout's search for a place to break, as it does in Qt's own line
// breaking (no-break spaces do not).
bool breakingSpace(QChar c) {
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

// Whether a run between spaces has more than kLongestWord characters in a row without a
// place to break by the rules of line breaking (which also break after hyphens, between
// ideographs, and so on).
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

bool holdsUnbreakableRun(QStringView text) {
    // Spaces first, which is quick; the rules only for the runs between them that are long.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !breakingSpace(text[i])) continue;
        if (i - start > kLongestWord && runHoldsLongWord(text.sliced(start, i - start)))
            return true;
        start = i + 1;
    }
    return false;
}

QTextOption::WrapMode linearWrapMode(QStringView text) {
    return holdsUnbreakableRun(text) ? QTextOption::WrapAnywhere
                                     : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

}  // namespace core
