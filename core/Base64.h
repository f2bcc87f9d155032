#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace core::base64 {

// Standard alphabet with padding, on one line.
QByteArray encode(QByteArrayView bytes);
// Drops every character outside the alphabet first, so wrapped cipher text still decodes.
QByteArray decode(QByteArrayView text);

// Decodes text that arrives in pieces; keeps an unfinished group of four between calls.
class Decoder {
public:
    QByteArray feed(QByteArrayView text);
    QByteArray finish();
    // Whether the text fed so far held a character that is neither of the alphabet, padding
    // nor a line break (LF, CR): wrapped Base64 holds none.
    bool sawForeign() const { return sawForeign_; }

private:
    void feedSlice(QByteArrayView text, QByteArray& clean, QByteArray& out);
    QByteArray pending_;
    bool sawForeign_ = false;
};

}  // namespace core::base64
