#include "core/LineReader.h"

#include <QIODevice>
#include <algorithm>
#include <utility>

namespace core {

namespace {
constexpr qint64 kPiece = 1 << 20;
}

bool LineReader::fill() {
    const qint64 piece = std::min(kPiece, left_);
    if (piece <= 0) return false;
    const qsizetype had = pending_.size();
    pending_.resize(had + piece);
    const qint64 got = device_.read(pending_.data() + had, piece);
    pending_.resize(had + std::max<qint64>(got, 0));
    // The end is remembered, or each later line would ask again and make room for a whole
    // piece first. A file gives all that is asked unless it ends; a read that finds nothing (or
    // fails) ends any device.
    const bool ended = got <= 0 || (got < piece && !device_.isSequential());
    left_ = ended ? 0 : left_ - got;
    return got > 0;
}

void LineReader::skipRestOfLine() {
    for (;;) {
        const qsizetype end = pending_.indexOf('\n');
        if (end >= 0) {
            pending_.remove(0, end + 1);
            return;
        }
        pending_.resize(0);
        if (!fill()) return;
    }
}

QByteArray LineReader::next(qsizetype limit, bool* cut) {
    if (cut) *cut = false;
    qsizetype searched = 0;
    qsizetype end = -1;
    while ((end = pending_.indexOf('\n', searched)) < 0 && pending_.size() <= limit) {
        searched = pending_.size();
        if (!fill()) break;
    }
    QByteArray line;
    if (end >= 0 && end <= limit) {
        line = pending_.left(end);
        pending_.remove(0, end + 1);
    } else if (end < 0 && pending_.size() <= limit) {
        line = std::exchange(pending_, QByteArray());
    } else {
        line = pending_.left(limit);
        if (cut) *cut = true;
        skipRestOfLine();
    }
    while (line.endsWith('\r')) line.chop(1);
    return line;
}

}  // namespace core
