/*
 * Runs one GET on a socket of its own, from connecting through redirects to the handed-on body.
 * The constructor builds three timers on one clock and queues request(). request() resets the
 * per-hop state, opens a plain or TLS socket and starts the timers, and sendRequest() writes the
 * request once the connection is up. Each socket notice leads to read(), which feeds raw bytes to
 * response_, lets takeHead() judge a finished head, and emits body pieces, unpacked by decoder_
 * when there is one, within a per-turn budget. Every outcome goes through end(), which sets
 * stopped_, drops the socket and emits finished.
 */
#include "platform/HttpGet.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QSslSocket>

#include "platform/ContentDecoder.h"
#include "platform/QtHttp.h"

namespace platform {

namespace {

// Reads while the head is incomplete stay small, so what is held never goes far past its bound.
constexpr qint64 kHeadRead = 16 * 1024;

bool isSuccess(int status) {
    return status >= 200 && status < 300;
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The codes Qt's own client gives these statuses, so that the window shows the same numbers.
int statusError(int status) {
    // Statuses not listed fall to their range, e.g. 502 gives UnknownServerError, 429 gives
    // UnknownContentError, and a 3xx that was not followed, such as 300, gives ProtocolFailure.
    switch (status) {
        case 400:
        case 418:
            return QNetworkReply::ProtocolInvalidOperationError;
        case 401:
            return QNetworkReply::AuthenticationRequiredError;
        case 403:
            return QNetworkReply::ContentAccessDenied;
        case 404:
            return QNetworkReply::ContentNotFoundError;
        case 405:
            return QNetworkReply::ContentOperationNotPermittedError;
        case 407:
            return QNetworkReply::ProxyAuthenticationRequiredError;
        case 409:
            return QNetworkReply::ContentConflictError;
        case 410:
            return QNetworkReply::ContentGoneError;
        case 500:
            return QNetworkReply::InternalServerError;
        case 501:
            return QNetworkReply::OperationNotImplementedError;
        case 503:
            return QNetworkReply::ServiceUnavailableError;
        default:
            if (status > 500) return QNetworkReply::UnknownServerError;
            if (status > 400) return QNetworkReply::UnknownContentError;
            return QNetworkReply::ProtocolFailure;
    }
}

// Socket errors without a counterpart here, a TLS certificate error among them, all become
// UnknownNetworkError.
int socketError(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return QNetworkReply::ConnectionRefusedError;
        case QAbstractSocket::RemoteHostClosedError:
            return QNetworkReply::RemoteHostClosedError;
        case QAbstractSocket::HostNotFoundError:
            return QNetworkReply::HostNotFoundError;
        case QAbstractSocket::SocketTimeoutError:
            return QNetworkReply::TimeoutError;
        case QAbstractSocket::SslHandshakeFailedError:
            return QNetworkReply::SslHandshakeFailedError;
        case QAbstractSocket::ProxyConnectionRefusedError:
            return QNetworkReply::ProxyConnectionRefusedError;
        case QAbstractSocket::ProxyConnectionClosedError:
            return QNetworkReply::ProxyConnectionClosedError;
        case QAbstractSocket::ProxyNotFoundError:
            return QNetworkReply::ProxyNotFoundError;
        case QAbstractSocket::ProxyConnectionTimeoutError:
            return QNetworkReply::ProxyTimeoutError;
        case QAbstractSocket::ProxyAuthenticationRequiredError:
            return QNetworkReply::ProxyAuthenticationRequiredError;
        default:
            return QNetworkReply::UnknownNetworkError;
    }
}

}  // namespace

HttpGet::HttpGet(const QUrl& url, bool plainLoopback, Limits limits, QObject* parent)
    : QObject(parent), plainLoopback_(plainLoopback), limits_(limits) {
    // All three timers share this one clock, chosen once. Each hop of request() only restarts
    // them.
    TimerSource& clock = limits_.clock ? *limits_.clock : TimerSource::eventLoop();
    headTimer_ = clock.timer([this] {
        end(QNetworkReply::TimeoutError,
            QStringLiteral("No reply within %1 ms").arg(limits_.headMilliseconds));
    });
    stallTimer_ = clock.timer([this] {
        end(QNetworkReply::TimeoutError,
            QStringLiteral("Nothing received for %1 ms").arg(limits_.stallMilliseconds));
    });
    trickleTimer_ = clock.timer([this] {
        end(QNetworkReply::TimeoutError, QStringLiteral("Fewer than %1 bytes in %2 ms")
                                             .arg(kTrickleBytes)
                                             .arg(limits_.trickleMilliseconds));
    });
    // From the event loop, so that even a failure at once reaches a receiver connected after
    // construction.
    QMetaObject::invokeMethod(
        this, [this, url] { request(url); }, Qt::QueuedConnection);
}

// Stops the timers and aborts the socket without emitting finished.
HttpGet::~HttpGet() {
    dropSocket();
}

// stopped_ also covers the request still queued by the constructor: request() returns before
// opening a socket.
void HttpGet::abort() {
    stopped_ = true;
    dropSocket();
}

// Runs for the first address and again for each redirect hop. redirects_ and received_ carry over;
// received_ counts only handed-on bytes, and only the final reply's body is handed on.
void HttpGet::request(const QUrl& url) {
    // The previous hop's socket is cut off first, so its late signals cannot reach this object and
    // its timers are stopped before they restart.
    dropSocket();
    if (stopped_) return;
    url_ = url;
    // Each hop parses a fresh reply: its head, framing, decoder, end-of-input flags and announced
    // total start over.
    response_ = HttpResponse();
    decoder_.reset();
    inputEnded_ = false;
    closeProven_ = false;
    total_ = -1;
    // The scheme is compared without regard to case; any scheme other than https gets a plain
    // socket.
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QTcpSocket* socket = tls ? new QSslSocket(this) : new QTcpSocket(this);
    socket_ = socket;
    // With this bound the socket stops taking bytes off the system once it holds readBufferSize
    // unread, which is what keeps memory bounded.
    socket->setReadBufferSize(limits_.readBufferSize);
    // Both the end of the read channel and the disconnect mark input as ended. read() calls
    // endOfInput only after every byte still buffered has been fed.
    const auto inputEnded = [this] {
        inputEnded_ = true;
        readArrived();
    };
    connect(socket, &QIODevice::readyRead, this, &HttpGet::readArrived);
    connect(socket, &QIODevice::readChannelFinished, this, inputEnded);
    connect(socket, &QAbstractSocket::disconnected, this, inputEnded);
    connect(socket, &QAbstractSocket::errorOccurred, this, &HttpGet::socketFailed);
    // The head limit counts from each request, so every redirect hop gets the whole
    // headMilliseconds again.
    if (limits_.headMilliseconds > 0) headTimer_->start(limits_.headMilliseconds);
    if (limits_.stallMilliseconds > 0) stallTimer_->start(limits_.stallMilliseconds);
    sinceTrickleStart_ = 0;
    if (limits_.trickleMilliseconds > 0) trickleTimer_->start(limits_.trickleMilliseconds);
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    if (tls) {
        auto* secure = static_cast<QSslSocket*>(socket);
        // Over TLS the request waits for the handshake to finish, not just for the TCP connection.
        connect(secure, &QSslSocket::encrypted, this, &HttpGet::sendRequest);
        secure->connectToHostEncrypted(url.host(), port);
    } else {
        connect(socket, &QAbstractSocket::connected, this, &HttpGet::sendRequest);
        socket->connectToHost(url.host(), port);
    }
}

void HttpGet::sendRequest() {
    QByteArray target = url_.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) target = "/";
    if (url_.hasQuery()) target += '?' + url_.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url_.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = '[' + host + ']';
    if (url_.port() != -1) host += ':' + QByteArray::number(url_.port());
    // Connection: close asks the server to end the connection after this one reply; the packed
    // codings offered are the ones takeHead hands to ContentDecoder.
    socket_->write("GET " + target + " HTTP/1.1\r\nHost: " + host +
                   "\r\nAccept-Encoding: gzip, deflate\r\nConnection: close\r\n\r\n");
}

// Reached from readyRead, from the end-of-input handlers and from socketFailed.
void HttpGet::readArrived() {
    // A turn already queued goes on with what waits. Starting one here as well would hand on
    // a second turn's bytes before the events queued meanwhile, a click on Cancel among them,
    // get theirs; and while bytes keep arriving, such notices can come turn after turn.
    if (!readQueued_) read();
}

// Body bytes handed on count against the budget: raw body without a decoder, unpacked pieces with
// one. With the defaults, eight full 512 KiB pieces use the 4 MiB, and the rest waits for the next
// turn.
void HttpGet::read() {
    // Cleared first so that, if this turn stops short, it can queue the next one.
    readQueued_ = false;
    qint64 budget = limits_.bytesPerTurn;
    while (socket_) {
        // What the decoder already holds is unpacked and handed on before more raw bytes are
        // pushed into it.
        if (decoder_ && !decoder_->needsInput()) {
            if (budget <= 0) break;
            const QByteArray piece = decoder_->pull(limits_.readBufferSize);
            if (decoder_->failed()) {
                end(QNetworkReply::ProtocolFailure, QStringLiteral("A corrupt packed body"));
                return;
            }
            budget -= piece.size();
            // A receiver that aborted or deleted this object ends the loop here; nothing after may
            // touch members.
            if (!piece.isEmpty() && !handOnPiece(piece)) return;
            continue;
        }
        // Checked only once the decoder, if any, has nothing left to give.
        if (response_.state() == HttpResponse::State::Complete) {
            // The HTTP framing can be complete while the packed stream is not. A packed body that
            // unpacks to nothing passes HttpResponse's own empty check but ends here with
            // received_ at 0.
            if (decoder_ && !decoder_->atEnd())
                end(QNetworkReply::ProtocolFailure, QStringLiteral("A packed body cut short"));
            else if (received_ == 0)
                end(QNetworkReply::ProtocolFailure, QStringLiteral("An empty reply"));
            else
                end(QNetworkReply::NoError, {});
            return;
        }
        const qint64 available = socket_->bytesAvailable();
        if (available <= 0) {
            // No bytes and the connection still open: wait for the socket's next notice.
            if (!inputEnded_) return;
            if (!response_.endOfInput(closeProven_)) {
                end(response_.state() == HttpResponse::State::CutShort
                        ? QNetworkReply::RemoteHostClosedError
                        : QNetworkReply::ProtocolFailure,
                    response_.problem());
                return;
            }
            // The loop comes round to the Complete check above, which reports the end.
            continue;
        }
        if (budget <= 0) break;
        const bool hadHead = response_.hasHead();
        // Until the head is whole, reads take at most 16 KiB: with 512 KiB waiting and no head
        // yet, only 16 KiB is fed.
        const QByteArray bytes =
            socket_->read(std::min(available, hadHead ? limits_.readBufferSize : kHeadRead));
        // Every byte off the connection, the head's included, feeds the stall and trickle limits.
        counted(bytes.size());
        // One read can hold the end of the head and the first body bytes; feed returns only the
        // body part.
        const QByteArray body = response_.feed(bytes);
        if (response_.state() == HttpResponse::State::Malformed) {
            end(QNetworkReply::ProtocolFailure, response_.problem());
            return;
        }
        // The head judged before its body is used: a redirect's or error page's body is dropped
        // along with it.
        if (!hadHead && response_.hasHead() && !takeHead()) return;
        if (body.isEmpty()) continue;
        // Packed bytes cost no budget when pushed; only what the decoder gives counts.
        if (decoder_) {
            decoder_->push(body);
        } else {
            budget -= body.size();
            if (!handOnPiece(body)) return;
        }
    }
    // More is waiting than one turn takes: the rest on the next.
    if (socket_ && !readQueued_) {
        // readQueued_ keeps readArrived from starting a second read while this queued one waits.
        readQueued_ = true;
        QMetaObject::invokeMethod(this, &HttpGet::read, Qt::QueuedConnection);
    }
}

bool HttpGet::takeHead() {
    // The head is complete, so its time limit no longer applies.
    headTimer_->stop();
    const int status = response_.status();
    const QByteArray location = response_.field("location");
    // A redirect status without Location is not followed: a 302 without one ends as
    // ProtocolFailure with "HTTP status 302".
    if (isRedirect(status) && !location.isEmpty()) {
        const QUrl target = url_.resolved(QUrl::fromEncoded(location));
        // The count covers every hop: eight redirects are followed, and the ninth fails.
        if (++redirects_ > kMaxRedirects)
            end(QNetworkReply::TooManyRedirectsError, QStringLiteral("Too many redirects"));
        else if (!QtHttp::isPermittedAddress(target, plainLoopback_))
            end(QNetworkReply::InsecureRedirectError,
                QStringLiteral("Refused redirect to %1").arg(target.toDisplayString()));
        else
            request(target);
        // False in all three cases; after request() the socket and reply belong to the new hop,
        // and read() must not go on with them.
        return false;
    }
    // An error page is not what was asked for: it is not read.
    if (!isSuccess(status)) {
        end(statusError(status), QStringLiteral("HTTP status %1").arg(status));
        return false;
    }
    // A null decoder means body bytes are handed on as they arrive.
    decoder_ = ContentDecoder::forCoding(response_.field("content-encoding"));
    if (decoder_ && decoder_->failed()) {
        end(QNetworkReply::ProtocolFailure, QStringLiteral("An unknown content coding"));
        return false;
    }
    // A packed body's announced length is that of the packed bytes, not of what they give.
    total_ = decoder_ ? -1 : response_.contentLength();
    return true;
}

bool HttpGet::handOnPiece(const QByteArray& piece) {
    // Counted before emitting so the signal's count includes this piece.
    received_ += piece.size();
    // The receiver may stop the transfer, or let this object go.
    const QPointer<HttpGet> alive(this);
    emit bodyReceived(piece, received_, total_);
    // socket_ is null when the receiver called abort(), and alive is null when the receiver
    // deleted this object.
    return alive && socket_;
}

// Any bytes restart the stall limit. The trickle limit restarts only after kTrickleBytes: 1000
// bytes leave it running, and 24 more within the same span restart it.
void HttpGet::counted(qint64 bytes) {
    if (limits_.stallMilliseconds > 0) stallTimer_->start(limits_.stallMilliseconds);
    sinceTrickleStart_ += bytes;
    if (limits_.trickleMilliseconds > 0 && sinceTrickleStart_ >= kTrickleBytes) {
        sinceTrickleStart_ = 0;
        trickleTimer_->start(limits_.trickleMilliseconds);
    }
}

void HttpGet::socketFailed() {
    // A socket already dropped has nothing left to report.
    if (!socket_) return;
    // A server that closes the connection may have sent all it meant to; the reply says.
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError) {
        // Qt reports the peer's TLS closing message with this text (translated as Qt's own),
        // ahead of the bare end of the connection, which has the plain socket's text.
        if (qobject_cast<QSslSocket*>(socket_) &&
            socket_->errorString() ==
                QCoreApplication::translate("QSslSocket", "The TLS/SSL connection has been closed"))
            closeProven_ = true;
        // Taken as end of input. A reply framed by length or chunks must already be complete,
        // while one that runs to the close completes only when closeProven_ is set, which never
        // happens on a plain socket.
        inputEnded_ = true;
        readArrived();
        return;
    }
    // Any other socket error ends the transfer with the mapped code and the socket's own text.
    end(socketError(socket_->error()), socket_->errorString());
}

// stopped_ keeps a later request() from starting, and the socket is dropped before emitting, so a
// queued read() finds no socket and does nothing.
void HttpGet::end(int error, const QString& message) {
    stopped_ = true;
    dropSocket();
    emit finished(error, message);
}

void HttpGet::dropSocket() {
    headTimer_->stop();
    stallTimer_->stop();
    trickleTimer_->stop();
    if (!socket_) return;
    QTcpSocket* socket = socket_.data();
    socket_.clear();
    // Disconnected before abort(), so the signals that abort() raises never reach this object.
    // deleteLater leaves alone a socket whose signal may be running now.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

}  // namespace platform
