#include <QNetworkProxy>
#include <QTest>

#include "platform/QtHttp.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/update/LoopbackServer.h"
#include "update/UpdateChecker.h"

// The update channel hands the user a program: it travels over HTTPS, with plain http only on
// this machine's loopback addresses, where the tests run their own server.
class HttpAddresses : public QObject {
    Q_OBJECT
private slots:
    void permitted_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("permitted");
        QTest::newRow("https") << "https://zandrel.example/autoupdate/zandrel_osx.html" << true;
        QTest::newRow("https upper case") << "HTTPS://ZANDREL.EXAMPLE/z.zip" << true;
        QTest::newRow("http elsewhere") << "http://zandrel.example/z.zip" << false;
        QTest::newRow("http private address") << "http://192.168.1.2/z.zip" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/z.zip" << true;
        QTest::newRow("http loopback range") << "http://127.4.5.6/z.zip" << true;
        QTest::newRow("http localhost") << "http://localhost/z.zip" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]:8080/z.zip" << true;
        QTest::newRow("http loopback look-alike") << "http://127.0.0.1.example/z.zip" << false;
        QTest::newRow("ftp") << "ftp://zandrel.example/z.zip" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no host") << "https:///z.zip" << false;
    }
    void permitted() {
        QFETCH(QString, url);
        QFETCH(bool, permitted);
        QCOMPARE(platform::QtHttp::isPermittedAddress(QUrl(url)), permitted);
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
