// Encrypted files end to end against the raw cipher, and the peak memory of a large file.
//
// Each end-to-end benchmark times the raw OpenSSL Blowfish OFB keystream over the same bytes
// in the same iteration and reports the ratio (target: within 1.2). Peak memory is measured in
// a child process that encrypts and decrypts a 1 GiB file (target: under 64 MiB).
// Scratch files live in $TMPDIR (default /tmp) and are removed afterwards.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "core/FileCipher.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kRunSize = 256 * kMiB;
constexpr qint64 kPeakSize = 1024 * kMiB;
const QByteArray kKey = "bench-secret";

QString scratch(const char* name) {
    const QByteArray tmp = qgetenv("TMPDIR");
    return QDir(tmp.isEmpty() ? QStringLiteral("/tmp") : QString::fromLocal8Bit(tmp))
        .filePath(QStringLiteral("zandrel-bench-%1-%2").arg(getpid()).arg(QLatin1String(name)));
}

// Pseudo-random bytes (xorshift), written in pieces so the writer's memory stays small.
void makeFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot create scratch file");
    QByteArray piece(8 * kMiB, Qt::Uninitialized);
    quint64 state = 0x9E3779B97F4A7C15ull;
    for (qint64 left = size; left > 0; left -= piece.size()) {
        auto* words = reinterpret_cast<quint64*>(piece.data());
        for (qsizetype i = 0; i < piece.size() / 8; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            words[i] = state;
        }
        file.write(piece.constData(), std::min<qint64>(left, piece.size()));
    }
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read scratch file");
    return file.readAll();
}

// The raw cipher: OpenSSL's Blowfish OFB over bytes in memory, in one call.
double rawCipherSeconds(QByteArray& bytes) {
    static EVP_CIPHER* cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_CIPHER_fetch(nullptr, "BF-OFB", nullptr);
    }();
    const unsigned char iv[8] = {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    QElapsedTimer timer;
    timer.start();
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex2(context, cipher, nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_set_key_length(context, static_cast<int>(kKey.size()));
    EVP_EncryptInit_ex2(context, nullptr, reinterpret_cast<const unsigned char*>(kKey.data()), iv,
                        nullptr);
    int written = 0;
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    EVP_EncryptUpdate(context, data, &written, data, static_cast<int>(bytes.size()));
    EVP_CIPHER_CTX_free(context);
    benchmark::DoNotOptimize(bytes.data());
    return timer.nsecsElapsed() / 1e9;
}

struct Files {
    QString clear = scratch("clear.bin");
    QString encrypted = scratch("file.zn4Enc");
    QString decrypted = scratch("back.bin");
    ~Files() {
        QFile::remove(clear);
        QFile::remove(encrypted);
        QFile::remove(decrypted);
    }
};

enum class Direction { Encrypt, Decrypt };

void endToEnd(benchmark::State& state, Direction direction) {
    Files files;
    makeFile(files.clear, kRunSize);
    core::filecipher::encryptFile(files.clear, files.encrypted, kKey, "clear.bin");
    QByteArray bytes = readWhole(files.clear);
    double total = 0, raw = 0;
    for (auto _ : state) {
        raw += rawCipherSeconds(bytes);
        QElapsedTimer timer;
        timer.start();
        if (direction == Direction::Encrypt)
            core::filecipher::encryptFile(files.clear, files.encrypted, kKey, "clear.bin");
        else
            core::filecipher::decryptFile(files.encrypted, files.decrypted, kKey);
        const double seconds = timer.nsecsElapsed() / 1e9;
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(state.iterations() * kRunSize);
    state.counters["raw_cipher_ms"] = 1000.0 * raw / state.iterations();
    state.counters["ratio_to_raw"] = total / raw;
}

void BM_EncryptFile256MiB(benchmark::State& state) {
    endToEnd(state, Direction::Encrypt);
}
void BM_DecryptFile256MiB(benchmark::State& state) {
    endToEnd(state, Direction::Decrypt);
}

// Runs in a fresh process (this program started again), so its peak holds nothing but the
// file's own work.
int peakChild(const char* clear, const char* encrypted, const char* decrypted) {
    core::filecipher::encryptFile(QString::fromLocal8Bit(clear), QString::fromLocal8Bit(encrypted),
                                  kKey, "clear.bin");
    core::filecipher::decryptFile(QString::fromLocal8Bit(encrypted),
                                  QString::fromLocal8Bit(decrypted), kKey);
    return 0;
}

// Peak resident memory in KiB of a child that encrypts and decrypts the file.
long childPeakKiB(const Files& files) {
    const QByteArray clear = files.clear.toLocal8Bit(), encrypted = files.encrypted.toLocal8Bit(),
                     decrypted = files.decrypted.toLocal8Bit();
    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", "bench_FileCipher", "--peak-child", clear.constData(),
              encrypted.constData(), decrypted.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void BM_PeakMemory1GiB(benchmark::State& state) {
    Files files;
    makeFile(files.clear, kPeakSize);
    long peak = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        peak = childPeakKiB(files);
        if (peak < 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["peak_MiB"] = peak / 1024.0;
    state.counters["output_match"] = QFileInfo(files.decrypted).size() == kPeakSize ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_EncryptFile256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_DecryptFile256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PeakMemory1GiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--peak-child") == 0)
        return peakChild(argv[2], argv[3], argv[4]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
