#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

struct z_stream_s;

namespace platform {

// Undoes the packing a server applied to a body (Content-Encoding gzip or deflate, the latter
// with or without zlib's wrapper). Unpacked bytes come out in pieces of a size the caller
// chooses, so a small body that unpacks to gigabytes is never held at once, and the caller can
// stop between pieces. A body is whole only where its packed stream ends (atEnd()).
class ContentDecoder {
public:
    // A decoder for the codings the server named (a comma-separated list), or null when it
    // needs none ("identity" or no coding). Throws nothing; an unknown coding, or more than one,
    // gives a decoder that fails at once.
    static std::unique_ptr<ContentDecoder> forCoding(QByteArrayView coding);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // Packed bytes to unpack; only once the previous ones are used up (needsInput()).
    void push(const QByteArray& packed);
    bool needsInput() const;
    // Unpacks up to `most` bytes from what was pushed; empty when it needs more input or failed.
    QByteArray pull(qsizetype most);
    // True when the packed data was corrupt or its coding unknown.
    bool failed() const { return failed_; }
    // True when the packed data ended where a packed stream ends; false before any.
    bool atEnd() const { return atEnd_; }

private:
    ContentDecoder();
    void start(int windowBits);

    std::unique_ptr<z_stream_s> stream_;
    QByteArray input_;
    // Unpacked bytes, handed out shared.
    QByteArray output_;
    // The first bytes of a "deflate" body, until there are enough to tell its wrapper.
    QByteArray held_;
    bool rawOrZlib_ = false;
    bool started_ = false;
    bool failed_ = false;
    bool atEnd_ = false;
    // The last pull filled its piece, so zlib may hold more unpacked bytes without more input.
    bool holdsOutput_ = false;
};

}  // namespace platform
