#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QUrl>

#include "tests/update/LoopbackServer.h"

// The maker's site as the real program reaches it in a test, under its own name and over
// verified TLS, with nothing of the program changed: the program's user (the test plugin)
// sends connections through this HTTP proxy on 127.0.0.1 and trusts the site's test
// certificate. The proxy takes each CONNECT, speaks TLS as the site, and hands the requests
// to a plain loopback server, which answers them as scripted and counts them.
class MakerSite : public QTcpServer {
    Q_OBJECT
public:
    MakerSite();

    // The site's address for a path, as the program asks for it.
    static QUrl url(const QString& path);
    // What the program's user needs to reach the site: proxy and trust.
    QProcessEnvironment environment() const;

    LoopbackServer server;
    // The hosts and ports the program asked the proxy for.
    QStringList tunnels;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QTemporaryFile trust_;
};
