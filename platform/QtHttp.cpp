#include "platform/QtHttp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

namespace platform {

namespace {

// Redirects are followed only to addresses that could have been asked for directly.
QNetworkReply* startGet(QNetworkAccessManager& manager, const QUrl& url) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (QtHttp::isPermittedAddress(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    return reply;
}

class QtDownload : public Download {
public:
    QtDownload(const QUrl& url, const QString& filePath) : file_(filePath) {
        if (!QtHttp::isPermittedAddress(url)) {
            failLater(QNetworkReply::ProtocolUnknownError,
                      QStringLiteral("Refused to download from %1").arg(url.toDisplayString()));
            return;
        }
        if (!file_.open(QIODevice::WriteOnly)) {
            failLater(QtHttp::FileError, file_.errorString());
            return;
        }
        // Nothing is destroyed once the program quits: stop then, so that no temporary file
        // stays behind where the file system has no unnamed ones.
        connect(qApp, &QCoreApplication::aboutToQuit, this, &QtDownload::stop);
        reply_ = startGet(manager_, url);
        connect(reply_, &QNetworkReply::readyRead, this, &QtDownload::writeAvailable);
        connect(reply_, &QNetworkReply::downloadProgress, this, &Download::receiveProgress);
        connect(reply_, &QNetworkReply::finished, this, &QtDownload::finish);
    }

    ~QtDownload() override { stop(); }

    void cancel() override { stop(); }

private:
    void failLater(int code, const QString& message) {
        QTimer::singleShot(0, this, [this, code, message] { emit error(code, message); });
    }

    void writeAvailable() {
        const QByteArray data = reply_->readAll();
        if (file_.write(data) != data.size()) {
            writeFailed_ = true;
            reply_->abort();
        }
    }

    void finish() {
        QNetworkReply* reply = reply_.data();
        reply_.clear();
        reply->deleteLater();
        if (!writeFailed_ && reply->error() == QNetworkReply::NoError) {
            const QByteArray rest = reply->readAll();
            if (file_.write(rest) == rest.size() && file_.commit()) {
                emit downloadComplete();
                return;
            }
            writeFailed_ = true;
        }
        const int code = writeFailed_ ? QtHttp::FileError : static_cast<int>(reply->error());
        const QString message = writeFailed_ ? file_.errorString() : reply->errorString();
        discardFile();
        emit error(code, message);
    }

    // Stops a running transfer without raising its events and throws away what was written.
    void stop() {
        if (reply_) {
            QNetworkReply* reply = reply_.data();
            reply_.clear();
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
        discardFile();
    }

    void discardFile() {
        if (file_.isOpen()) {
            file_.cancelWriting();
            file_.commit();  // with writing cancelled this removes the temporary file
        }
    }

    QNetworkAccessManager manager_;
    QSaveFile file_;
    QPointer<QNetworkReply> reply_;
    bool writeFailed_ = false;
};

}  // namespace

bool QtHttp::isPermittedAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    // Plain http only where the traffic never leaves this machine (the tests' own server).
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost")) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QByteArray QtHttp::get(const QUrl& url, int timeoutSeconds) {
    if (!isPermittedAddress(url)) return {};
    QNetworkAccessManager manager;
    QNetworkReply* reply = startGet(manager, url);
    // The caller waits for the page, but events keep running meanwhile.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(std::max(0, timeoutSeconds) * 1000);
    if (!reply->isFinished()) loop.exec();
    QByteArray body;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) body = reply->readAll();
    reply->abort();
    delete reply;
    return body;
}

std::unique_ptr<Download> QtHttp::download(const QUrl& url, const QString& filePath) {
    return std::make_unique<QtDownload>(url, filePath);
}

}  // namespace platform
