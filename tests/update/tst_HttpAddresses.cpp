#include <QFileInfo>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/QtHttp.h"
#include "platform/Services.h"
#include "tests/testsupport/RowInChild.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/update/LoopbackCertificate.h"
#include "tests/update/LoopbackServer.h"
#include "update/UpdateChecker.h"

// The update channel hands the user a program: it travels over HTTPS only. Plain http to this
// machine's loopback addresses is an allowance that only the tests turn on for their own server.
class HttpAddresses : public QObject {
    Q_OBJECT
private slots:
    void permitted_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("shipped");        // permitted in the program as shipped
        QTest::addColumn<bool>("plainLoopback");  // permitted with the tests' allowance
        const auto row = [](const char* name, const char* url, bool shipped, bool loopback) {
            QTest::newRow(name) << QString::fromUtf8(url) << shipped << loopback;
        };
        row("https", "https://zandrel.example/autoupdate/zandrel_osx.html", true, true);
        row("https upper case", "HTTPS://ZANDREL.EXAMPLE/z.zip", true, true);
        row("https loopback", "https://127.0.0.1:8443/z.zip", true, true);
        row("http elsewhere", "http://zandrel.example/z.zip", false, false);
        row("http private address", "http://192.168.1.2/z.zip", false, false);
        row("http loopback", "http://127.0.0.1:8080/z.zip", false, true);
        row("http loopback range", "http://127.4.5.6/z.zip", false, true);
        row("http localhost", "http://localhost/z.zip", false, true);
        row("http ipv6 loopback", "http://[::1]:8080/z.zip", false, true);
        row("http loopback look-alike", "http://127.0.0.1.example/z.zip", false, false);
        row("ftp", "ftp://zandrel.example/z.zip", false, false);
        row("file", "file:///etc/passwd", false, false);
        row("empty", "", false, false);
        row("no host", "https:///z.zip", false, false);
    }
    void permitted() {
        QFETCH(QString, url);
        QFETCH(bool, shipped);
        QFETCH(bool, plainLoopback);
        QCOMPARE(platform::QtHttp::isPermittedAddress(QUrl(url), false), shipped);
        QCOMPARE(platform::QtHttp::isPermittedAddress(QUrl(url), true), plainLoopback);
    }

    // The program's own client, as start-up makes it, asks a plain-http server on this machine
    // nothing: neither when the page or the download names it, nor when an HTTPS server
    // redirects there.
    void shippedProgramSpeaksNoPlainHttp_data() {
        QTest::addColumn<bool>("redirect");
        QTest::addColumn<bool>("download");
        QTest::newRow("page at the address") << false << false;
        QTest::newRow("page redirected") << true << false;
        QTest::newRow("download at the address") << false << true;
        QTest::newRow("download redirected") << true << true;
    }
    void shippedProgramSpeaksNoPlainHttp() {
        QFETCH(bool, redirect);
        QFETCH(bool, download);
        trustLoopbackCertificate();
        LoopbackServer plain;
        plain.serve(QStringLiteral("/z"), QByteArray("<version>9.9.9</version>"));
        LoopbackServer https(true);
        https.serve(QStringLiteral("/z"), LoopbackServer::Reply{LoopbackServer::Reply::Redirect,
                                                                302, plain.url("/z").toEncoded()});
        const QUrl url = redirect ? https.url("/z") : plain.url("/z");
        std::unique_ptr<platform::Http> http = std::move(platform::makeQtServices()->http);

        if (download) {
            QTemporaryDir folder;
            const QString file = folder.filePath(QStringLiteral("z.zip"));
            std::unique_ptr<platform::Download> started = http->download(url, file, 5, 30);
            QSignalSpy failed(started.get(), &platform::Download::error);
            QVERIFY(failed.wait(10000));
            QCOMPARE(failed.first().first().toInt(),
                     redirect ? int(QNetworkReply::InsecureRedirectError)
                              : int(QNetworkReply::ProtocolUnknownError));
            QVERIFY(!QFileInfo::exists(file));
        } else {
            QCOMPARE(http->get(url, 5, 1024), QByteArray());
        }
        // The HTTPS server was asked, so the refusal is the redirect's.
        QCOMPARE(https.requests, redirect ? QStringList{"/z"} : QStringList{});
        QCOMPARE(plain.requests, QStringList{});
    }

    // The same client fetches over HTTPS, so the refusals above are of plain http alone.
    void shippedProgramSpeaksHttps() {
        trustLoopbackCertificate();
        LoopbackServer https(true);
        https.serve(QStringLiteral("/z"), QByteArray("<version>9.9.9</version>"));
        std::unique_ptr<platform::Http> http = std::move(platform::makeQtServices()->http);
        QCOMPARE(http->get(https.url("/z"), 5, 1024), QByteArray("<version>9.9.9</version>"));
    }

    // HTTPS holds only with a certificate that the system trusts and that names the host asked:
    // otherwise neither the page nor the download is taken. Each row runs in a process of its
    // own, since trust, once given, holds for the whole process.
    void certificateMustHold_data() {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("taken");
        QTest::newRow("trusted, its own name") << true << "127.0.0.1" << true;
        QTest::newRow("untrusted") << false << "127.0.0.1" << false;
        QTest::newRow("trusted, another name") << true << "localhost" << false;
    }
    void certificateMustHold() {
        if (testsupport::ranInChild(this)) return;
        QFETCH(bool, trusted);
        QFETCH(QString, host);
        QFETCH(bool, taken);
        if (trusted) trustLoopbackCertificate();
        LoopbackServer https(true);
        https.serve(QStringLiteral("/z"), QByteArray("<version>9.9.9</version>"));
        QUrl url = https.url(QStringLiteral("/z"));
        url.setHost(host);
        std::unique_ptr<platform::Http> http = std::move(platform::makeQtServices()->http);
        QCOMPARE(http->get(url, 5, 1024),
                 taken ? QByteArray("<version>9.9.9</version>") : QByteArray());

        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("z.zip"));
        std::unique_ptr<platform::Download> started = http->download(url, file, 5, 30);
        QSignalSpy failed(started.get(), &platform::Download::error);
        QSignalSpy completed(started.get(), &platform::Download::downloadComplete);
        QVERIFY(QTest::qWaitFor([&] { return !failed.isEmpty() || !completed.isEmpty(); }, 30000));
        QCOMPARE(completed.size(), taken ? 1 : 0);
        if (!taken)
            QCOMPARE(failed.first().first().toInt(), int(QNetworkReply::SslHandshakeFailedError));
        QCOMPARE(QFileInfo::exists(file), taken);
    }

    // Through a proxy on this machine, which would answer for any address, a refused address
    // brings nothing back and is never even asked for.
    void refusedAddressIsNeverAsked() {
        const QString refused =
            QStringLiteral("http://zandrel.example/autoupdate/zandrel_osx.html");
        LoopbackServer proxy;
        proxy.serve(refused, QByteArray("<version>9.9.9</version>"));
        const QNetworkProxy previous = QNetworkProxy::applicationProxy();
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy,
                                                         QStringLiteral("127.0.0.1"),
                                                         quint16(proxy.url(QString()).port())));
        platform::QtHttp http;
        http.allowPlainHttpOnLoopback();
        const QByteArray page = http.get(QUrl(refused), 5, 1024);
        QNetworkProxy::setApplicationProxy(previous);
        QCOMPARE(page, QByteArray());
        QCOMPARE(proxy.requests, QStringList());
    }

    void programAsksTheMaker() {
        update::setUpdateFolder({});
        update::setPageTimeoutSeconds(0);
        QCOMPARE(update::updatePageAddress(update::kUpdateKey),
                 QUrl("https://zandrel.example/autoupdate/zandrel_osx.html"));
        QCOMPARE(update::pageTimeoutSeconds(), 5);
    }
};

ZANDREL_TEST(HttpAddresses);
#include "tst_HttpAddresses.moc"
