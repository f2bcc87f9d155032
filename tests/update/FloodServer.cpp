#include "tests/update/FloodServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Waits up to a tenth of a second for the socket to be ready for `events`.
bool ready(int socket, short events) {
    pollfd entry{socket, events, 0};
    return poll(&entry, 1, 100) > 0;
}
}  // namespace

FloodServer::FloodServer(qint64 declaredLength) : declaredLength_(declaredLength) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::listen(listener_, 1) == 0 &&
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

FloodServer::~FloodServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
}

QUrl FloodServer::url() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/files/flood.zip").arg(port_));
}

void FloodServer::run() {
    while (!stop_) {
        if (!ready(listener_, POLLIN)) continue;
        const int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        const bool clientClosed = answer(socket);
        close(socket);
        if (clientClosed) closed_ = true;
        return;
    }
}

// Serves one request; true when the client closed the connection.
bool FloodServer::answer(int socket) {
    QByteArray request;
    while (!request.contains("\r\n\r\n")) {
        if (stop_) return false;
        if (!ready(socket, POLLIN)) continue;
        char buffer[4096];
        const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) return true;
        request.append(buffer, got);
    }
    QByteArray header = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    if (declaredLength_ >= 0)
        header += "Content-Length: " + QByteArray::number(declaredLength_) + "\r\n";
    header += "Connection: close\r\n\r\n";
    if (send(socket, header.constData(), size_t(header.size()), MSG_NOSIGNAL) != header.size())
        return true;

    const QByteArray body(256 * 1024, 'z');
    while (!stop_) {
        blocked_ = !ready(socket, POLLOUT);
        if (blocked_) continue;
        const ssize_t put =
            send(socket, body.constData(), size_t(body.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put > 0)
            sent_ += put;
        else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return true;
    }
    return false;
}
