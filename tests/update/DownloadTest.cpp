#include "tests/update/DownloadTest.h"

#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include "platform/QtHttp.h"
#include "platform/Services.h"
#include "update/wAutoUpdate.h"

QByteArray DownloadTest::release(qint64 size) {
    QList<quint32> words((size + 3) / 4);
    QRandomGenerator(20260214).fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.constData()), size);
}

wAutoUpdate* DownloadTest::startDownload(const Reply& reply, const QString& path, QByteArray url) {
    if (url.isEmpty()) {
        f->server.serve(path, reply);
        url = f->server.url(path).toEncoded();
    }
    f->servePage(UpdateFixture::page("2.1.0", url, "Zandrel 2.1"));
    f->fakes.messages->answers << 0;
    f->fakes.fileDialogs->saveAnswers << target;
    f->check(false);
    return wAutoUpdate::existing();
}

void DownloadTest::writeOldRelease() {
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the release before");
}

void DownloadTest::verifyOldReleaseKept() {
    QCOMPARE(f->desktopFiles(), QStringList{"zandrel_osx.zip"});
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the release before"));
}

void DownloadTest::shrinkReadBounds() {
    auto* client = dynamic_cast<platform::QtHttp*>(platform::services().http.get());
    QVERIFY(client);
    client->setReadBounds(kReadBuffer, kPerTurn);
}

bool DownloadTest::gone(const QPointer<wAutoUpdate>& window) {
    return window.isNull() && !wAutoUpdate::existing();
}

bool DownloadTest::endsInError(const QPointer<wAutoUpdate>& window) {
    // Events run freely meanwhile, as in the program (QTest::qWaitFor sleeps between its looks,
    // which would hold a fast download back).
    const auto failed = [&] {
        return window && window->stTitle->text().startsWith(QStringLiteral("Error: "));
    };
    QEventLoop loop;
    QTimer look;
    connect(&look, &QTimer::timeout, &loop, [&] {
        if (!window || failed()) loop.quit();
    });
    look.start(50);
    loop.exec();
    return failed();
}

void DownloadTest::init() {
    f = std::make_unique<UpdateFixture>();
    target = f->desktopPath(QStringLiteral("zandrel_osx.zip"));
}

void DownloadTest::cleanup() {
    if (wAutoUpdate* open = wAutoUpdate::existing()) open->close();
    QTRY_COMPARE(wAutoUpdate::existing(), nullptr);
    f.reset();
}
