#pragma once

#include "platform/Http.h"
#include "platform/HttpGet.h"

namespace platform {

// HTTP on Qt Network. Only HTTPS travels to other machines: the update channel hands the user
// a program to install, so its page and its download must not be open to tampering on the way.
// Plain http is never spoken, not even to this machine, unless tests turn it on for loopback
// addresses, where they run their own server.
// Redirects are followed up to a limit, each hop held to the same rule; a loop, too many hops
// or a refused hop fails the request (TooManyRedirectsError, InsecureRedirectError).
class QtHttp : public Http {
public:
    QByteArray get(const QUrl& url, int timeoutSeconds, qint64 maxBytes) override;
    // The download writes to a temporary file beside filePath and renames it into place once
    // every byte of the reply is on disk, so a failure, a cancel or quitting never leaves half a
    // file behind, and a file that held the name before stays as it was until then.
    // Errors carry QNetworkReply::NetworkError codes, or FileError when the file cannot be
    // written; an address that may not be used fails with QNetworkReply::ProtocolUnknownError,
    // a reply head that is too long or malformed, a partial or empty reply or a packed body
    // cut short with ProtocolFailure, a reply whose end the connection's end does not prove
    // with RemoteHostClosedError, and a head that does not come in time or a transfer that
    // stalls or trickles with TimeoutError.
    std::unique_ptr<Download> download(const QUrl& url, const QString& filePath, int headSeconds,
                                       int stallSeconds) override;

    static constexpr int FileError = 1000;
    // A download whose server announces no length, or packs the body, stops with
    // UnknownContentError beyond this many bytes (unpacked), and the bytes written so far are
    // dropped. One with a length ends there: the reader hands on no more.
    static constexpr qint64 kLongestUnsizedDownload = qint64(1024) * 1024 * 1024;
    // For tests only, which show that bound without moving a gigabyte: the downloads this client
    // starts from now on stop beyond `bytes` instead.
    void setLongestUnsizedDownload(qint64 bytes) { longestUnsized_ = bytes; }
    // For tests only, which show the reader's byte bounds (HttpGet::Limits) with little data: the
    // downloads this client starts from now on read through these instead.
    void setReadBounds(qint64 readBufferSize, qint64 bytesPerTurn) {
        readBufferSize_ = readBufferSize;
        bytesPerTurn_ = bytesPerTurn;
    }

    // For tests only, whose own server speaks plain http on this machine: allows http to
    // 127.0.0.0/8, ::1 and localhost too. The program never turns it on.
    void allowPlainHttpOnLoopback() { plainLoopback_ = true; }

    // True for https addresses with a host, and, when plainLoopback, for http on 127.0.0.0/8,
    // ::1 and localhost.
    static bool isPermittedAddress(const QUrl& url, bool plainLoopback);

private:
    bool plainLoopback_ = false;
    qint64 longestUnsized_ = kLongestUnsizedDownload;
    qint64 readBufferSize_ = HttpGet::kReadBufferSize;
    qint64 bytesPerTurn_ = HttpGet::kBytesPerTurn;
};

}  // namespace platform
