#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/HttpGet.h"
#include "tests/update/UpdateFixture.h"

class wAutoUpdate;

// What the download test classes share: each test offers a release, accepts it and saves it to
// `target` on the fake Desktop, under the progress window, and looks at how the download ended.
class DownloadTest : public QObject {
    Q_OBJECT
protected:
    using Reply = LoopbackServer::Reply;
    static constexpr qint64 K = 1024;
    static constexpr qint64 M = 1024 * K;
    // The reader's bounds shrunk 32 times from the program's (see shrinkReadBounds).
    static constexpr qint64 kReadBuffer = platform::HttpGet::kReadBufferSize / 32;
    static constexpr qint64 kPerTurn = platform::HttpGet::kBytesPerTurn / 32;

    // Bytes that do not pack, the same for a size each time.
    static QByteArray release(qint64 size);

    // Offers a release served as `reply` from `path` (or found at `url`), accepts it and saves
    // it to `target`; returns the progress window, which the download has just started under.
    wAutoUpdate* startDownload(const Reply& reply, const QString& path = "/files/z.zip",
                               QByteArray url = {});
    // Puts a file where the download goes, for the checks that a failure keeps it as it was.
    void writeOldRelease();
    void verifyOldReleaseKept();
    // The downloads started from now on read through kReadBuffer and hand on kPerTurn a turn,
    // so that a row shows what those bounds do with bodies of KiB rather than MiB.
    static void shrinkReadBounds();

    static bool gone(const QPointer<wAutoUpdate>& window);
    // Waits for the download to end, however long it takes; true when it failed, false when it
    // reported success.
    static bool endsInError(const QPointer<wAutoUpdate>& window);

    std::unique_ptr<UpdateFixture> f;
    QString target;

private slots:
    void init();
    void cleanup();
};
