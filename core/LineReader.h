#pragma once

#include <QByteArray>
#include <limits>

class QIODevice;

namespace core {

// Reads a device line by line and never holds more of a line, nor reads more of the device,
// than the caller allows, so a damaged or foreign file (one endless line) cannot make reading
// it slow or large.
class LineReader {
public:
    // At most `total` bytes of the device are read; past them, or once the device has ended,
    // the reader acts as at its end and reads no more.
    explicit LineReader(QIODevice& device, qint64 total = std::numeric_limits<qint64>::max())
        : device_(device), left_(total) {}

    // The next line without its line end, at most `limit` bytes of it; past the end, the empty
    // text. The rest of a longer line is read in small pieces and dropped, and `cut` is set.
    QByteArray next(qsizetype limit, bool* cut = nullptr);

private:
    // Appends the next piece of the device; false at its end.
    bool fill();
    void skipRestOfLine();

    QIODevice& device_;
    QByteArray pending_;
    qint64 left_;  // what may still be read; 0 once the device has ended
};

}  // namespace core
