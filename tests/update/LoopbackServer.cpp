#include "tests/update/LoopbackServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>

LoopbackServer::LoopbackServer() {
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackServer::accept);
    server_.listen(QHostAddress::LocalHost, 0);
}

void LoopbackServer::serve(const QString& path, const Reply& reply) {
    replies_.insert(path, reply);
}

QUrl LoopbackServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

void LoopbackServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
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
    const Reply reply = replies_.value(path, Reply{Reply::Answer, 404, "no such page"});
    if (reply.kind == Reply::Silent) return;

    QByteArray header = "HTTP/1.1 " + QByteArray::number(reply.status) +
                        (reply.status == 200 ? " OK" : " Error") +
                        "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                        "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    socket->write(header);
    const bool half = reply.kind == Reply::CutOff || reply.kind == Reply::Stall;
    const QByteArray body = half ? reply.body.left(reply.body.size() / 2) : reply.body;
    // The body goes out in slices with pauses between them, so that the client sees the
    // download arrive bit by bit, as from a real server.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent, kind = reply.kind] {
        constexpr qsizetype slice = 256 * 1024;
        socket->write(body.mid(*sent, slice));
        *sent += slice;
        if (*sent < body.size()) return;
        timer->stop();
        // Sends what is queued, then closes: a cut-off reply ends short of its Content-Length.
        if (kind != Reply::Stall) socket->disconnectFromHost();
    });
    timer->start(50);
}
