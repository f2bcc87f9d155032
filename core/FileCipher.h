#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/PendingFile.h"
#include "platform/TestHold.h"

class QFile;
class QFileDevice;
class QIODevice;

// The encrypted file: the Base64 of the whole input's cipher bytes, then a 100-character name
// trailer (the input's name, then "*" up to 100 Unicode code points, stored as UTF-8).
//
// The content streams through a pipeline of fixed-size chunks (a reader, the cipher and a
// writer each on a thread of their own, with bounded queues between them), so memory stays
// flat whatever the size and the file runs at close to the cipher's own speed. A file that is
// read in one chunk runs on the calling thread instead. The bytes are exactly what enciphering
// and encoding the whole file at once would give.
namespace core::filecipher {

// Called on the calling thread about every 10 ms while a file of more than one chunk runs (to
// keep windows alive); one chunk takes only milliseconds.
using Idle = std::function<void()>;

// The file is not an encrypted file: too short for its trailer, no "*" in the trailer, or a
// cipher text that holds anything but Base64 and line breaks.
class CorruptFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kTrailerCodePoints = 100;
// Bytes read from a file's end to find its trailer: 100 code points take at most 400 bytes.
inline constexpr int kTrailerMaxBytes = 4 * kTrailerCodePoints;

// The trailer for a file name. The name is cut to 99 code points, so at least one "*"
// always follows it and the file can be decrypted.
QByteArray trailerFor(const QString& fileName);

// The encrypted file's name: the input's name up to its first ".", then ".zn4Enc".
QString encryptedNameFor(const QString& fileName);

// A trailer as found at the end of a file.
struct Trailer {
    QString name;        // the stored name, the text before the trailer's first "*"
    qint64 bytes = 0;    // the trailer's length in the file
    qint64 payload = 0;  // the Base64 text before it
};

// Reads only the file's tail. Throws CorruptFileError when the file holds fewer than 100 code
// points or the trailer has no "*", platform::IOError when the file cannot be read.
Trailer readTrailer(QFileDevice& file);

// The stored name reduced to a plain file name that can only name a file in the folder it is
// written to: what follows its last "/", each control character (C0, DEL, C1) and each
// bidirectional control made "_"; "decrypted" when nothing usable is left ("", ".", "..");
// a name of the pending files' pattern with "_" for its leading ".", so no sweep takes it.
QString plainFileName(const QString& storedName);

// Enciphers the input, `size` bytes from its start, and writes its Base64 to the output; the
// caller appends the trailer. Throws platform::IOError on a read or write failure and when the
// input does not hold `size` bytes to the end (it changed while it was read),
// core::CipherError when the cipher library fails.
void encryptStream(QIODevice& input, qint64 size, QIODevice& output, QByteArrayView key,
                   const Idle& idle = {});

// The whole encrypted file: encryptStream, then the trailer that stores `storedName`.
void encryptWithTrailer(QIODevice& input, qint64 size, QIODevice& output, QByteArrayView key,
                        const QString& storedName, const Idle& idle = {});

// Decodes the Base64 before the input's trailer (line breaks, LF or CR, are dropped), deciphers
// it and writes the clear bytes. Throws CorruptFileError when that text holds any other
// character outside Base64, platform::IOError also when the input no longer has the size at
// which its trailer was read.
void decryptStream(QIODevice& input, const Trailer& trailer, QIODevice& output, QByteArrayView key,
                   const Idle& idle = {});

// Holds the reader of the next file of more than one chunk run on the thread that asks, once
// it has read its first chunk, until the test lets it go, while the asking thread gets its idle
// turns (to change the file part-way, say: this disk is too fast for a window to take a turn
// otherwise). A file of one chunk drops the hold.
using HeldRead = platform::TestHold;
[[nodiscard]] HeldRead holdNextReadForTesting();

// Opens a file read-only and returns its size at that moment; throws platform::IOError when it
// cannot be read as a file (a folder, a pipe or device, a missing or unreadable file).
qint64 openForReading(QFile& file);

// Writes a file through `write` beside its final place and puts it there only once every byte
// reached the disk, so a failure part-way leaves no half file and destroys no existing one.
// The final sync gives `idle` its turns, and a throw from it until the file takes its name
// leaves nothing. Throws platform::IOError (or what `write` or `idle` throw).
using Writer = std::function<void(QIODevice&)>;
// Over `outputPath`, which must be a regular file or missing (a link is followed).
void writeAtomically(const QString& outputPath, const Writer& write, const Idle& idle = {});
// As a new file in `folder`: `name`, or the first of "stem (2).ext", "stem (3).ext", ... that no
// entry holds at the moment the file is put in place (a link counts, and is never written
// through), each shortened to what the folder takes. Returns the name written. The folder is
// synced after, unless `folderSync` leaves that to the caller (many files in one folder).
QString writeAsNew(
    const QString& folder, const QString& name, const Writer& write, const Idle& idle = {},
    platform::PendingFile::FolderSync folderSync = platform::PendingFile::FolderSync::Now);

// Whole files, written atomically (nothing is left behind on a failure). encryptFile stores
// `storedName` in the trailer; decryptFile returns the trailer it found.
void encryptFile(const QString& inputPath, const QString& outputPath, QByteArrayView key,
                 const QString& storedName, const Idle& idle = {});
Trailer decryptFile(const QString& inputPath, const QString& outputPath, QByteArrayView key,
                    const Idle& idle = {});

}  // namespace core::filecipher
