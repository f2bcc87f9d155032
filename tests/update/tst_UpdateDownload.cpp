#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <memory>

#include "core/CodeBaseGlv.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/update/UpdateFixture.h"
#include "update/wAutoUpdate.h"

using Reply = LoopbackServer::Reply;

namespace {
constexpr qint64 M = 1048576;

QByteArray release(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20260214);
    for (char& byte : bytes) byte = static_cast<char>(generator.bounded(256));
    return bytes;
}
}  // namespace

// Accepting the offer downloads the release into the chosen file under the progress window.
class UpdateDownload : public QObject {
    Q_OBJECT
    std::unique_ptr<UpdateFixture> f;
    QString target;

    // Offers a release served as `reply` from `path`, accepts it and saves it to `target`;
    // returns the progress window, which the download has just started under.
    wAutoUpdate* startDownload(const Reply& reply, const QString& path = "/files/z.zip",
                               QByteArray url = {}) {
        f->server.serve(path, reply);
        if (url.isEmpty()) url = f->server.url(path).toEncoded();
        f->servePage(UpdateFixture::page("2.1.0", url, "Zandrel 2.1"));
        f->fakes.messages->answers << 0;
        f->fakes.fileDialogs->saveAnswers << target;
        f->check(false);
        return wAutoUpdate::existing();
    }

    static bool gone(const QPointer<wAutoUpdate>& window) {
        return window.isNull() && !wAutoUpdate::existing();
    }

private slots:
    void init() {
        f = std::make_unique<UpdateFixture>();
        target = f->desktopPath(QStringLiteral("zandrel_osx.zip"));
    }
    void cleanup() {
        if (wAutoUpdate* open = wAutoUpdate::existing()) open->close();
        QTRY_COMPARE(wAutoUpdate::existing(), nullptr);
        f.reset();
    }

    void completes() {
        const QByteArray body = release(5 * M);
        QPointer<wAutoUpdate> window = startDownload(Reply{Reply::Answer, 200, body});
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Downloading ..."));
        QCOMPARE(window->stTitle->text(), QStringLiteral("Zandrel 2.1"));
        QCOMPARE(window->pbDownload->value(), 0);
        QList<int> values;
        QStringList lines;
        connect(window->pbDownload, &QProgressBar::valueChanged, this, [&](int value) {
            values << value;
            lines << window->stProgress->text();
        });

        QTRY_VERIFY_WITH_TIMEOUT(gone(window), 30000);
        QVERIFY2(values.size() > 1, "the bar moves during the download");
        QVERIFY(std::is_sorted(values.begin(), values.end()));
        QCOMPARE(lines.last(), QStringLiteral("5MB of 5 MB"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == body);
        QCOMPARE(f->desktopFiles(), QStringList{"zandrel_osx.zip"});
        QCOMPARE(f->fakes.messages->shown.size(), 1);  // the offer only
    }

    // A failed download reports its code in the window and leaves no file behind.
    void fails_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QString>("title");
        QTest::newRow("cut off") << int(Reply::CutOff) << 200 << QByteArray() << "Error: 2";
        QTest::newRow("error page") << int(Reply::Answer) << 404 << QByteArray() << "Error: 203";
        QTest::newRow("plain http elsewhere")
            << int(Reply::Answer) << 200 << QByteArray("http://zandrel.example/z.zip")
            << "Error: 301";
        QTest::newRow("no address") << int(Reply::Answer) << 200 << QByteArray("") << "Error: 301";
    }
    void fails() {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, url);
        QFETCH(QString, title);
        const QByteArray body = release(3 * M);
        QPointer<wAutoUpdate> window;
        if (url.isNull()) {
            window = startDownload(Reply{Reply::Kind(kind), status, body});
        } else {
            // The page names the address itself.
            f->servePage(UpdateFixture::page("2.1.0", url, "Zandrel 2.1"));
            f->fakes.messages->answers << 0;
            f->fakes.fileDialogs->saveAnswers << target;
            f->check(true);
            window = wAutoUpdate::existing();
        }
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(window->stTitle->text().startsWith("Error: "), 30000);
        QCOMPARE(window->stTitle->text(), title);
        QVERIFY(window->isVisible());
        QTRY_COMPARE(f->desktopFiles(), QStringList());
        QCOMPARE(f->fakes.messages->shown.size(), 1);

        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
        QTRY_VERIFY(gone(window));
    }

    // Cancel, or the window's close box, stops a running download and removes what it wrote.
    void stops_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void stops() {
        QFETCH(bool, closeBox);
        QPointer<wAutoUpdate> window = startDownload(Reply{Reply::Stall, 200, release(4 * M)});
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(window->pbDownload->value() > 0, 30000);
        QVERIFY(window->stProgress->text().endsWith(QStringLiteral("MB of 4 MB")));
        if (closeBox)
            window->close();
        else
            QTest::mouseClick(window->btnCancel, Qt::LeftButton);
        QTRY_VERIFY(gone(window));
        QCOMPARE(f->desktopFiles(), QStringList());
    }

    // A second download takes over the open window; the first one stops.
    void secondDownloadTakesOver() {
        QPointer<wAutoUpdate> window = startDownload(Reply{Reply::Stall, 200, release(4 * M)});
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(window->pbDownload->value() > 0, 30000);

        const QByteArray body = release(M);
        f->server.serve("/files/second.zip", Reply{Reply::Answer, 200, body});
        f->servePage(UpdateFixture::page("2.2.0", f->server.url("/files/second.zip").toEncoded(),
                                         "Zandrel 2.2"));
        f->fakes.messages->answers << 0;
        const QString second = f->desktopPath(QStringLiteral("second.zip"));
        f->fakes.fileDialogs->saveAnswers << second;
        f->check(true);
        QCOMPARE(wAutoUpdate::existing(), window.data());
        QCOMPARE(window->stTitle->text(), QStringLiteral("Zandrel 2.2"));

        QTRY_VERIFY_WITH_TIMEOUT(gone(window), 30000);
        QCOMPARE(f->desktopFiles(), QStringList{"second.zip"});
        QFile file(second);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == body);
    }

    void cancelButtonHeight_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("height");
        QTest::newRow("Mac OS X") << "M" << 20;
        QTest::newRow("Linux") << "L" << 30;
        QTest::newRow("none") << "" << 20;
    }
    void cancelButtonHeight() {
        QFETCH(QString, platform);
        QFETCH(int, height);
        const QString before = mCodeBaseGlv::GETpPlatform();
        mCodeBaseGlv::SETpPlatform(platform);
        wAutoUpdate* window = wAutoUpdate::instance();
        mCodeBaseGlv::SETpPlatform(before);
        QCOMPARE(window->btnCancel->geometry(), QRect(300, 124, 80, height));
        QCOMPARE(window->size(), QSize(400, 160));
        QCOMPARE(window->pbDownload->maximum(), 100);
        QCOMPARE(window->stProgress->text(), QString());
    }
};

ZANDREL_TEST(UpdateDownload);
#include "tst_UpdateDownload.moc"
