/*
 * Fetches pages and downloads files over HTTP through HttpGet. get waits for a whole body in a
 * local event loop that a quit signal can end. download returns a QtDownload, which writes each
 * received chunk into a PendingFile replacing the target path and commits it once HttpGet finishes
 * without error. A failure, a cancel, its destruction or the application's quit stops the transfer
 * and drops the pending file, so the target stays as it was until the commit.
 */
#include "platform/QtHttp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QTimer>

#include "platform/Errors.h"
#include "platform/HttpGet.h"
#include "platform/PendingFile.h"
#include "platform/ProcessSignals.h"

namespace platform {

namespace {

class QtDownload : public Download {
public:
    QtDownload(const QUrl& url, const QString& filePath, bool plainLoopback, HttpGet::Limits limits,
               qint64 longestUnsized)
        : longestUnsized_(longestUnsized) {
        if (!QtHttp::isPermittedAddress(url, plainLoopback)) {
            // Reported from the event loop: a signal emitted in the constructor would reach no
            // receiver, since the caller can connect only once the constructor has returned.
            failLater(QNetworkReply::ProtocolUnknownError,
                      QStringLiteral("Refused to download from %1").arg(url.toDisplayString()));
            return;
        }
        try {
            file_ = PendingFile::openReplacing(filePath);
        } catch (const IOError& e) {
            failLater(QtHttp::FileError, QString::fromStdString(e.what()));
            return;
        }
        // Nothing is destroyed once the program quits: stop then, so that no temporary file
        // stays behind.
        connect(qApp, &QCoreApplication::aboutToQuit, this, &QtDownload::stop);
        // Owned by this download, so it goes when the download is destroyed.
        get_ = new HttpGet(url, plainLoopback, limits, this);
        connect(get_, &HttpGet::bodyReceived, this, &QtDownload::write);
        connect(get_, &HttpGet::finished, this, &QtDownload::finish);
    }

    ~QtDownload() override { stop(); }

    void cancel() override { stop(); }

private:
    void failLater(int code, const QString& message) {
        QTimer::singleShot(0, this, [this, code, message] { emit error(code, message); });
    }

    void write(const QByteArray& bytes, qint64 received, qint64 total) {
        // Checked before the bytes go to the file, so it never holds more than the limit. A
        // body with a length needs no such check: the reader hands on no byte past it.
        if (total < 0 && received > longestUnsized_) {
            fail(QNetworkReply::UnknownContentError,
                 QStringLiteral("More than %1 bytes without an announced length")
                     .arg(longestUnsized_));
            return;
        }
        try {
            file_->write(bytes);
        } catch (const IOError& e) {
            fail(QtHttp::FileError, QString::fromStdString(e.what()));
            return;
        }
        emit receiveProgress(received, total);
    }

    void finish(int code, const QString& message) {
        if (code != QNetworkReply::NoError) {
            fail(code, message);
            return;
        }
        try {
            file_->commit();
        } catch (const IOError& e) {
            fail(QtHttp::FileError, QString::fromStdString(e.what()));
            return;
        }
        // The committed file is let go, so a later stop from cancel, the destructor or aboutToQuit
        // has nothing left to drop.
        file_.reset();
        emit downloadComplete();
    }

    void fail(int code, const QString& message) {
        // The transfer is aborted and the file dropped before error reaches any receiver, whatever
        // that receiver then does with the download.
        stop();
        emit error(code, message);
    }

    // Stops a running transfer without raising its events and throws away what was written.
    void stop() {
        if (get_) get_->abort();
        file_.reset();
    }

    qint64 longestUnsized_;
    std::unique_ptr<PendingFile> file_;
    HttpGet* get_ = nullptr;
};

}  // namespace

bool QtHttp::isPermittedAddress(const QUrl& url, bool plainLoopback) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http") || !plainLoopback) return false;
    // Plain http only where the traffic never leaves this machine (the tests' own server).
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost")) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QByteArray QtHttp::get(const QUrl& url, int timeoutSeconds, qint64 maxBytes) {
    if (!isPermittedAddress(url, plainLoopback_)) return {};
    // The caller waits for the page, but events keep running meanwhile.
    QEventLoop loop;
    QByteArray body;
    bool done = false;
    bool complete = false;
    HttpGet request(url, plainLoopback_, HttpGet::Limits{std::max(0, timeoutSeconds) * 1000, 0, 0});
    const auto stop = [&] {
        done = true;
        loop.quit();
    };
    QObject::connect(&request, &HttpGet::bodyReceived, &loop,
                     [&](const QByteArray& bytes, qint64 received, qint64) {
                         // A page longer than maxBytes aborts without setting complete, so the
                         // caller gets nothing rather than a cut-off body.
                         if (received > maxBytes) {
                             request.abort();
                             stop();
                             return;
                         }
                         body += bytes;
                     });
    QObject::connect(&request, &HttpGet::finished, &loop, [&](int error, const QString&) {
        complete = error == QNetworkReply::NoError;
        stop();
    });
    // When the time runs out first, stop leaves complete false, so get returns an empty array.
    QTimer::singleShot(std::max(0, timeoutSeconds) * 1000, &loop, stop);
    // A quit before exec would not end a later exec, so a request that has already finished must
    // not start the loop.
    if (!done) execWait(loop);
    // Stops a request still running after a timeout or a quit signal; execWait returns at once
    // when a quit signal has already come.
    request.abort();
    return complete ? body : QByteArray();
}

std::unique_ptr<Download> QtHttp::download(const QUrl& url, const QString& filePath,
                                           int headSeconds, int stallSeconds) {
    // Seconds become milliseconds; stallSeconds is given as both the second and the third limit.
    return std::make_unique<QtDownload>(
        url, filePath, plainLoopback_,
        HttpGet::Limits{headSeconds * 1000, stallSeconds * 1000, stallSeconds * 1000,
                        readBufferSize_, bytesPerTurn_},
        longestUnsized_);
}

}  // namespace platform
