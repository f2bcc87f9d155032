/*
 * Works out where the update check looks and how long it waits: the page address and both time
 * limits come from constants unless a test has set an override.
 */
#include "update/UpdateChecker.h"

#include "core/CodebaseStd.h"
#include "core/ProgramInfo.h"
#include "update/cAutoUpdate.h"

namespace update {

namespace {
constexpr int kPageTimeoutSeconds = 5;
constexpr int kDownloadStallSeconds = 30;
QUrl folderOverride;
int timeoutOverride = 0;
int stallOverride = 0;
}  // namespace

void installUpdateChecker() {
    // Each check, whether asked for or automatic, makes a new updater and always checks the
    // program's own key.
    mCodebaseStd::setUpdateChecker([](bool showResult, QWidget* window) {
        cAutoUpdate::create()->sCheckVersion(window, kUpdateKey, showResult);
    });
}

QUrl updatePageAddress(const QString& key) {
    // The maker's update page names the folder that every key's page lives in.
    const QUrl folder =
        folderOverride.isEmpty()
            ? QUrl(mProgramInfo::GETpUpdatePage()).resolved(QUrl(QStringLiteral(".")))
            : folderOverride;
    // Resolving "." drops the page's file name: a page at /site/update.html gives the folder
    // /site/, and the key k then gives /site/k.html.
    return folder.resolved(QUrl(key + QStringLiteral(".html")));
}

int pageTimeoutSeconds() {
    // Zero or a negative override counts as none.
    return timeoutOverride > 0 ? timeoutOverride : kPageTimeoutSeconds;
}

int downloadStallSeconds() {
    return stallOverride > 0 ? stallOverride : kDownloadStallSeconds;
}

void setUpdateFolder(const QUrl& folder) {
    folderOverride = folder;
}

void setPageTimeoutSeconds(int seconds) {
    timeoutOverride = seconds;
}

void setDownloadStallSeconds(int seconds) {
    stallOverride = seconds;
}

}  // namespace update
