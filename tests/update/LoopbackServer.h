#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <memory>

class QTcpSocket;

// A tiny HTTP(S) server on 127.0.0.1 for the update tests: answers GET requests with scripted
// replies, and stops when it is destroyed.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        enum Kind {
            Answer,    // the status line, Content-Length and the whole body
            Silent,    // accepts the request and never answers
            CutOff,    // promises the whole body, sends half of it and hangs up
            Stall,     // promises the whole body, sends half of it at once and waits
            Redirect,  // the status with the body as its Location, and a short note as body
            Unsized,   // the whole body without a Content-Length, then hangs up (over
                       // HTTPS with TLS's closing message)
            // The whole body without a Content-Length, then ends the connection without TLS's
            // closing message, as a server that dies or anyone on the way can.
            Severed,
            Endless,   // no Content-Length, and the body over and over for ever
            Drip,      // the whole body, one byte every 20 ms
            Chunked,   // the whole body in chunks, then hangs up
            KeepOpen,  // the whole body at once, then keeps the connection open for more
            // The status line, then the body over and over as more of the head, for ever, as
            // fast as the client takes it (nothing more when the body is empty).
            EndlessHead,
        };
        Kind kind = Answer;
        int status = 200;
        QByteArray body;
        // Further header lines, each ending in CRLF, sent before the usual ones.
        QByteArray fields = {};
        QByteArray version = "HTTP/1.1";
    };

    // Plain http, or HTTPS with the loopback certificate (which the caller trusts).
    explicit LoopbackServer(bool https = false);
    void serve(const QString& path, const Reply& reply);
    void serve(const QString& path, const QByteArray& body) {
        serve(path, Reply{Reply::Answer, 200, body});
    }
    QUrl url(const QString& path) const;
    // Serves path as `hops` redirects in a row (path, path/1, path/2, ...) before `last`, each
    // with `status`, or 302 and 301 in turn when it is 0.
    void serveRedirects(const QString& path, int hops, const Reply& last, int status = 0);

    // The paths asked for, in order.
    QStringList requests;

private:
    void accept();
    void read(QTcpSocket* socket);
    static QByteArray chunked(const QByteArray& body);
    static void keepWriting(QTcpSocket* socket, const QByteArray& piece);
    static void severOnceSent(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> server_;
    QHash<QString, Reply> replies_;
};
