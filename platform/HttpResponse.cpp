/*
 * Parses an HTTP/1.1 reply incrementally from raw bytes split in any way. feed() reads the head
 * while the state is Head, then body bytes by length, by chunks or up to the close, and returns
 * only body bytes. At the close, endOfInput() decides whether the reply ended properly. held_
 * keeps an unfinished line or head between calls, and spent_ holds heads and trailers within
 * kMaxHeadBytes. Any fault moves the state to Malformed or CutShort with a problem text, and
 * parsing stops there.
 */
#include "platform/HttpResponse.h"

#include <algorithm>

namespace platform {

namespace {

// Both CRLF and a bare LF count as line ends.
bool isBlankLine(const QByteArray& line) {
    return line == "\r\n" || line == "\n";
}

// Whole digits of the given base, without sign or blanks, that fit a qint64.
bool parseCount(QByteArrayView digits, int base, qint64& value) {
    // 15 hex digits reach at most 16^15−1 and 18 decimal digits at most 10^18−1, both below
    // qint64's maximum, so toLongLong never overflows. Signs, blanks and "0x" fail the character
    // check.
    const int maxDigits = base == 16 ? 15 : 18;
    if (digits.isEmpty() || digits.size() > maxDigits) return false;
    for (char c : digits) {
        const bool decimal = c >= '0' && c <= '9';
        const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!decimal && !(base == 16 && hex)) return false;
    }
    bool ok = false;
    value = digits.toLongLong(&ok, base);
    return ok;
}

}  // namespace

QByteArray HttpResponse::feed(QByteArrayView bytes) {
    QByteArray body;
    qsizetype at = 0;
    // Once the reply is Complete or has failed, further bytes are neither returned nor counted.
    while (at < bytes.size() && (state_ == State::Head || state_ == State::Body)) {
        if (state_ == State::Head) {
            readHead(bytes, at);
        } else if (framing_ == Framing::Chunked) {
            readChunked(bytes, at, body);
        } else if (framing_ == Framing::ToEnd) {
            body += bytes.sliced(at);
            bodyBytes_ += bytes.size() - at;
            at = bytes.size();
        } else {
            // With 10 bytes remaining and 25 given, 10 go to the body, the reply completes, and
            // the other 15 are dropped.
            const qsizetype n = qsizetype(std::min<qint64>(remaining_, bytes.size() - at));
            body += bytes.sliced(at, n);
            bodyBytes_ += n;
            at += n;
            remaining_ -= n;
            if (remaining_ == 0) complete();
        }
    }
    return body;
}

// Only a body running to the close completes here, and only when the close is proven. A Head or
// Body state still open becomes CutShort, and a finished state is left as it is.
bool HttpResponse::endOfInput(bool closeProven) {
    if (state_ == State::Body && framing_ == Framing::ToEnd && closeProven)
        complete();
    else if (state_ == State::Head || state_ == State::Body)
        fail(QStringLiteral("The connection closed before the reply ended"), State::CutShort);
    return state_ == State::Complete;
}

// Repeated fields are joined with ", ": two "Content-Length: 5" fields give "5, 5". An absent
// field is a null array.
QByteArray HttpResponse::field(QByteArrayView name) const {
    const QByteArray wanted = name.toByteArray().toLower();
    QByteArray values;
    bool found = false;
    for (const auto& [fieldName, value] : fields_) {
        if (fieldName != wanted) continue;
        values += found ? ", " + value : value;
        found = true;
    }
    // Keeps a present but empty field distinct from an absent one, which callers test with isNull.
    if (found && values.isNull()) values = QByteArray("", 0);  // present, though empty
    return values;
}

// "Chunked , ," gives just "chunked": elements are trimmed and lowercased, and empty ones dropped.
QList<QByteArray> HttpResponse::listElements(QByteArrayView list) {
    QList<QByteArray> elements;
    for (const QByteArray& element : list.toByteArray().split(','))
        if (!element.trimmed().isEmpty()) elements << element.trimmed().toLower();
    return elements;
}

// held_ collects the whole head, line by line, until an empty line ends it.
void HttpResponse::readHead(QByteArrayView bytes, qsizetype& at) {
    while (at < bytes.size()) {
        // The bound counts every head the reply sends, informational ones included.
        if (!takeLine(bytes, at, kMaxHeadBytes - spent_)) return;
        if (isBlankLine(held_)) {
            // A stray empty line before the status line.
            spent_ += held_.size();
            held_.clear();
            continue;
        }
        // The head goes on until an empty line.
        if (!held_.endsWith("\n\n") && !held_.endsWith("\n\r\n")) continue;
        spent_ += held_.size();
        if (!parseHead()) return;
        held_.clear();
        // An informational reply comes before the real one.
        if (status_ < 200) {
            fields_.clear();
            continue;
        }
        // The trailer of a chunked body starts with a fresh allowance.
        spent_ = 0;
        // parseFraming may already have completed the reply, as for a 304 or a zero length on an
        // error status.
        if (state_ == State::Head) state_ = State::Body;
        return;
    }
}

bool HttpResponse::takeLine(QByteArrayView bytes, qsizetype& at, qsizetype bound) {
    return takeLine(bytes, at, bound,
                    QStringLiteral("A line or head longer than %1 bytes").arg(kMaxHeadBytes));
}

bool HttpResponse::takeLine(QByteArrayView bytes, qsizetype& at, qsizetype bound,
                            const QString& tooLong) {
    const qsizetype lineFeed = bytes.indexOf('\n', at);
    // The taken part includes the LF; without one, the whole rest is kept and more is awaited.
    const qsizetype end = lineFeed < 0 ? bytes.size() : lineFeed + 1;
    // The bound covers what is held together with the new part: with a bound of 2, a held "x"
    // followed by "\r\n" fails.
    if (held_.size() + (end - at) > bound) {
        fail(tooLong);
        return false;
    }
    held_ += bytes.sliced(at, end - at);
    at = end;
    return lineFeed >= 0;
}

bool HttpResponse::parseHead() {
    QList<QByteArray> lines = held_.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    const QByteArray& statusLine = lines.first();
    qint64 status = 0;
    // "HTTP/1.1 200 OK" passes with the space at 8, "200" at 9 to 11 and a space at 12; "HTTP/1.1
    // 200" passes with no reason phrase, while "HTTP/1.1 2000" fails.
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine.at(8) != ' ' ||
        !parseCount(QByteArrayView(statusLine).sliced(9, 3), 10, status) ||
        (statusLine.size() > 12 && statusLine.at(12) != ' ')) {
        fail(QStringLiteral("No HTTP status line"));
        return false;
    }
    status_ = int(status);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        if (line.isEmpty()) continue;
        // A folded line is joined to the field before it with one space.
        if ((line.startsWith(' ') || line.startsWith('\t')) && !fields_.isEmpty()) {
            // A value continued on the next line.
            fields_.last().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // An empty name, or a space in the name as in "Content-Length : 5", fails the whole head.
        if (colon <= 0 || line.left(colon).contains(' ')) {
            fail(QStringLiteral("A malformed header field"));
            return false;
        }
        // Names are lowercased here so that field() matches them regardless of case.
        fields_.append({line.left(colon).toLower(), line.mid(colon + 1).trimmed()});
    }
    if (status_ < 200) return true;
    return parseFraming();
}

bool HttpResponse::parseFraming() {
    if (status_ == 206) {
        fail(QStringLiteral("A partial reply"));
        return false;
    }
    // complete() turns a 204 into a failure, since it is a 2xx reply with no body bytes; a 304
    // completes.
    if (status_ == 204 || status_ == 304) {
        complete();
        return state_ == State::Complete;
    }
    const QByteArray transferCoding = field("transfer-encoding");
    // Transfer-Encoding overrides any Content-Length, and only exactly "chunked" is accepted:
    // "gzip, chunked" fails.
    if (!transferCoding.isNull()) {
        if (listElements(transferCoding) != QList<QByteArray>{"chunked"}) {
            fail(QStringLiteral("The transfer coding %1").arg(QString::fromLatin1(transferCoding)));
            return false;
        }
        framing_ = Framing::Chunked;
        return true;
    }
    const QByteArray length = field("content-length");
    if (length.isNull()) return true;
    // The same length given more than once is still one length.
    const QList<QByteArray> lengths = listElements(length);
    // "5, 5" is one length, "5, 6" fails as two, and "-1" or an empty value fails as malformed.
    if (lengths.isEmpty() || !parseCount(lengths.first(), 10, remaining_)) {
        fail(QStringLiteral("A malformed length"));
        return false;
    }
    if (lengths.count(lengths.first()) != lengths.size()) {
        fail(QStringLiteral("Two lengths"));
        return false;
    }
    framing_ = Framing::Length;
    length_ = remaining_;
    // A zero length completes at once, which fails for a 2xx as an empty reply.
    if (remaining_ == 0) complete();
    return state_ != State::Malformed;
}

// Each chunk moves through Size, Data and DataEnd back to Size; a zero size leads to Trailer,
// which ends at an empty line.
void HttpResponse::readChunked(QByteArrayView bytes, qsizetype& at, QByteArray& body) {
    while (at < bytes.size() && state_ == State::Body) {
        switch (chunk_) {
            case Chunk::Size:
                // Each size line is held to kMaxHeadBytes on its own, apart from spent_.
                if (!takeLine(bytes, at, kMaxHeadBytes) || !parseChunkSize()) return;
                held_.clear();
                chunk_ = remaining_ > 0 ? Chunk::Data : Chunk::Trailer;
                break;
            case Chunk::Data: {
                const qsizetype n = qsizetype(std::min<qint64>(remaining_, bytes.size() - at));
                body += bytes.sliced(at, n);
                bodyBytes_ += n;
                at += n;
                remaining_ -= n;
                if (remaining_ == 0) chunk_ = Chunk::DataEnd;
                break;
            }
            case Chunk::DataEnd: {
                const QString tooLong = QStringLiteral("A chunk longer than its size");
                // A bound of 2 leaves room only for the CRLF or LF after the data.
                if (!takeLine(bytes, at, 2, tooLong)) return;
                if (!isBlankLine(held_)) {
                    fail(tooLong);
                    return;
                }
                held_.clear();
                chunk_ = Chunk::Size;
                break;
            }
            case Chunk::Trailer:
                // Trailer lines share the allowance reset at the end of the head and are not kept
                // as fields.
                if (!takeLine(bytes, at, kMaxHeadBytes - spent_)) return;
                spent_ += held_.size();
                if (isBlankLine(held_)) complete();
                held_.clear();
                break;
        }
    }
}

bool HttpResponse::parseChunkSize() {
    // Extensions after a semicolon mean nothing to us.
    QByteArrayView line(held_);
    // "1a;name=v" is read as 0x1a, 26 bytes.
    const qsizetype semicolon = line.indexOf(';');
    if (semicolon >= 0) line = line.first(semicolon);
    if (!parseCount(line.trimmed(), 16, remaining_)) {
        fail(QStringLiteral("A malformed chunk size"));
        return false;
    }
    return true;
}

void HttpResponse::complete() {
    // bodyBytes_ counts framed body bytes before any unpacking, so an error status with no body
    // still completes.
    if (status_ >= 200 && status_ < 300 && bodyBytes_ == 0)
        fail(QStringLiteral("An empty reply"));
    else
        state_ = State::Complete;
}

void HttpResponse::fail(const QString& problem, State state) {
    state_ = state;
    problem_ = problem;
    // Nothing held survives a failure, and feed() stops because the state is no longer Head or
    // Body.
    held_.clear();
}

}  // namespace platform
