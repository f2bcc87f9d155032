#include "update/cAutoUpdate.h"

#include <QDir>
#include <QScopeGuard>

#include "core/ProgramInfo.h"
#include "platform/Errors.h"
#include "platform/ProcessSignals.h"
#include "platform/Services.h"
#include "update/OfferText.h"
#include "update/UpdateChecker.h"
#include "update/VersionCompare.h"
#include "update/wAutoUpdate.h"

namespace {
const QString kEndOfLine = QStringLiteral("\n");
}

std::shared_ptr<cAutoUpdate> cAutoUpdate::create() {
    return std::shared_ptr<cAutoUpdate>(new cAutoUpdate,
                                        [](cAutoUpdate* updater) { updater->deleteLater(); });
}

cAutoUpdate::~cAutoUpdate() = default;

QString cAutoUpdate::fParseKey(const QString& key, const QString& page) {
    const QString opening = QStringLiteral("<") + key + QStringLiteral(">");
    const QString closing = QStringLiteral("</") + key + QStringLiteral(">");
    // The first opening and the first closing tag count; a page without the opening tag has
    // no such element, whatever closing tags it holds.
    const qsizetype opened = page.indexOf(opening);
    if (opened < 0) return {};
    const qsizetype start = opened + opening.size();
    const qsizetype length = page.indexOf(closing) - start;
    if (length <= 0) return {};
    return page.mid(start, length);
}

void cAutoUpdate::sCheckVersion(QWidget* window, const QString& key, bool showResult) {
    // Events run while the page is on its way; a second request for a check then would ask
    // again and make a second offer. The one under way answers it.
    static bool checking = false;
    if (checking) return;
    checking = true;
    const auto done = qScopeGuard([] { checking = false; });

    const QUrl address = update::updatePageAddress(key);
    const QString page = QString::fromUtf8(platform::services().http->get(
        address, update::pageTimeoutSeconds(), update::kPageSizeLimit));
    // A quit ended the wait, the user's own or one from outside: no page came, but nothing
    // failed that the user should hear of.
    if (platform::quitSignalled() || platform::services().desktop->quitting()) return;
    UpdateVersion = fParseKey(QStringLiteral("version"), page);
    if (UpdateVersion.isEmpty()) {
        if (showResult)
            sShowNothingToDownload(window, key, QStringLiteral("Currently Unavailable ..."),
                                   QStringLiteral("Please Try Again Later ..."));
        return;
    }
    if (update::compareVersions(UpdateVersion, mProgramInfo::GETpProgramVersion()) <= 0) {
        if (showResult)
            sShowNothingToDownload(window, key,
                                   QStringLiteral("You Currently Have the Latest Version ..."),
                                   QStringLiteral("Please Try Again at a Later Date ..."));
        return;
    }

    UpdateURL = fParseKey(QStringLiteral("url"), page);
    // Name and description are shown, so they are kept to what a box can show at once.
    UpdateName = update::fFitOfferText(fParseKey(QStringLiteral("name"), page), 1, 200);
    UpdateDescription =
        update::fFitOfferText(fParseKey(QStringLiteral("description"), page), 40, 4000);

    platform::MessageRequest offer;
    offer.icon = platform::MessageIcon::Stop;
    offer.message = QStringLiteral("Version Available:  ") + UpdateVersion;
    offer.explanation = UpdateName + kEndOfLine + QStringLiteral("Version: ") + UpdateVersion +
                        kEndOfLine + kEndOfLine + UpdateDescription;
    offer.buttons = {QStringLiteral("Download Now"), QStringLiteral("Cancel")};
    if (platform::services().messages->show(offer) != 0) return;

    platform::FileDialogRequest save;
    save.title = QStringLiteral("Select the Save Location");
    save.prompt = save.title;
    save.suggestedName = key + QStringLiteral(".zip");
    save.initialDirectory = startFolder();
    save.parent = window;
    SaveItem = platform::services().fileDialogs->saveFile(save);
    if (!SaveItem.isEmpty()) sUpdate(SaveItem, window);
}

QString cAutoUpdate::startFolder() {
    // Without a Desktop folder the user can still choose a place; the home folder is a start.
    try {
        return platform::services().desktop->desktopFolder();
    } catch (const platform::NilObjectError&) {
        return QDir::homePath() + QLatin1Char('/');
    }
}

void cAutoUpdate::sShowNothingToDownload(QWidget* window, const QString& key, const QString& line,
                                         const QString& explanation) {
    platform::MessageRequest box;
    box.icon = platform::MessageIcon::Stop;
    box.message = QStringLiteral("Version Download for ") + key.toUpper() + kEndOfLine + line;
    box.explanation = explanation;
    box.buttons = {QStringLiteral("Close")};
    box.parent = window;
    platform::services().messages->show(box);
}

void cAutoUpdate::sUpdate(const QString& file, QWidget* window) {
    wAutoUpdate* progress = wAutoUpdate::instance(window);
    progress->Associate(shared_from_this());
    progress->stTitle->setText(UpdateName);
    download_ = platform::services().http->download(
        QUrl(UpdateURL), file, update::pageTimeoutSeconds(), update::downloadStallSeconds());
    platform::Download* started = download_.get();
    connect(started, &platform::Download::receiveProgress, this,
            &cAutoUpdate::Event_ReceiveProgress);
    connect(started, &platform::Download::downloadComplete, this,
            &cAutoUpdate::Event_DownloadComplete);
    connect(started, &platform::Download::error, this,
            [this](int code, const QString&) { Event_Error(code); });
}

void cAutoUpdate::Close() {
    if (download_) download_->cancel();
}

void cAutoUpdate::Event_ReceiveProgress(qint64 received, qint64 total) {
    if (wAutoUpdate* progress = wAutoUpdate::showing(this))
        progress->sShowProgress(received, total);
}

void cAutoUpdate::Event_DownloadComplete() {
    if (wAutoUpdate* progress = wAutoUpdate::showing(this)) progress->close();
}

void cAutoUpdate::Event_Error(int code) {
    if (wAutoUpdate* progress = wAutoUpdate::showing(this)) progress->sShowError(code);
}
