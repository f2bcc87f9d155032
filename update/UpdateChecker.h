#pragma once

#include <QString>
#include <QUrl>

namespace update {

// The key that names the update page and stems the suggested download file name.
inline const QString kUpdateKey = QStringLiteral("zandrel_osx");

// Hands the update check to the code base, whose sCheckForUpdates then runs it.
void installUpdateChecker();

// The update page of a key: the update folder of the maker's site, the key, ".html".
QUrl updatePageAddress(const QString& key);
// How long the page request may take, from asking to the last byte: 5 seconds. A download's
// reply must bring its status and header fields within the same time.
int pageTimeoutSeconds();
// A download that receives nothing for this long has stopped for good: 30 seconds.
int downloadStallSeconds();
// A longer page is no update information: 1 MiB, far beyond any real page, keeps a broken or
// hostile server from filling memory.
inline constexpr qint64 kPageSizeLimit = 1024 * 1024;

// For tests, which run their own update server: another update folder (an empty address puts
// the maker's back), a shorter page time-out and stall limit (0 puts the program's back).
void setUpdateFolder(const QUrl& folder);
void setPageTimeoutSeconds(int seconds);
void setDownloadStallSeconds(int seconds);

}  // namespace update
