#include "platform/ContentDecoder.h"

#include <zlib.h>

#include "platform/HttpResponse.h"

namespace platform {

namespace {

// zlib's window size, in the form inflateInit2 takes for each wrapper.
constexpr int kZlibOrGzip = 15 + 32;
constexpr int kRaw = -15;
constexpr int kZlib = 15;

// Whether two bytes open a zlib stream: deflate, a window zlib knows, a valid check.
bool isZlibHeader(unsigned char method, unsigned char flags) {
    return (method & 0x0f) == 8 && (method >> 4) <= 7 && ((method << 8) | flags) % 31 == 0;
}

}  // namespace

ContentDecoder::ContentDecoder() : stream_(std::make_unique<z_stream_s>()) {}

ContentDecoder::~ContentDecoder() {
    if (started_ && !failed_) inflateEnd(stream_.get());
}

std::unique_ptr<ContentDecoder> ContentDecoder::forCoding(QByteArrayView coding) {
    QList<QByteArray> codings = HttpResponse::listElements(coding);
    codings.removeAll("identity");
    if (codings.isEmpty()) return nullptr;
    std::unique_ptr<ContentDecoder> decoder(new ContentDecoder);
    const QByteArray& name = codings.first();
    // A body packed twice over is not unpacked.
    if (codings.size() > 1) {
        decoder->failed_ = true;
    } else if (name == "gzip" || name == "x-gzip") {
        decoder->start(kZlibOrGzip);
    } else if (name == "deflate") {
        // Servers send "deflate" with zlib's wrapper, as the standard says, or without it:
        // its first two bytes tell which.
        decoder->rawOrZlib_ = true;
    } else {
        decoder->failed_ = true;
    }
    return decoder;
}

void ContentDecoder::start(int windowBits) {
    started_ = true;
    failed_ = inflateInit2(stream_.get(), windowBits) != Z_OK;
}

void ContentDecoder::push(const QByteArray& packed) {
    input_ = packed;
    if (!started_ && rawOrZlib_) {
        input_ = held_ + packed;
        if (input_.size() < 2) {
            held_ = input_;
            input_.clear();
            return;
        }
        held_.clear();
        const auto* head = reinterpret_cast<const unsigned char*>(input_.constData());
        start(isZlibHeader(head[0], head[1]) ? kZlib : kRaw);
    }
    stream_->next_in = reinterpret_cast<Bytef*>(input_.data());
    stream_->avail_in = uInt(input_.size());
}

bool ContentDecoder::needsInput() const {
    return failed_ || !started_ || (stream_->avail_in == 0 && !holdsOutput_);
}

QByteArray ContentDecoder::pull(qsizetype most) {
    if (failed_ || !started_) return {};
    // The same buffer serves every piece once the receiver has let the last one go: a fresh one
    // of this size per pull costs more than the unpacking.
    QByteArray& out = output_;
    out.resize(most);
    stream_->next_out = reinterpret_cast<Bytef*>(out.data());
    stream_->avail_out = uInt(most);
    // zlib may hold unpacked bytes that did not fit the last piece (a long repeat being copied)
    // when all the packed bytes are in: they come out before more input is asked for.
    while (stream_->avail_out > 0 && (stream_->avail_in > 0 || holdsOutput_)) {
        atEnd_ = false;
        const uInt before = stream_->avail_out;
        const int result = inflate(stream_.get(), Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            // A gzip body may hold several members one after the other.
            atEnd_ = true;
            holdsOutput_ = false;
            inflateReset(stream_.get());
        } else if (result == Z_BUF_ERROR && stream_->avail_in == 0 &&
                   stream_->avail_out == before) {
            // Nothing was held after all.
            holdsOutput_ = false;
        } else if (result != Z_OK) {
            inflateEnd(stream_.get());
            failed_ = true;
            return {};
        } else {
            // zlib stops short of filling the piece only once it has given all it can.
            holdsOutput_ = stream_->avail_out == 0;
        }
    }
    out.truncate(most - qsizetype(stream_->avail_out));
    if (stream_->avail_in == 0) input_.clear();
    return out;
}

}  // namespace platform
