#pragma once

#include <QByteArray>
#include <QUrl>
#include <atomic>
#include <thread>

// An HTTP server on 127.0.0.1 that answers one GET, from a thread of its own, with a body that
// never ends, sent as fast as the client takes it. It counts the body bytes that the system has
// taken from it, so a test can see how much the client has read off the connection even while
// the client's own thread is held up.
class FloodServer {
public:
    // With a Content-Length of declaredLength, or none when it is negative; either way the body
    // goes on beyond it.
    explicit FloodServer(qint64 declaredLength = -1);
    ~FloodServer();
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    QUrl url() const;
    // Body bytes sent so far.
    qint64 sent() const { return sent_; }
    // True once the client has closed the connection.
    bool closedByClient() const { return closed_; }
    // True while the client takes nothing: the system's buffers towards it are full.
    bool blocked() const { return blocked_; }

private:
    void run();
    bool answer(int socket);

    qint64 declaredLength_ = -1;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<qint64> sent_{0};
    std::atomic<bool> closed_{false};
    std::atomic<bool> blocked_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
