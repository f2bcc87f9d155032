#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

namespace platform {

// One HTTP/1.1 response, read as its bytes arrive: the status line and header fields, then the
// body freed of its framing (a Content-Length, chunks, or the end of the connection). It knows
// nothing of sockets: bytes go in, body bytes come out.
// A body is complete only when its end is proven: the announced length, the last chunk, or, for
// a body framed by the connection's end alone, a close that the peer proved (TLS's closing
// message); a bare end of the connection may be anyone cutting it short. A successful reply
// must be the whole of what was asked for: a partial one (206) or an empty one is refused.
class HttpResponse {
public:
    // Servers hold the heads they accept to a few tens of KiB; a longer reply head is a broken
    // or hostile server, so it is refused at this many bytes rather than held. The same bound
    // holds each line that frames a chunk, and the fields after the last chunk.
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;

    enum class State {
        Head,       // waiting for the rest of the status line and header fields
        Body,       // the head is complete; body bytes follow
        Complete,   // the whole body has arrived
        CutShort,   // the connection ended before the end of the reply was proven
        Malformed,  // the server broke the protocol or a bound, or sent no whole reply
    };

    // Takes the bytes that arrived next and returns the body bytes among them. Once the state
    // is Complete, CutShort or Malformed, further bytes are ignored.
    QByteArray feed(QByteArrayView bytes);
    // The connection has ended, closed by the peer in a way that proves it meant to end there
    // (closeProven) or not: Complete for a body that runs to a proven end of the connection,
    // CutShort for any reply still unfinished. False unless Complete.
    bool endOfInput(bool closeProven);

    State state() const { return state_; }
    bool hasHead() const { return state_ == State::Body || state_ == State::Complete; }
    // What went wrong, once CutShort or Malformed.
    QString problem() const { return problem_; }
    int status() const { return status_; }
    // The values of every field of that name (any case) as one comma-separated list, the way
    // a field sent on several lines reads; a null array when there is none.
    QByteArray field(QByteArrayView name) const;
    // The elements of a comma-separated list, trimmed and in lower case, empty ones dropped.
    static QList<QByteArray> listElements(QByteArrayView list);
    // The body's length as the server announced it, or -1 when it did not.
    qint64 contentLength() const { return length_; }

private:
    enum class Framing { Length, Chunked, ToEnd };
    enum class Chunk { Size, Data, DataEnd, Trailer };

    // Each takes what it can of `bytes` from `at` on and moves `at` past it.
    void readHead(QByteArrayView bytes, qsizetype& at);
    void readChunked(QByteArrayView bytes, qsizetype& at, QByteArray& body);
    // Collects bytes up to a line feed into held_; true once a whole line is there. Fails with
    // `tooLong` once more than `bound` bytes are held.
    bool takeLine(QByteArrayView bytes, qsizetype& at, qsizetype bound, const QString& tooLong);
    bool takeLine(QByteArrayView bytes, qsizetype& at, qsizetype bound);
    bool parseHead();
    bool parseChunkSize();
    bool parseFraming();
    // The body has ended: Complete, unless a successful reply brought nothing.
    void complete();
    void fail(const QString& problem, State state = State::Malformed);

    State state_ = State::Head;
    QString problem_;
    QByteArray held_;
    int status_ = 0;
    QList<QPair<QByteArray, QByteArray>> fields_;
    Framing framing_ = Framing::ToEnd;
    Chunk chunk_ = Chunk::Size;
    qint64 length_ = -1;
    qint64 remaining_ = 0;
    qint64 bodyBytes_ = 0;
    // Bytes already held to kMaxHeadBytes: earlier heads while the head is read, the fields
    // after the last chunk at the end.
    qsizetype spent_ = 0;
};

}  // namespace platform
