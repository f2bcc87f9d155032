#pragma once

#include <QByteArray>

class QIODevice;

namespace core {

// Reads a device line by line and never holds more of a line than the caller allows, so a
// damaged or foreign file (one endless line) cannot make reading it slow or large.
class LineReader {
public:
    explicit LineReader(QIODevice& device) : device_(device) {}

    // The next line without its line end, at most `limit` bytes of it; past the end, the empty
    // text. The rest of a longer line is read in small pieces and dropped, and `cut` is set.
    QByteArray next(qsizetype limit, bool* cut = nullptr);

private:
    // Appends the next piece of the device; false at its end.
    bool fill();
    void skipRestOfLine();

    QIODevice& device_;
    QByteArray pending_;
};

}  // namespace core
