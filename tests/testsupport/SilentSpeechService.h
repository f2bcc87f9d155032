#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <cstring>

namespace testsupport {

// A speech service that never answers, where the speech library looks for one first (the
// socket under $XDG_RUNTIME_DIR/speech-dispatcher/): it listens, so the library connects and
// sends its greeting, but nothing ever takes the connection or replies. The library's threads
// then wait on the socket for as long as the program runs, as with a service that was stopped.
class SilentSpeechService {
public:
    explicit SilentSpeechService(const QString& runtimeFolder) : folder_(runtimeFolder) {
        const QString path = folder_ + QStringLiteral("/speech-dispatcher/speechd.sock");
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (!QDir(folder_).mkpath(QStringLiteral("speech-dispatcher")) ||
            size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket_ < 0) return;
        if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket_, 16) != 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }
    ~SilentSpeechService() {
        if (socket_ >= 0) ::close(socket_);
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

    // Waits until a client has connected (it waits, untaken, in the listen queue); false when
    // none came within `milliseconds`.
    bool waitForClient(int milliseconds) const {
        pollfd waiting{socket_, POLLIN, 0};
        return socket_ >= 0 && ::poll(&waiting, 1, milliseconds) == 1;
    }

private:
    QString folder_;
    int socket_ = -1;
};

}  // namespace testsupport
