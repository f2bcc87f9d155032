// Pasting one line without a space into a pane of the main window's clear-text size, from
// the paste to the pane drawn: the clear-text pane's wrapping (words at their boundaries, a line
// without a place to break anywhere) against a pane that always wraps anywhere, as the
// cipher-text pane does, in the same run (target: 10 MiB about 10 times 1 MiB, and at most
// about twice the other pane, which lays the line out once where the clear-text pane lays it out
// when its wrapping changes and again for the cursor; at word boundaries, 1 MiB took minutes).
//
// And a pane of each kind holding such a line of 1 and of 10 MiB, set up as in the main window,
// with the focus and the caret at the line's end: the CPU time of the whole process for 20 caret
// blinks (ten seconds of an idle window: each asks where the caret stands and repaints it), and
// for one character typed there until it is drawn, beside one layout of the same line in the
// same run (target: blinks next to nothing whatever the line's length; a typed character about
// one layout; before the panes kept a long line's layout, each blink worked the whole line out
// again).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include "windows/WindowLayout.h"
#include "workbench/GhostField.h"
#include "workbench/LinearWrap.h"

namespace {

void pasteLine(benchmark::State& state, bool clearTextPane) {
    QPlainTextEdit pane;
    pane.resize(477, 173);
    if (clearTextPane)
        keepWrapLinear(&pane);
    else
        pane.setWordWrapMode(QTextOption::WrapAnywhere);
    pane.show();
    QApplication::clipboard()->setText(QString(state.range(0) << 20, u'x'));
    for (auto _ : state) {
        pane.clear();
        QApplication::processEvents();
        pane.paste();
        pane.repaint();
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

void BM_PasteIntoClearTextPane(benchmark::State& state) {
    pasteLine(state, true);
}
void BM_PasteWrappingAnywhere(benchmark::State& state) {
    pasteLine(state, false);
}

// Caret blinks in a run of the blink benchmarks: ten seconds' worth at the usual flash time.
constexpr int kBlinks = 20;

// A pane of the main window's size, font and wrapping, holding one line of `mebibytes` MiB
// without a break, shown with the focus, the caret at the line's end, laid out and drawn.
struct LongLinePane {
    GhostField field;

    LongLinePane(bool clearTextPane, qsizetype mebibytes) {
        if (clearTextPane) {
            field.setFont(windowlayout::systemFont());
            field.resize(477, 173);
            keepWrapLinear(&field);
        } else {
            field.setFont(windowlayout::smallSystemFont());
            field.resize(261, 402);
            field.setWordWrapMode(QTextOption::WrapAnywhere);
        }
        field.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        field.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field.setText(QString(mebibytes << 20, u'x'));
        field.show();
        field.activateWindow();
        field.setFocus();
        field.moveCursor(QTextCursor::End);
        idle(500);
    }

    // Runs the event loop for that long, as a window does that the user leaves alone.
    static void idle(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // One layout of the field's text, as the field lays it out.
    void layOutOnce() const {
        QTextLayout layout(field.document()->firstBlock().text(), field.font());
        layout.setTextOption(field.document()->defaultTextOption());
        const qreal width = field.viewport()->width() - 2 * field.document()->documentMargin();
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
    }
};

// What one caret blink asks of the pane: where the caret stands, and that spot repainted.
void blinkAtLineEnd(benchmark::State& state, bool clearTextPane) {
    LongLinePane pane(clearTextPane, state.range(0));
    if (!pane.field.hasFocus()) state.SkipWithError("The pane did not take the focus.");
    for (auto _ : state) {
        for (int blink = 0; blink < kBlinks; ++blink)
            pane.field.viewport()->repaint(pane.field.cursorRect().adjusted(-1, -1, 1, 1));
    }
}

void typeAtLineEnd(benchmark::State& state, bool clearTextPane) {
    LongLinePane pane(clearTextPane, state.range(0));
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&pane.field, &press);
        QApplication::sendEvent(&pane.field, &release);
        QApplication::processEvents();
        pane.field.repaint();
    }
    if (pane.field.realText().size() != (state.range(0) << 20) + qsizetype(state.iterations()))
        state.SkipWithError("The typed characters did not reach the pane.");
}

void layOutLine(benchmark::State& state, bool clearTextPane) {
    const LongLinePane pane(clearTextPane, state.range(0));
    for (auto _ : state) pane.layOutOnce();
}

void BM_BlinkAtLineEndInCipherTextPane(benchmark::State& state) {
    blinkAtLineEnd(state, false);
}
void BM_BlinkAtLineEndInClearTextPane(benchmark::State& state) {
    blinkAtLineEnd(state, true);
}
void BM_TypeAtLineEndInCipherTextPane(benchmark::State& state) {
    typeAtLineEnd(state, false);
}
void BM_TypeAtLineEndInClearTextPane(benchmark::State& state) {
    typeAtLineEnd(state, true);
}
void BM_LayOutLineOfCipherTextPane(benchmark::State& state) {
    layOutLine(state, false);
}
void BM_LayOutLineOfClearTextPane(benchmark::State& state) {
    layOutLine(state, true);
}

}  // namespace

BENCHMARK(BM_PasteIntoClearTextPane)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PasteWrappingAnywhere)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);
// Process CPU time: the pane's work is the process's, whichever thread does it.
BENCHMARK(BM_BlinkAtLineEndInCipherTextPane)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_BlinkAtLineEndInClearTextPane)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_TypeAtLineEndInCipherTextPane)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_LayOutLineOfCipherTextPane)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_TypeAtLineEndInClearTextPane)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_LayOutLineOfClearTextPane)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
