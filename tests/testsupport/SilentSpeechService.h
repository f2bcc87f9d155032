#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <atomic>
#include <cstring>
#include <thread>

namespace testsupport {

// A speech service that stops answering, where the speech library looks for one first (the
// socket under $XDG_RUNTIME_DIR/speech-dispatcher/): it listens, so the library connects and
// sends its greeting, but no reply comes (Answers::Nothing: nothing even takes the connection),
// or none after the reply to the greeting (Answers::Greeting). The library's threads then wait
// on the socket for as long as the program runs, as with a service that was stopped.
class SilentSpeechService {
public:
    enum class Answers { Nothing, Greeting };

    SilentSpeechService(const QString& runtimeFolder, Answers answers) : folder_(runtimeFolder) {
        const QString path = folder_ + QStringLiteral("/speech-dispatcher/speechd.sock");
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (!QDir(folder_).mkpath(QStringLiteral("speech-dispatcher")) ||
            size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listening < 0) return;
        if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listening, 16) != 0 || ::pipe2(answered_, O_CLOEXEC) != 0) {
            ::close(listening);
            return;
        }
        socket_ = listening;
        if (answers == Answers::Greeting) greeter_ = std::thread([this] { greet(); });
    }
    ~SilentSpeechService() {
        // Wakes the greeter from its accept or its read.
        if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
        if (const int client = client_.load(); client >= 0) ::shutdown(client, SHUT_RDWR);
        if (greeter_.joinable()) greeter_.join();
        for (const int descriptor : {client_.load(), socket_, answered_[0], answered_[1]})
            if (descriptor >= 0) ::close(descriptor);
    }
    SilentSpeechService(const SilentSpeechService&) = delete;
    SilentSpeechService& operator=(const SilentSpeechService&) = delete;

    bool listens() const { return socket_ >= 0; }

    // What a program needs to look for its service here, as a session's own does.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_);
        environment.insert(QStringLiteral("SPEECHD_ADDRESS"),
                           QStringLiteral("unix_socket:") + folder_ +
                               QStringLiteral("/speech-dispatcher/speechd.sock"));
        return environment;
    }

    // Waits until a client has connected, and has been answered where the service answers;
    // false when none came within `milliseconds`.
    bool waitForClient(int milliseconds) const {
        if (socket_ < 0) return false;
        // Untaken, the client waits in the listen queue.
        pollfd waiting{greeter_.joinable() ? answered_[0] : socket_, POLLIN, 0};
        return ::poll(&waiting, 1, milliseconds) == 1;
    }

private:
    // The reply to the client's first line, then nothing until the client goes.
    void greet() {
        const int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        client_.store(client);
        QByteArray line;
        char byte = 0;
        while (!line.endsWith("\r\n") && ::read(client, &byte, 1) == 1) line += byte;
        const char reply[] = "208 OK CLIENT NAME SET\r\n";
        if (!line.endsWith("\r\n") || ::write(client, reply, sizeof reply - 1) < 0) return;
        if (::write(answered_[1], "a", 1) != 1) return;
        while (::read(client, &byte, 1) == 1) {
        }
    }

    QString folder_;
    int socket_ = -1;
    int answered_[2] = {-1, -1};
    std::atomic<int> client_{-1};
    std::thread greeter_;
};

}  // namespace testsupport
