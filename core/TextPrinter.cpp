#include "core/TextPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "core/CodebaseStd.h"
#include "core/TextWrap.h"
#include "platform/Services.h"

namespace core {

namespace {

// The block on every page, in points, whatever paper the user chose: 492 x 600 at (36, 36),
// the frame of a page taken as 540 x 648.
constexpr double kMargin = 36;
constexpr double kTextWidth = 540 - 48;    // 492
constexpr double kBlockHeight = 648 - 48;  // 600

// Every line of the laid-out document: where it is drawn from and where its top lies, in
// document units; and the bottom of the last one.
struct Line {
    const QTextLayout* layout;
    int index;
    double top;
};
struct Lines {
    QList<Line> all;
    double end = 0;
    qsizetype size() const { return all.size(); }
    double top(qsizetype i) const { return all.at(i).top; }
};

Lines linesOf(QTextDocument& document) {
    Lines lines;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout* text = block.layout();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            lines.all << Line{text, i, box.top() + line.y()};
            lines.end = qMax(lines.end, box.top() + line.y() + line.height());
        }
    }
    return lines;
}

// Draws lines [from, to) with the top of the first at `origin`. Line by line, because the
// document's own drawing also draws the lines that touch the edges of its clip: hidden by the
// clip on paper, they would still stand in the page's text, once more than the reader sees.
void drawLines(QPainter& painter, const Lines& lines, qsizetype from, qsizetype to,
               QPointF origin) {
    // The pen the document's own drawing takes for its text.
    painter.setPen(QGuiApplication::palette().color(QPalette::Text));
    const QPointF shift = origin - QPointF(0, lines.top(from));
    for (qsizetype i = from; i < to; ++i) {
        const Line& line = lines.all.at(i);
        line.layout->lineAt(line.index).draw(&painter, shift + line.layout->position());
    }
}

}  // namespace

int printTextOn(QPagedPaintDevice& device, const QString& text, const QFont& font) {
    // The paper, its orientation and margins stay as the user chose them in the dialog.
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    // Points to device units: the text is laid out at the device's own resolution, so fonts
    // keep their size in points whatever resolution the printer gives.
    const double scale = device.logicalDpiY() / 72.0;

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    QFont points = font;
    if (points.pointSizeF() <= 0)
        points.setPointSizeF(10);  // sizes in points scale with the device
    document.setDefaultFont(points);
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(linearWrapMode(text));
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    document.setTextWidth(kTextWidth * scale);

    const Lines lines = linesOf(document);
    const double blockHeight = kBlockHeight * scale;
    const QPointF origin(kMargin * scale, kMargin * scale);

    // Like the styled-text printer: each block takes the whole lines that fit into the block's
    // height (at least one line, so a line taller than a block still advances).
    int blocks = 0;
    qsizetype next = 0;
    while (next < lines.size()) {  // EOF test first
        const double top = lines.top(next);
        qsizetype after = next + 1;
        while (after < lines.size()) {
            const double bottom = after + 1 < lines.size() ? lines.top(after + 1) : lines.end;
            if (bottom - top > blockHeight) break;
            ++after;
        }
        drawLines(painter, lines, next, after, origin);
        ++blocks;
        next = after;

        if (next < lines.size()) device.newPage();  // a new page only between blocks
        mCodebaseStd::sYield();
    }
    painter.end();
    return blocks;
}

void printText(const QString& text, QWidget* parent) {
    if (text.isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(QStringLiteral("There is Nothing to Print ..."));
        return;
    }
    std::unique_ptr<QPagedPaintDevice> device = platform::services().printing->beginPrint(parent);
    if (!device) return;  // cancelled: nothing printed, nothing said
    printTextOn(*device, text, QApplication::font());
    // The job goes to the printer when the device is destroyed.
}

}  // namespace core
