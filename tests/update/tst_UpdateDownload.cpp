#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "core/CodeBaseGlv.h"
#include "tests/testsupport/FileSizeLimit.h"
#include "tests/testsupport/Packed.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/update/DownloadTest.h"
#include "update/wAutoUpdate.h"

// Accepting the offer downloads the release into the chosen file under the progress window.
// (How the download holds out against a server that misbehaves: DownloadBounds; how the reply
// may be framed, packed and redirected: DownloadFraming.)
class UpdateDownload : public DownloadTest {
    Q_OBJECT

private slots:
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

    // A failed download reports its code in the window; the file that held the chosen name
    // before is kept as it was, and nothing else is left behind. A reply is a download only
    // when it is the whole of what was asked for and its end is proven.
    void fails_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");    // null: 64 KiB of the release
        QTest::addColumn<QByteArray>("fields");  // further header lines
        QTest::addColumn<QByteArray>("url");     // null: the server's own
        QTest::addColumn<QString>("title");
        const QByteArray none;
        const QByteArray v11 = "HTTP/1.1";
        const QByteArray packed = gzip(release(16 * K));
        QTest::newRow("cut off") << int(Reply::CutOff) << v11 << 200 << none << none << none
                                 << "Error: 2";
        QTest::newRow("cut short without a length")
            << int(Reply::Severed) << v11 << 200 << release(6 * K) << none << none << "Error: 2";
        QTest::newRow("HTTP/1.0, cut short") << int(Reply::Severed) << QByteArray("HTTP/1.0") << 200
                                             << release(6 * K) << none << none << "Error: 2";
        QTest::newRow("closed right after the head")
            << int(Reply::Severed) << v11 << 200 << QByteArray("") << none << none << "Error: 2";
        QTest::newRow("partial") << int(Reply::Answer) << v11 << 206 << release(16 * K)
                                 << QByteArray("Content-Range: bytes 0-16383/49152\r\n") << none
                                 << "Error: 399";
        QTest::newRow("no content")
            << int(Reply::Answer) << v11 << 204 << QByteArray("") << none << none << "Error: 399";
        QTest::newRow("empty") << int(Reply::Answer) << v11 << 200 << QByteArray("") << none << none
                               << "Error: 399";
        QTest::newRow("packed, nothing inside")
            << int(Reply::Answer) << v11 << 200 << gzip(QByteArray())
            << QByteArray("Content-Encoding: gzip\r\n") << none << "Error: 399";
        QTest::newRow("packed, cut inside a whole body")
            << int(Reply::Answer) << v11 << 200 << packed.first(packed.size() / 2)
            << QByteArray("Content-Encoding: gzip\r\n") << none << "Error: 399";
        QTest::newRow("packed twice, named on two lines")
            << int(Reply::Answer) << v11 << 200 << gzip(packed)
            << QByteArray("Content-Encoding: gzip\r\nContent-Encoding: gzip\r\n") << none
            << "Error: 399";
        QTest::newRow("error page")
            << int(Reply::Answer) << v11 << 404 << none << none << none << "Error: 203";
        QTest::newRow("plain http elsewhere")
            << int(Reply::Answer) << v11 << 200 << none << none
            << QByteArray("http://zandrel.example/z.zip") << "Error: 301";
        QTest::newRow("no address")
            << int(Reply::Answer) << v11 << 200 << none << none << QByteArray("") << "Error: 301";
    }
    void fails() {
        QFETCH(int, kind);
        QFETCH(QByteArray, version);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, fields);
        QFETCH(QByteArray, url);
        QFETCH(QString, title);
        writeOldRelease();
        QPointer<wAutoUpdate> window;
        if (url.isNull()) {
            window = startDownload(Reply{Reply::Kind(kind), status,
                                         body.isNull() ? release(64 * K) : body, fields, version});
        } else {
            // The page names the address itself.
            f->servePage(UpdateFixture::page("2.1.0", url, "Zandrel 2.1"));
            f->fakes.messages->answers << 0;
            f->fakes.fileDialogs->saveAnswers << target;
            f->check(true);
            window = wAutoUpdate::existing();
        }
        QVERIFY(window);
        QVERIFY(endsInError(window));
        QCOMPARE(window->stTitle->text(), title);
        QVERIFY(window->isVisible());
        QVERIFY2(window->pbDownload->value() < window->pbDownload->maximum(),
                 "a failed download never shows a full bar");
        verifyOldReleaseKept();
        QCOMPARE(f->fakes.messages->shown.size(), 1);

        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
        QTRY_VERIFY(gone(window));
    }

    // A write that fails, even in the last few bytes, is the download's error: nothing cut short
    // is left, and the file that held the chosen name before is kept as it was.
    void failingWriteKeepsTheOldFile_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("early") << 3 * M << M;
        // The last slice arrives alone and is small enough for a buffered writer to hold back.
        QTest::newRow("last bytes") << 256 * M / 1024 + 100 << 256 * M / 1024 + 90;
    }
    void failingWriteKeepsTheOldFile() {
        QFETCH(qint64, size);
        QFETCH(qint64, limit);
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the release before");
        old.close();
        QPointer<wAutoUpdate> window = startDownload(Reply{Reply::Answer, 200, release(size)});
        QVERIFY(window);
        {
            testsupport::FileSizeLimit fileSizeLimit(limit);
            QVERIFY(endsInError(window));
            QCOMPARE(window->stTitle->text(), QStringLiteral("Error: 1000"));
        }
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the release before"));
        QCOMPARE(f->desktopFiles(), QStringList{"zandrel_osx.zip"});
    }

    // Every byte arrived but the file cannot take its name (a folder holds it): an error, and
    // the bar does not stand full beside it as if the download had completed.
    void nameTakenByAFolderIsAnError() {
        QVERIFY(QDir().mkpath(target + "/inside"));
        QPointer<wAutoUpdate> window = startDownload(Reply{Reply::Answer, 200, release(M)});
        QVERIFY(window);
        QVERIFY(endsInError(window));
        QCOMPARE(window->stTitle->text(), QStringLiteral("Error: 1000"));
        QVERIFY2(window->pbDownload->value() < window->pbDownload->maximum(),
                 "a failed download never shows a full bar");
        QVERIFY(QFileInfo(target + "/inside").isDir());
        QCOMPARE(f->desktopFiles(), QStringList{});
        QDir(target).removeRecursively();
    }

    // Cancel, or the window's close box, stops a running download and removes what it wrote.
    void stops_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("close box") << "close box";
        QTest::newRow("quit") << "quit";
    }
    void stops() {
        QFETCH(QString, how);
        QPointer<wAutoUpdate> window = startDownload(Reply{Reply::Stall, 200, release(4 * M)});
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(window->pbDownload->value() > 0, 30000);
        QVERIFY(window->stProgress->text().endsWith(QStringLiteral("MB of 4 MB")));
        if (how == QLatin1String("quit")) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            qApp->exec();
            QTRY_COMPARE(f->desktopFiles(), QStringList());
            return;
        }
        if (how == QLatin1String("close box"))
            window->close();
        else
            QTest::mouseClick(window->btnCancel, Qt::LeftButton);
        QTRY_VERIFY(gone(window));
        QCOMPARE(f->desktopFiles(), QStringList());
    }

    // The window shows what is known: the amount so far while the total is unknown, and the
    // latest figures when the server pauses after a burst.
    void progressShowsWhatIsKnown() {
        QPointer<wAutoUpdate> window =
            startDownload(Reply{Reply::Endless, 200, release(256 * 1024)});
        QVERIFY(window);
        const QRegularExpression amount(QStringLiteral("^\\d+(\\.\\d+)?MB$"));
        QTRY_VERIFY_WITH_TIMEOUT(window->stProgress->text().startsWith("1"), 30000);
        QVERIFY2(amount.match(window->stProgress->text()).hasMatch(),
                 qPrintable(window->stProgress->text()));
        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
        QTRY_VERIFY(gone(window));

        window = startDownload(Reply{Reply::Stall, 200, release(4 * M)}, "/files/burst.zip");
        QVERIFY(window);
        QTRY_COMPARE_WITH_TIMEOUT(window->stProgress->text(), QStringLiteral("2MB of 4 MB"), 30000);
        QCOMPARE(window->pbDownload->value(), window->pbDownload->maximum() / 2);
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
