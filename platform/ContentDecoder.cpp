#include "platform/ContentDecoder.h"

#include <zlib.h>

namespace platform {

ContentDecoder::ContentDecoder() : stream_(std::make_unique<z_stream_s>()) {}

ContentDecoder::~ContentDecoder() {
    if (!failed_) inflateEnd(stream_.get());
}

std::unique_ptr<ContentDecoder> ContentDecoder::forCoding(QByteArrayView coding) {
    const QByteArray name = coding.trimmed().toByteArray().toLower();
    if (name.isEmpty() || name == "identity") return nullptr;
    std::unique_ptr<ContentDecoder> decoder(new ContentDecoder);
    // 32 above the window size lets zlib take either its own wrapper ("deflate" as servers
    // send it) or gzip's.
    const bool known = name == "gzip" || name == "x-gzip" || name == "deflate";
    decoder->failed_ = !known || inflateInit2(decoder->stream_.get(), 15 + 32) != Z_OK;
    return decoder;
}

void ContentDecoder::push(const QByteArray& packed) {
    input_ = packed;
    stream_->next_in = reinterpret_cast<Bytef*>(input_.data());
    stream_->avail_in = uInt(input_.size());
}

bool ContentDecoder::needsInput() const {
    return failed_ || stream_->avail_in == 0;
}

QByteArray ContentDecoder::pull(qsizetype most) {
    QByteArray out;
    if (failed_) return out;
    out.resize(most);
    stream_->next_out = reinterpret_cast<Bytef*>(out.data());
    stream_->avail_out = uInt(most);
    while (stream_->avail_in > 0 && stream_->avail_out > 0) {
        atEnd_ = false;
        const int result = inflate(stream_.get(), Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            // A gzip body may hold several members one after the other.
            atEnd_ = true;
            inflateReset(stream_.get());
        } else if (result != Z_OK) {
            inflateEnd(stream_.get());
            failed_ = true;
            return {};
        }
    }
    out.truncate(most - qsizetype(stream_->avail_out));
    if (stream_->avail_in == 0) input_.clear();
    return out;
}

}  // namespace platform
