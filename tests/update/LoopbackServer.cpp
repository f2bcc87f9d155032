#include "tests/update/LoopbackServer.h"

#include <sys/socket.h>

#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

#include "tests/update/LoopbackCertificate.h"

LoopbackServer::LoopbackServer(bool https) {
    if (https) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(loopbackCertificate());
        configuration.setPrivateKey(loopbackKey());
        server->setSslConfiguration(configuration);
        server_ = std::move(server);
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    // Sent once a connection is ready for requests, after the handshake for HTTPS.
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackServer::accept);
    server_->listen(QHostAddress::LocalHost, 0);
}

void LoopbackServer::serve(const QString& path, const Reply& reply) {
    replies_.insert(path, reply);
}

void LoopbackServer::serveRedirects(const QString& path, int hops, const Reply& last, int status) {
    QString from = path;
    for (int hop = 1; hop <= hops; ++hop) {
        const QString to = path + QStringLiteral("/%1").arg(hop);
        serve(from, Reply{Reply::Redirect, status ? status : hop % 2 ? 302 : 301, to.toUtf8()});
        from = to;
    }
    serve(from, last);
}

QUrl LoopbackServer::url(const QString& path) const {
    const QString scheme = qobject_cast<QSslServer*>(server_.get()) ? "https" : "http";
    return QUrl(
        QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(server_->serverPort()).arg(path));
}

void LoopbackServer::accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackServer::read(QTcpSocket* socket) {
    // Requests are small: wait for the whole header, then answer once.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool()) return;
    socket->setProperty("answered", true);

    const QString path = QString::fromLatin1(request.split(' ').value(1));
    requests << path;
    Reply reply = replies_.value(path, Reply{Reply::Answer, 404, "no such page"});
    if (reply.kind == Reply::Silent) return;

    QByteArray header = reply.version + ' ' + QByteArray::number(reply.status) +
                        (reply.status == 200 ? " OK" : " Error") + "\r\n";
    if (reply.kind == Reply::EndlessHead) {
        socket->write(header);
        if (!reply.body.isEmpty()) keepWriting(socket, reply.body);
        return;
    }
    header += reply.fields;
    if (reply.kind == Reply::Redirect) {
        header += "Location: " + reply.body + "\r\n";
        reply.body = "moved";
    }
    if (reply.kind == Reply::Chunked) {
        header += "Transfer-Encoding: chunked\r\n";
        reply.body = chunked(reply.body);
    }
    const bool sized = reply.kind != Reply::Unsized && reply.kind != Reply::Endless &&
                       reply.kind != Reply::Chunked && reply.kind != Reply::Severed;
    if (sized) header += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    socket->write(header + "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
    if (reply.kind == Reply::Severed) {
        socket->write(reply.body);
        severOnceSent(socket);
        return;
    }

    const bool half = reply.kind == Reply::CutOff || reply.kind == Reply::Stall;
    QByteArray body = half ? reply.body.left(reply.body.size() / 2) : reply.body;
    const bool staysOpen = reply.kind == Reply::Stall || reply.kind == Reply::KeepOpen;
    if (staysOpen || body.isEmpty()) {
        socket->write(body);
        if (!staysOpen) socket->disconnectFromHost();
        return;
    }
    // The body goes out in slices with pauses between them, so that the client sees the
    // download arrive bit by bit, as from a real server.
    const qsizetype slice = reply.kind == Reply::Drip ? 1 : 256 * 1024;
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent, slice, kind = reply.kind] {
        socket->write(body.mid(*sent % body.size(), slice));
        *sent += slice;
        if (*sent < body.size() || kind == Reply::Endless) return;
        timer->stop();
        // Sends what is queued, then closes: a cut-off reply ends short of its Content-Length.
        socket->disconnectFromHost();
    });
    timer->start(reply.kind == Reply::Drip ? 20 : 50);
}

QByteArray LoopbackServer::chunked(const QByteArray& body) {
    // Chunks of uneven sizes, so that their edges fall anywhere in the client's reads.
    QByteArray framed;
    for (qsizetype at = 0, size = 1000; at < body.size(); at += size, size = size * 7 % 300007)
        framed += QByteArray::number(std::min(size, body.size() - at), 16) + "\r\n" +
                  body.mid(at, size) + "\r\n";
    return framed + "0\r\n\r\n";
}

void LoopbackServer::severOnceSent(QTcpSocket* socket) {
    // Once every byte is on its way, the connection ends below TLS: the peer sees the end of
    // the stream with no closing message before it.
    auto* tls = qobject_cast<QSslSocket*>(socket);
    const auto sever = [socket, tls] {
        if (socket->bytesToWrite() > 0 || (tls && tls->encryptedBytesToWrite() > 0)) return;
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    // Over TLS, only once the encrypted bytes have left: Qt tells of plain bytes written when it
    // has encrypted them, before they are sent.
    if (tls)
        connect(tls, &QSslSocket::encryptedBytesWritten, socket, sever);
    else
        connect(socket, &QIODevice::bytesWritten, socket, sever);
}

void LoopbackServer::keepWriting(QTcpSocket* socket, const QByteArray& piece) {
    // Writes as fast as the client reads, and no faster, so that this server's own memory
    // stays flat however long it goes on. Over TLS the bytes wait twice: to be encrypted, and
    // encrypted to be sent.
    auto* tls = qobject_cast<QSslSocket*>(socket);
    const auto topUp = [socket, tls, piece] {
        const auto waiting = [&] {
            return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
        };
        while (socket->state() == QAbstractSocket::ConnectedState && waiting() < 1024 * 1024)
            socket->write(piece);
    };
    connect(socket, &QIODevice::bytesWritten, socket, topUp);
    if (tls) connect(tls, &QSslSocket::encryptedBytesWritten, socket, topUp);
    topUp();
}
