#include "core/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace core::base64 {

namespace {

// OpenSSL's block coders take an int length; work in pieces well below that.
constexpr qsizetype kEncodePiece = 3 * (1 << 24);
constexpr qsizetype kDecodePiece = 4 * (1 << 24);
constexpr qsizetype kFeedSlice = 1 << 18;

constexpr signed char kNotInAlphabet = -1;
constexpr signed char kPad = -2;
constexpr signed char kLineBreak = -3;

constexpr std::array<signed char, 256> makeValues() {
    std::array<signed char, 256> values{};
    for (auto& v : values) v = kNotInAlphabet;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(alphabet[i])] = i;
    values['='] = kPad;
    values['\n'] = kLineBreak;
    values['\r'] = kLineBreak;
    return values;
}
constexpr std::array<signed char, 256> kValues = makeValues();

// Decodes whole groups of four alphabet characters.
void decodeGroups(const char* text, qsizetype length, QByteArray& out) {
    while (length > 0) {
        const qsizetype piece = std::min(length, kDecodePiece);
        const qsizetype at = out.size();
        out.resize(at + piece / 4 * 3);
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data() + at),
                        reinterpret_cast<const unsigned char*>(text), static_cast<int>(piece));
        text += piece;
        length -= piece;
    }
}

// The last group when it is short: two characters give one byte, three give two; a lone
// character carries no whole byte and is dropped.
void decodeTail(const char* text, qsizetype length, QByteArray& out) {
    if (length < 2) return;
    unsigned bits = 0;
    for (qsizetype i = 0; i < length; ++i)
        bits = (bits << 6) | static_cast<unsigned>(kValues[static_cast<unsigned char>(text[i])]);
    if (length == 2) {
        out.append(static_cast<char>(bits >> 4));
    } else {
        out.append(static_cast<char>(bits >> 10));
        out.append(static_cast<char>((bits >> 2) & 0xFF));
    }
}

// Decodes clean alphabet text of any length, a short last group included.
void decodeClean(const char* text, qsizetype length, QByteArray& out) {
    const qsizetype whole = length / 4 * 4;
    decodeGroups(text, whole, out);
    decodeTail(text + whole, length - whole, out);
}

}  // namespace

QByteArray encode(QByteArrayView bytes) {
    QByteArray out;
    out.resize((bytes.size() + 2) / 3 * 4);
    const char* in = bytes.data();
    char* at = out.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const qsizetype piece = std::min(left, kEncodePiece);
        // Writes a terminating zero after the group; QByteArray keeps room for one.
        const int written =
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(at),
                            reinterpret_cast<const unsigned char*>(in), static_cast<int>(piece));
        in += piece;
        at += written;
        left -= piece;
    }
    return out;
}

QByteArray decode(QByteArrayView text) {
    Decoder decoder;
    QByteArray out = decoder.feed(text);
    out += decoder.finish();
    return out;
}

QByteArray Decoder::feed(QByteArrayView text) {
    QByteArray out;
    out.reserve((pending_.size() + text.size()) / 4 * 3 + 3);
    // Slices small enough to stay in the cache while they are filtered and decoded.
    QByteArray clean(4 + std::min(text.size(), kFeedSlice), Qt::Uninitialized);
    for (qsizetype at = 0; at < text.size(); at += kFeedSlice)
        feedSlice(text.sliced(at, std::min(kFeedSlice, text.size() - at)), clean, out);
    return out;
}

void Decoder::feedSlice(QByteArrayView text, QByteArray& clean, QByteArray& out) {
    // Keep only the alphabet. Padding closes a short group at once, so texts joined after
    // their padding still decode piece by piece.
    std::copy(pending_.cbegin(), pending_.cend(), clean.begin());
    const char* const base = clean.constData();
    char* write = clean.data() + pending_.size();
    qsizetype groupStart = 0;
    for (const char c : text) {
        const signed char value = kValues[static_cast<unsigned char>(c)];
        if (value >= 0) {
            *write++ = c;
        } else if (value == kPad) {
            if ((write - base - groupStart) % 4 >= 2) {
                decodeClean(base + groupStart, write - base - groupStart, out);
                groupStart = write - base;
            }
        } else if (value == kNotInAlphabet) {
            sawForeign_ = true;
        }
    }
    const qsizetype cleanLength = write - base - groupStart;
    const qsizetype whole = cleanLength / 4 * 4;
    decodeGroups(base + groupStart, whole, out);
    pending_ = QByteArray(base + groupStart + whole, cleanLength - whole);
}

QByteArray Decoder::finish() {
    QByteArray out;
    decodeTail(pending_.constData(), pending_.size(), out);
    pending_.clear();
    return out;
}

}  // namespace core::base64
