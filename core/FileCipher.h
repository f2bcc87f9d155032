#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <stdexcept>

class QFile;
class QFileDevice;
class QIODevice;

// The encrypted file: the Base64 of the whole input's cipher bytes, then a 100-character name
// trailer (the input's name, then "*" up to 100 Unicode code points, stored as UTF-8).
//
// The content streams through a pipeline of fixed-size chunks (a reader, the cipher and a
// writer each on a thread of their own, with bounded queues between them), so memory stays
// flat whatever the size and the file runs at close to the cipher's own speed. The bytes are
// exactly what enciphering and encoding the whole file at once would give.
namespace core::filecipher {

// Called on the calling thread about every 10 ms while a file runs (to keep windows alive).
using Idle = std::function<void()>;

// The file is not an encrypted file: too short for its trailer, or no "*" in the trailer.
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
// written to: what follows its last "/", without NUL characters; "decrypted" when nothing
// usable is left ("", ".", "..").
QString plainFileName(const QString& storedName);

// The name itself when the folder has no entry of that name, else the first free one of
// "stem (2).ext", "stem (3).ext", ...
QString firstFreeName(const QString& folder, const QString& fileName);

// Enciphers the whole input and writes its Base64 to the output; the caller appends the
// trailer. Throws platform::IOError on a read or write failure, core::CipherError when the
// cipher library fails.
void encryptStream(QIODevice& input, QIODevice& output, QByteArrayView key, const Idle& idle = {});

// Decodes the first `base64Length` bytes of the input as Base64 (characters outside the
// alphabet, such as line breaks, are dropped), deciphers them and writes the clear bytes.
void decryptStream(QIODevice& input, qint64 base64Length, QIODevice& output, QByteArrayView key,
                   const Idle& idle = {});

// Opens a file read-only; throws platform::IOError when it cannot be read as a file (a
// folder, a pipe or device, a missing or unreadable file).
void openForReading(QFile& file);

// Creates the output beside its final place, hands it to `write` and puts it in place only
// when everything was written: a failure part-way leaves no half file and destroys no
// existing one. Throws platform::IOError.
void writeAtomically(const QString& outputPath, const std::function<void(QIODevice&)>& write);

// Whole files, written atomically (nothing is left behind on a failure). encryptFile stores
// `storedName` in the trailer; decryptFile returns the trailer it found.
void encryptFile(const QString& inputPath, const QString& outputPath, QByteArrayView key,
                 const QString& storedName, const Idle& idle = {});
Trailer decryptFile(const QString& inputPath, const QString& outputPath, QByteArrayView key,
                    const Idle& idle = {});

}  // namespace core::filecipher
