// Pasting one line without a space into a pane of the main window's clear-text size, from
// the paste to the pane drawn: the clear-text pane's wrapping (words at their boundaries, a line
// without a place to break anywhere) against a pane that always wraps anywhere, as the
// cipher-text pane does, in the same run (target: 10 MiB about 10 times 1 MiB, and at most
// about twice the other pane, which lays the line out once where the clear-text pane lays it out
// when its wrapping changes and again for the cursor; at word boundaries, 1 MiB took minutes).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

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

}  // namespace

BENCHMARK(BM_PasteIntoClearTextPane)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PasteWrappingAnywhere)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);
