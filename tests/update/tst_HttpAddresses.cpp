#include <QTest>

#include "platform/QtHttp.h"
#include "tests/testsupport/TestRegistry.h"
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

    void refusedAddressIsNeverAsked() {
        platform::QtHttp http;
        QCOMPARE(http.get(QUrl("http://zandrel.example/autoupdate/zandrel_osx.html"), 5, 1024),
                 QByteArray());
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
