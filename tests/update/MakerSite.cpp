#include "tests/update/MakerSite.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace {

// Self-signed for zandrel.example, made for these tests alone.
const QByteArray kCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBaDCCAQ2gAwIBAgIUO1aQunCn2qFRcGh7zxShLAHj5egwCgYIKoZIzj0EAwIw
GjEYMBYGA1UEAwwPemFuZHJlbC5leGFtcGxlMCAXDTAwMDEwMTAwMDAwMFoYDzI5
OTkxMjMxMDAwMDAwWjAaMRgwFgYDVQQDDA96YW5kcmVsLmV4YW1wbGUwWTATBgcq
hkjOPQIBBggqhkjOPQMBBwNCAASSDVmCW9/QMURsQRAdS+gcWIaLS5NtzT/G+YDb
PzvRV8lb1TjN+E/iPAGnwACSM703EcCWnnudcF5f4t4LQr/Roy8wLTAPBgNVHRMB
Af8EBTADAQH/MBoGA1UdEQQTMBGCD3phbmRyZWwuZXhhbXBsZTAKBggqhkjOPQQD
AgNJADBGAiEA5hSkAH67EJmJvUVzXhSatPflXslNxQJr8i++TSmwz/QCIQCc+xqo
0HCjbw1rNAWoPZkFxAt40dtZOHEUleKdAvBK0A==
-----END CERTIFICATE-----
)";
const QByteArray kKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgJlF5SQVgC2f3/lNo
LO5yEGs8G1GKCzg9GQzkP6GLSK+hRANCAASSDVmCW9/QMURsQRAdS+gcWIaLS5Nt
zT/G+YDbPzvRV8lb1TjN+E/iPAGnwACSM703EcCWnnudcF5f4t4LQr/R
-----END PRIVATE KEY-----
)";

}  // namespace

MakerSite::MakerSite() {
    listen(QHostAddress::LocalHost, 0);
    if (trust_.open()) {
        trust_.write(kCertificate);
        trust_.flush();
    }
}

QUrl MakerSite::url(const QString& path) {
    return QUrl(QStringLiteral("https://zandrel.example") + path);
}

QProcessEnvironment MakerSite::environment() const {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("ZANDREL_USER_PROXY"),
                       QStringLiteral("127.0.0.1:%1").arg(serverPort()));
    environment.insert(QStringLiteral("ZANDREL_USER_TRUST"), trust_.fileName());
    return environment;
}

void MakerSite::incomingConnection(qintptr descriptor) {
    auto* program = new QSslSocket(this);
    program->setSocketDescriptor(descriptor);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(kCertificate));
    configuration.setPrivateKey(QSslKey(kKey, QSsl::Ec));
    program->setSslConfiguration(configuration);
    auto* upstream = new QTcpSocket(program);
    connect(program, &QSslSocket::readyRead, upstream, [this, program, upstream] {
        if (program->isEncrypted()) {
            // Written before the connection to the server stands, bytes wait until it does.
            upstream->write(program->readAll());
            return;
        }
        // First the proxy's head: "CONNECT host:port HTTP/1.1" and its fields.
        const QByteArray head = program->property("head").toByteArray() + program->readAll();
        program->setProperty("head", head);
        if (!head.contains("\r\n\r\n") || program->property("tunnel").isValid()) return;
        const QString target = QString::fromLatin1(head.split(' ').value(1));
        program->setProperty("tunnel", target);
        tunnels << target;
        program->write("HTTP/1.1 200 Connection established\r\n\r\n");
        program->startServerEncryption();
        upstream->connectToHost(QHostAddress::LocalHost, quint16(server.url("/").port()));
    });
    connect(upstream, &QTcpSocket::readyRead, program,
            [program, upstream] { program->write(upstream->readAll()); });
    connect(upstream, &QTcpSocket::disconnected, program, &QSslSocket::disconnectFromHost);
    connect(program, &QSslSocket::disconnected, program, &QObject::deleteLater);
}
