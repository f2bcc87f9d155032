#include "workbench/LinearWrap.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

#include "core/TextWrap.h"

namespace {

using core::kLongestWord;
using core::LongStretch;

template <typename Iterator>
qsizetype countUnbreakable(Iterator first, Iterator last) {
    return std::count_if(first, last, [](const LongStretch& s) { return s.unbreakable; });
}

// The field's long stretches, kept up to date change by change: a change can alter only the
// stretches it touches, so only those, and the text from the change to the nearest breaking
// space on either side, are read again. Every other stretch keeps its verdict and only moves.
class LongStretchWatch : public QObject {
public:
    explicit LongStretchWatch(QPlainTextEdit* field) : QObject(field), field_(field) {
        QTextDocument* document = field->document();
        const QList<LongStretch> all = core::longStretches(document->toRawText());
        stretches_.assign(all.begin(), all.end());
        unbreakable_ = countUnbreakable(stretches_.begin(), stretches_.end());
        field->setWordWrapMode(core::linearWrapMode(unbreakable_ > 0));
        // The document reports a change before its layout lays the change out.
        connect(document, &QTextDocument::contentsChange, this, &LongStretchWatch::change,
                Qt::DirectConnection);
    }

private:
    // Characters [from, from + removed) were replaced by [from, from + added).
    void change(int from, int removed, int added) {
        const qsizetype oldEnd = qsizetype(from) + removed;
        const qsizetype delta = qsizetype(added) - removed;
        // The stretches that reach the change or border on it: a change next to one may join
        // it to more text.
        auto first = std::partition_point(stretches_.begin(), stretches_.end(),
                                          [&](const LongStretch& s) { return s.end < from; });
        auto last = std::partition_point(first, stretches_.end(),
                                         [&](const LongStretch& s) { return s.start <= oldEnd; });
        qsizetype left = from;
        qsizetype right = qsizetype(from) + added;
        if (first != last) {
            left = std::min(left, first->start);
            right = std::max(right, std::prev(last)->end + delta);
        }
        unbreakable_ -= countUnbreakable(first, last);
        for (auto it = last; it != stretches_.end(); ++it) {
            it->start += delta;
            it->end += delta;
        }
        const auto at = stretches_.erase(first, last);

        const qsizetype size = length();
        left = stretchStart(std::clamp<qsizetype>(left, 0, size));
        right = stretchEnd(std::clamp<qsizetype>(right, left, size));
        const QList<LongStretch> found = core::longStretches(text(left, right), left);
        stretches_.insert(at, found.begin(), found.end());
        unbreakable_ += countUnbreakable(found.begin(), found.end());

        const QTextOption::WrapMode mode = core::linearWrapMode(unbreakable_ > 0);
        if (field_->wordWrapMode() != mode) field_->setWordWrapMode(mode);
    }

    // The characters of the text, without the paragraph break that closes the document.
    qsizetype length() const { return field_->document()->characterCount() - 1; }

    QString text(qsizetype from, qsizetype to) const {
        QTextCursor cursor(field_->document());
        cursor.setPosition(int(from));
        cursor.setPosition(int(to), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    }

    // Where the stretch holding position at begins: after the breaking space before it. A
    // stretch that is not long ends within kLongestWord characters, so one piece is read as
    // a rule.
    qsizetype stretchStart(qsizetype at) const {
        while (at > 0) {
            const qsizetype from = std::max<qsizetype>(0, at - kLongestWord - 1);
            const QString piece = text(from, at);
            const auto space = std::find_if(piece.rbegin(), piece.rend(), core::isBreakingSpace);
            if (space != piece.rend()) return from + (piece.rend() - space);
            at = from;
        }
        return 0;
    }

    // Where the stretch holding position at ends: at the breaking space after it.
    qsizetype stretchEnd(qsizetype at) const {
        const qsizetype size = length();
        while (at < size) {
            const qsizetype to = std::min(size, at + kLongestWord + 1);
            const QString piece = text(at, to);
            const auto space = std::find_if(piece.begin(), piece.end(), core::isBreakingSpace);
            if (space != piece.end()) return at + (space - piece.begin());
            at = to;
        }
        return size;
    }

    QPlainTextEdit* field_;
    std::vector<LongStretch> stretches_;  // in order; they never overlap
    qsizetype unbreakable_ = 0;           // how many of them hold an unbreakable run
};

}  // namespace

void keepWrapLinear(QPlainTextEdit* field) {
    new LongStretchWatch(field);
}
