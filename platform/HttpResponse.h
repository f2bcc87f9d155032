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
        Malformed,  // the server broke the protocol or a bound; see problem()
    };

    // Takes the bytes that arrived next and returns the body bytes among them. Once the state
    // is Complete or Malformed, further bytes are ignored.
    QByteArray feed(QByteArrayView bytes);
    // The connection has ended: Complete for a body that runs to the end of the connection.
    // False when the response was cut short.
    bool endOfInput();

    State state() const { return state_; }
    bool hasHead() const { return state_ == State::Body || state_ == State::Complete; }
    QString problem() const { return problem_; }
    int status() const { return status_; }
    // The value of the first field of that name (any case), or a null array.
    QByteArray field(QByteArrayView name) const;
    // The body's length as the server announced it, or -1 when it did not.
    qint64 contentLength() const { return length_; }

private:
    enum class Framing { Length, Chunked, ToEnd };
    enum class Chunk { Size, Data, DataEnd, Trailer };

    // Each takes what it can of `bytes` from `at` on and moves `at` past it.
    void readHead(QByteArrayView bytes, qsizetype& at);
    void readChunked(QByteArrayView bytes, qsizetype& at, QByteArray& body);
    // Collects bytes up to a line feed into held_; true once a whole line is there.
    bool takeLine(QByteArrayView bytes, qsizetype& at, qsizetype bound);
    bool parseHead();
    bool parseChunkSize();
    void fail(const QString& problem);

    State state_ = State::Head;
    QString problem_;
    QByteArray held_;
    int status_ = 0;
    QList<QPair<QByteArray, QByteArray>> fields_;
    Framing framing_ = Framing::ToEnd;
    Chunk chunk_ = Chunk::Size;
    qint64 length_ = -1;
    qint64 remaining_ = 0;
    // Bytes already held to kMaxHeadBytes: earlier heads while the head is read, the fields
    // after the last chunk at the end.
    qsizetype spent_ = 0;
};

}  // namespace platform
