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

private:
    void feedSlice(QByteArrayView text, QByteArray& clean, QByteArray& out);
    QByteArray pending_;
};

}  // namespace core::base64
