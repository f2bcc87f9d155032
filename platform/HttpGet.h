#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

#include "platform/HttpResponse.h"
#include "platform/TimerSource.h"

class QTcpSocket;

namespace platform {

class ContentDecoder;

// One GET over HTTP/1.1 on a socket of its own, HTTPS or (for tests) plain http. Everything the
// server sends is held to bounds, since Qt's own client bounds neither the reply head's size
// nor its time: the head must arrive within a time and a number of bytes, a transfer that
// receives nothing, or next to nothing, for a while ends, and the body is read only as fast as
// it is handed on. It succeeds only when the reply's end is proven (see HttpResponse), and a
// packed body's at the end of its packed stream.
// Redirects are followed by a new request per hop, each held to the same address rule as the
// first one; only the body of the last reply is handed on, unpacked when the server packed it.
class HttpGet : public QObject {
    Q_OBJECT
public:
    // More hops than this, a loop among them, is a failure.
    static constexpr int kMaxRedirects = 8;

    // The most that is read off the connection and not yet handed on: the socket stops reading
    // when it holds this much, so however fast a server sends, memory holds no more than this
    // (and the system's socket buffers).
    static constexpr qint64 kReadBufferSize = 512 * 1024;
    // Body bytes handed on in one turn of the event loop before other events get theirs: a
    // small packed body can unpack to gigabytes, and Cancel must still act at once. The last
    // piece of a turn may take it past this by less than kReadBufferSize.
    static constexpr qint64 kBytesPerTurn = 4 * 1024 * 1024;
    // A transfer that brings in fewer bytes than this within Limits::trickleMilliseconds ends:
    // a server that sends a byte now and then holds the download up as surely as one that
    // sends nothing.
    static constexpr qint64 kTrickleBytes = 1024;

    struct Limits {
        // From each request to the end of its reply's head; 0 waits for ever.
        int headMilliseconds = 0;
        // Without a byte from the server; 0 waits for ever.
        int stallMilliseconds = 0;
        // Each span in which kTrickleBytes must arrive (counted from the start and from each
        // time they did); 0 waits for ever.
        int trickleMilliseconds = 0;
        // The read buffer and a turn's share; tests shrink them to show their rules without
        // moving megabytes.
        qint64 readBufferSize = kReadBufferSize;
        qint64 bytesPerTurn = kBytesPerTurn;
        // The clock the time limits run on; null: the event loop's. Tests drive one of their
        // own, which must outlive the request.
        TimerSource* clock = nullptr;
    };

    // Starts at once; the address must already have been checked. Redirects are held to the
    // rule of QtHttp::isPermittedAddress with plainLoopback.
    HttpGet(const QUrl& url, bool plainLoopback, Limits limits, QObject* parent = nullptr);
    ~HttpGet() override;

    // Stops the transfer; no signal follows.
    void abort();

signals:
    // Body bytes of the final, successful reply as they arrive, at most the read buffer at a
    // time, with the count so far and the total the server announced (-1 when it did not, or
    // when it packed the body, whose unpacked size it does not say).
    void bodyReceived(const QByteArray& bytes, qint64 received, qint64 total);
    // Sent once: QNetworkReply::NoError when the whole body has arrived, otherwise the failure
    // as a QNetworkReply::NetworkError code.
    void finished(int error, const QString& message);

private:
    void request(const QUrl& url);
    void sendRequest();
    // Reads what has arrived, a bounded amount per turn of the event loop.
    void read();
    // The socket's notice of more bytes, or of their end.
    void readArrived();
    // Acts on a complete head: follows a redirect, fails on an error status, or prepares the
    // body; false when the transfer ended or moved on.
    bool takeHead();
    // Hands on body bytes; false when the receiver stopped the transfer.
    bool handOnPiece(const QByteArray& piece);
    // Restarts the limits that bytes off the connection satisfy.
    void counted(qint64 bytes);
    void socketFailed();
    void end(int error, const QString& message);
    void dropSocket();

    QPointer<QTcpSocket> socket_;
    QUrl url_;
    bool plainLoopback_;
    Limits limits_;
    std::unique_ptr<TimerSource::Timer> headTimer_;
    std::unique_ptr<TimerSource::Timer> stallTimer_;
    std::unique_ptr<TimerSource::Timer> trickleTimer_;
    HttpResponse response_;
    std::unique_ptr<ContentDecoder> decoder_;
    bool inputEnded_ = false;
    // The peer closed TLS with its closing message, which no one on the way can forge.
    bool closeProven_ = false;
    bool readQueued_ = false;
    bool stopped_ = false;
    int redirects_ = 0;
    qint64 received_ = 0;
    qint64 total_ = -1;
    // Bytes read off the connection while the trickle timer runs.
    qint64 sinceTrickleStart_ = 0;
};

}  // namespace platform
