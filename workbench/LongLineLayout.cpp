#include "workbench/LongLineLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Decides for each paragraph that the change reaches whether it keeps its layout. A paragraph
// is made, joined, split or changed in length only by a change, and the document reports each
// change before its layout lays the change out, so every paragraph is decided before it is laid
// out; a relayout keeps the paragraph's layout object, and with it the decision.
void keepLayouts(QTextDocument* document, int from, int added) {
    for (QTextBlock block = document->findBlock(from);
         block.isValid() && block.position() <= from + added; block = block.next()) {
        const bool keep = block.length() - 1 > kKeptLayoutLength;  // less the paragraph break
        if (keep != block.layout()->cacheEnabled()) block.layout()->setCacheEnabled(keep);
    }
}

}  // namespace

void keepLongLineLayouts(QTextDocument* document) {
    keepLayouts(document, 0, document->characterCount());
    QObject::connect(
        document, &QTextDocument::contentsChange, document,
        [document](int from, int, int added) { keepLayouts(document, from, added); },
        Qt::DirectConnection);
}
