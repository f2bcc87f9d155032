#include "core/FileCipher.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "core/Base64.h"
#include "core/BlowfishOfb.h"
#include "core/CodebaseStd.h"
#include "platform/Errors.h"
#include "platform/PendingFile.h"

namespace core::filecipher {

namespace {

// Chunk sizes: whole Base64 groups on both sides, so each chunk encodes on its own.
constexpr qsizetype kClearChunk = 3 * 256 * 1024;  // 768 KiB of clear or cipher bytes
constexpr qsizetype kTextChunk = 4 * 256 * 1024;   // 1 MiB of Base64 text
// Chunks waiting between two stages; with the chunks in the stages' hands this bounds the
// memory of a running file to a few MiB.
constexpr std::size_t kQueueDepth = 4;

// A bounded queue between two stages of the pipeline.
class ChunkQueue {
public:
    // Waits while the queue is full; false when the pipeline was stopped.
    bool push(QByteArray chunk) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || chunks_.size() < kQueueDepth; });
        if (stopped_) return false;
        chunks_.push_back(std::move(chunk));
        changed_.notify_all();
        return true;
    }

    // Waits for the next chunk; nothing once the queue is closed and empty, or stopped.
    std::optional<QByteArray> pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || closed_ || !chunks_.empty(); });
        if (stopped_ || chunks_.empty()) return std::nullopt;
        QByteArray chunk = std::move(chunks_.front());
        chunks_.pop_front();
        changed_.notify_all();
        return chunk;
    }

    // No more chunks will come.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

    // Abandons the queue: both sides give up.
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        chunks_.clear();
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QByteArray> chunks_;
    bool closed_ = false;
    bool stopped_ = false;
};

// What holdNextReadForTesting asked for on this thread, for the next file read in chunks.
thread_local std::shared_ptr<platform::TestHold::State> nextHeldRead;

// Reads the next chunk; nothing at the end.
using Source = std::function<std::optional<QByteArray>()>;
// Takes one finished chunk.
using Sink = std::function<void(const QByteArray&)>;

// Reader, cipher and writer each on a thread of their own; the calling thread waits and
// gives `idle` its turns. The first failure stops every stage and is thrown here.
class Pipeline {
public:
    Pipeline(BlowfishOfb& cipher, Source source, Sink sink)
        : cipher_(cipher), source_(std::move(source)), sink_(std::move(sink)) {}

    // A file read in one chunk has nothing to overlap: its stages run in turn on the calling
    // thread, which spares starting three threads for it (most of the time of a small file).
    void run(const Idle& idle, bool oneChunk) {
        held_ = std::exchange(nextHeldRead, nullptr);
        if (oneChunk)
            runInline();
        else
            runThreaded(idle);
    }

private:
    void runInline() {
        while (auto chunk = source_()) {
            if (chunk->isEmpty()) continue;
            cipher_.apply(chunk->data(), chunk->data(), chunk->size());
            sink_(*chunk);
        }
    }

    void runThreaded(const Idle& idle) {
        std::thread reader([this] { stage([this] { readChunks(); }, toCipher_); });
        std::thread enciphering([this] { stage([this] { cipherChunks(); }, toWriter_); });
        std::thread writer([this] { stage([this] { writeChunks(); }, toWriter_); });
        try {
            waitForStages(idle);
        } catch (...) {
            fail(std::current_exception());
        }
        reader.join();
        enciphering.join();
        writer.join();
        if (error_) std::rethrow_exception(error_);
    }

    void readChunks() {
        while (auto chunk = source_()) {
            if (chunk->isEmpty()) continue;
            if (!toCipher_.push(std::move(*chunk))) return;
            if (held_) std::exchange(held_, nullptr)->holdHere();
        }
    }

    void cipherChunks() {
        while (auto chunk = toCipher_.pop()) {
            char* bytes = chunk->data();
            cipher_.apply(bytes, bytes, chunk->size());
            if (!toWriter_.push(std::move(*chunk))) return;
        }
    }

    void writeChunks() {
        while (auto chunk = toWriter_.pop()) sink_(*chunk);
    }

    // Runs one stage, closes its output queue when it is done and records its failure.
    void stage(const std::function<void()>& work, ChunkQueue& output) {
        try {
            work();
            output.close();
        } catch (...) {
            fail(std::current_exception());
        }
        std::lock_guard lock(doneMutex_);
        ++stagesDone_;
        done_.notify_all();
    }

    void fail(std::exception_ptr error) {
        {
            std::lock_guard lock(doneMutex_);
            if (!error_) error_ = std::move(error);
        }
        toCipher_.stop();
        toWriter_.stop();
    }

    void waitForStages(const Idle& idle) {
        std::unique_lock lock(doneMutex_);
        while (stagesDone_ < 3) {
            if (done_.wait_for(lock, std::chrono::milliseconds(10),
                               [this] { return stagesDone_ == 3; }))
                break;
            if (idle) {
                lock.unlock();
                idle();
                lock.lock();
            }
        }
    }

    BlowfishOfb& cipher_;
    Source source_;
    Sink sink_;
    ChunkQueue toCipher_;
    ChunkQueue toWriter_;
    std::mutex doneMutex_;
    std::condition_variable done_;
    int stagesDone_ = 0;
    std::exception_ptr error_;
    std::shared_ptr<platform::TestHold::State> held_;
};

// Reads up to `size` bytes, fewer only at the end of the input.
QByteArray readChunk(QIODevice& input, qsizetype size) {
    QByteArray chunk(size, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < size) {
        const qint64 got = input.read(chunk.data() + filled, size - filled);
        if (got < 0) throw platform::IOError(QStringLiteral("Read failed: ") + input.errorString());
        if (got == 0) break;
        filled += got;
    }
    chunk.truncate(filled);
    return chunk;
}

// An input that grew or shrank while it was read would give an output that is neither its old
// content nor its new one.
[[noreturn]] void inputChanged() {
    throw platform::IOError(QStringLiteral("The file changed while it was read"));
}

void requireSize(const QIODevice& input, qint64 size) {
    if (input.size() != size) inputChanged();
}

// C0, DEL and C1: line breaks and terminal sequences in a name would reach every shell and
// terminal that lists the folder.
bool isControlCharacter(char16_t u) {
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// The bidirectional controls (ALM, LRM, RLM, the embeddings and overrides, the isolates): they
// reorder how a name shows, so that "report<RLO>fdp.exe" shows as "reportexe.pdf".
bool isBidiControl(char16_t u) {
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

QByteArray trailerFor(const QString& fileName) {
    // Cut to 99 characters first, so at least one "*" always follows the name.
    const QString name =
        mCodebaseStd::fFixStringLength(fileName, kTrailerCodePoints - 1, QString());
    return mCodebaseStd::fFixStringLength(name, kTrailerCodePoints, QStringLiteral("*")).toUtf8();
}

QString encryptedNameFor(const QString& fileName) {
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    return (dot < 0 ? fileName : fileName.left(dot)) + QStringLiteral(".zn4Enc");
}

Trailer readTrailer(QFileDevice& file) {
    const qint64 size = file.size();
    const qint64 tailSize = std::min<qint64>(size, kTrailerMaxBytes);
    if (!file.seek(size - tailSize))
        throw platform::IOError(QStringLiteral("Seek failed: ") + file.errorString());
    const QByteArray tail = readChunk(file, tailSize);
    if (tail.size() != tailSize) throw platform::IOError(QStringLiteral("The file is shorter"));

    // The last 100 code points: count the bytes that start one, from the end.
    qsizetype start = tail.size();
    int codePoints = 0;
    while (codePoints < kTrailerCodePoints && start > 0)
        if (!isContinuationByte(tail[--start])) ++codePoints;
    if (codePoints < kTrailerCodePoints)
        throw CorruptFileError("The file is shorter than its name trailer");

    const QByteArray trailer = tail.mid(start);
    const qsizetype star = trailer.indexOf('*');
    if (star < 0) throw CorruptFileError("The name trailer has no \"*\"");
    Trailer found;
    found.name = QString::fromUtf8(trailer.left(star));
    found.bytes = trailer.size();
    found.payload = size - found.bytes;
    return found;
}

QString plainFileName(const QString& storedName) {
    QString name = storedName.mid(storedName.lastIndexOf(QLatin1Char('/')) + 1);
    for (QChar& c : name)
        if (isControlCharacter(c.unicode()) || isBidiControl(c.unicode())) c = QLatin1Char('_');
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("decrypted");
    // The next start's sweep would take a file of this name for one a writer left pending: it
    // loses its leading dot, so that it is neither swept nor hidden.
    if (platform::PendingFile::isPendingName(name)) name[0] = QLatin1Char('_');
    return name;
}

void encryptStream(QIODevice& input, qint64 size, QIODevice& output, QByteArrayView key,
                   const Idle& idle) {
    BlowfishOfb cipher(key);
    qint64 remaining = size;
    Pipeline pipeline(
        cipher,
        [&]() -> std::optional<QByteArray> {
            if (remaining == 0) return std::nullopt;
            const qint64 wanted = std::min<qint64>(kClearChunk, remaining);
            QByteArray chunk = readChunk(input, wanted);
            if (chunk.size() != wanted) inputChanged();
            remaining -= chunk.size();
            return chunk;
        },
        // Every chunk but the last is whole groups of three, so the pieces join into the
        // encoding of the whole.
        [&output](const QByteArray& chunk) { platform::writeAll(output, base64::encode(chunk)); });
    pipeline.run(idle, size <= kClearChunk);
    requireSize(input, size);
}

void decryptStream(QIODevice& input, const Trailer& trailer, QIODevice& output, QByteArrayView key,
                   const Idle& idle) {
    const qint64 size = trailer.payload + trailer.bytes;
    BlowfishOfb cipher(key);
    base64::Decoder decoder;
    qint64 remaining = trailer.payload;
    bool finished = false;
    Pipeline pipeline(
        cipher,
        [&]() -> std::optional<QByteArray> {
            if (remaining > 0) {
                const QByteArray text = readChunk(input, std::min<qint64>(kTextChunk, remaining));
                if (text.isEmpty()) inputChanged();
                remaining -= text.size();
                QByteArray clear = decoder.feed(text);
                if (decoder.sawForeign())
                    throw CorruptFileError("The cipher text holds characters outside Base64");
                return clear;
            }
            if (finished) return std::nullopt;
            finished = true;
            return decoder.finish();
        },
        [&output](const QByteArray& chunk) { platform::writeAll(output, chunk); });
    pipeline.run(idle, trailer.payload <= kTextChunk);
    requireSize(input, size);
}

HeldRead holdNextReadForTesting() {
    HeldRead hold;
    nextHeldRead = hold.state();
    return hold;
}

qint64 openForReading(QFile& file) {
    // Regular files only: a folder cannot be read, and a pipe or a device would block the
    // open or never end.
    if (!QFileInfo(file.fileName()).isFile())
        throw platform::IOError(QStringLiteral("Not a file: ") + file.fileName());
    if (!file.open(QIODevice::ReadOnly))
        throw platform::IOError(QStringLiteral("Cannot open: ") + file.errorString());
    return file.size();
}

void encryptWithTrailer(QIODevice& input, qint64 size, QIODevice& output, QByteArrayView key,
                        const QString& storedName, const Idle& idle) {
    encryptStream(input, size, output, key, idle);
    platform::writeAll(output, trailerFor(storedName));
}

void writeAtomically(const QString& outputPath, const Writer& write, const Idle& idle) {
    platform::PendingFile::replace(
        outputPath, [&write](platform::PendingFile& output) { write(output.device()); }, idle);
}

QString writeAsNew(const QString& folder, const QString& name, const Writer& write,
                   const Idle& idle, platform::PendingFile::FolderSync folderSync) {
    platform::PendingFile output(folder);
    write(output.device());  // on a throw, the unfinished file is dropped with `output`
    return output.commitAsNew(name, idle, folderSync);
}

void encryptFile(const QString& inputPath, const QString& outputPath, QByteArrayView key,
                 const QString& storedName, const Idle& idle) {
    QFile input(inputPath);
    const qint64 size = openForReading(input);
    writeAtomically(
        outputPath,
        [&](QIODevice& output) { encryptWithTrailer(input, size, output, key, storedName, idle); },
        idle);
}

Trailer decryptFile(const QString& inputPath, const QString& outputPath, QByteArrayView key,
                    const Idle& idle) {
    QFile input(inputPath);
    openForReading(input);
    const Trailer trailer = readTrailer(input);
    if (!input.seek(0)) throw platform::IOError(QStringLiteral("Seek failed"));
    writeAtomically(
        outputPath, [&](QIODevice& output) { decryptStream(input, trailer, output, key, idle); },
        idle);
    return trailer;
}

}  // namespace core::filecipher
