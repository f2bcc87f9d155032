#include "workbench/LinearWrap.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "core/TextWrap.h"

namespace {

// The changed text with kLongestWord characters on either side: a long run that the change
// made or joined reaches into it with more than kLongestWord characters.
QString aroundChange(QTextDocument* document, int from, int added) {
    const int margin = int(core::kLongestWord) + 1;
    const int last = document->characterCount() - 1;  // before the closing paragraph break
    QTextCursor cursor(document);
    cursor.setPosition(std::clamp(from - margin, 0, last));
    cursor.setPosition(std::clamp(from + added + margin, 0, last), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

}  // namespace

void keepWrapLinear(QPlainTextEdit* field) {
    QTextDocument* document = field->document();
    field->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The document reports a change before its layout lays the change out.
    QObject::connect(
        document, &QTextDocument::contentsChange, field,
        [field, document](int from, int removed, int added) {
            if (field->wordWrapMode() != QTextOption::WrapAnywhere) {
                if (core::holdsUnbreakableRun(aroundChange(document, from, added)))
                    field->setWordWrapMode(QTextOption::WrapAnywhere);
            } else if (removed > 0) {
                // Only a removal can take the last long run away.
                field->setWordWrapMode(core::linearWrapMode(document->toRawText()));
            }
        },
        Qt::DirectConnection);
}
