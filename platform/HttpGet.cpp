#include "platform/HttpGet.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/QtHttp.h"

namespace platform {

namespace {

int statusOf(const QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isSuccess(int status) {
    return status >= 200 && status < 300;
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

HttpGet::HttpGet(const QUrl& url, bool plainLoopback, QObject* parent)
    : QObject(parent), plainLoopback_(plainLoopback) {
    request(url);
}

HttpGet::~HttpGet() {
    dropReply();
}

void HttpGet::abort() {
    dropReply();
}

void HttpGet::request(const QUrl& url) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    reply_ = manager_.get(request);
    reply_->setReadBufferSize(kReadBufferSize);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &HttpGet::followRedirect);
    connect(reply_, &QNetworkReply::readyRead, this, &HttpGet::read);
    connect(reply_, &QNetworkReply::finished, this, &HttpGet::replyFinished);
}

void HttpGet::read() {
    if (followRedirect()) return;
    const QByteArray bytes = reply_->readAll();
    // An error page is not what was asked for: it is read and dropped.
    if (bytes.isEmpty() || !isSuccess(statusOf(reply_))) return;
    received_ += bytes.size();
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    emit bodyReceived(bytes, received_, length.isValid() ? length.toLongLong() : -1);
}

// Moves on to the next hop once a reply's headers say it is a redirect; true when it did (or
// ended the transfer instead).
bool HttpGet::followRedirect() {
    if (!reply_ || !isRedirect(statusOf(reply_))) return false;
    const QByteArray location = reply_->rawHeader("Location");
    if (location.isEmpty()) return false;
    const QUrl target = reply_->url().resolved(QUrl::fromEncoded(location));
    dropReply();
    if (++redirects_ > kMaxRedirects)
        end(QNetworkReply::TooManyRedirectsError, QStringLiteral("Too many redirects"));
    else if (!QtHttp::isPermittedAddress(target, plainLoopback_))
        end(QNetworkReply::InsecureRedirectError,
            QStringLiteral("Refused redirect to %1").arg(target.toDisplayString()));
    else
        request(target);
    return true;
}

void HttpGet::replyFinished() {
    if (followRedirect()) return;
    read();
    QNetworkReply* reply = reply_.data();
    if (!reply) return;
    const int status = statusOf(reply);
    if (reply->error() != QNetworkReply::NoError)
        end(reply->error(), reply->errorString());
    else if (!isSuccess(status))
        end(QNetworkReply::ProtocolFailure, QStringLiteral("HTTP status %1").arg(status));
    else
        end(QNetworkReply::NoError, {});
}

void HttpGet::end(int error, const QString& message) {
    dropReply();
    emit finished(error, message);
}

void HttpGet::dropReply() {
    if (!reply_) return;
    QNetworkReply* reply = reply_.data();
    reply_.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

}  // namespace platform
