// The Base64 codec and the text cipher over large buffers (target for Base64: about 1 GB/s,
// well above the cipher's own speed).

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "core/Base64.h"
#include "core/BlowfishOfb.h"

namespace {

// 48 MiB is a multiple of 3, so the encoded text is exactly 64 MiB of whole four-character groups,
// with no padding.
constexpr qsizetype kSize = 48 * 1024 * 1024;

QByteArray bytes() {
    QByteArray data(kSize, Qt::Uninitialized);
    // Deterministic bytes, the low eight bits of i*131 + i/7: for i = 8 that is 1048 + 1 = 1049,
    // stored as 25.
    for (qsizetype i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 + i / 7);
    return data;
}

void Encode(benchmark::State& state) {
    const QByteArray data = bytes();
    for (auto _ : state) benchmark::DoNotOptimize(core::base64::encode(data));
    state.SetBytesProcessed(state.iterations() * data.size());
}

// Decoding one line, and text wrapped at 76 characters as mail programs do.
void Decode(benchmark::State& state) {
    const QByteArray line = core::base64::encode(bytes());
    QByteArray text;
    if (state.range(0) == 0) {
        text = line;
    } else {
        // Each 76-character line gains two bytes of CRLF, so 78 per line, plus one line's worth
        // for the shorter last line.
        text.reserve(line.size() / 76 * 78 + 78);
        for (qsizetype at = 0; at < line.size(); at += 76) text += line.mid(at, 76) + "\r\n";
    }
    for (auto _ : state) benchmark::DoNotOptimize(core::base64::decode(text));
    // The count includes the line breaks, so both arguments report the rate at which characters
    // are read.
    state.SetBytesProcessed(state.iterations() * text.size());
}

void DecodeStreaming(benchmark::State& state) {
    const QByteArray text = core::base64::encode(bytes());
    // The 64 MiB of text splits into 64 full pieces, and qMin trims a shorter last piece if there
    // is one.
    const qsizetype piece = 1 << 20;
    for (auto _ : state) {
        core::base64::Decoder decoder;
        for (qsizetype at = 0; at < text.size(); at += piece)
            benchmark::DoNotOptimize(
                decoder.feed(QByteArrayView(text.constData() + at, qMin(piece, text.size() - at))));
        benchmark::DoNotOptimize(decoder.finish());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void Cipher(benchmark::State& state) {
    const QByteArray data = bytes();
    QByteArray out(data.size(), Qt::Uninitialized);
    for (auto _ : state) {
        // The cipher is built inside the loop, so its set-up is timed in each iteration along with
        // the 48 MiB pass.
        core::BlowfishOfb cipher("bench-secret");
        cipher.apply(data.constData(), out.data(), data.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

}  // namespace

BENCHMARK(Encode)->Unit(benchmark::kMillisecond);
// Arg 0 decodes the single unbroken line, and Arg 1 decodes the text wrapped with CRLF.
BENCHMARK(Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeStreaming)->Unit(benchmark::kMillisecond);
BENCHMARK(Cipher)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
