#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "platform/Http.h"

class QWidget;

// One update check: fetches the update page, compares its version with the program's, offers
// a newer one and downloads it into a file the user chooses. The progress window holds the
// updater for as long as its download runs.
class cAutoUpdate : public QObject, public std::enable_shared_from_this<cAutoUpdate> {
    Q_OBJECT
public:
    // Updaters are shared between the check that makes them and the progress window; the last
    // holder lets go through the event loop, so a download may end in the middle of its own
    // event.
    static std::shared_ptr<cAutoUpdate> create();
    ~cAutoUpdate() override;

    // The download's events.
    void Event_ReceiveProgress(qint64 received, qint64 total);
    void Event_DownloadComplete();
    void Event_Error(int code);

    // One check at a time: asked for while another fetches its page or waits in its dialogs,
    // it does nothing. A quit during the check ends it without a word.
    void sCheckVersion(QWidget* window, const QString& key, bool showResult);

    // Stops the download; what was written so far is removed.
    void Close();

protected:
    cAutoUpdate() = default;

    void sUpdate(const QString& file, QWidget* window);
    static QString fParseKey(const QString& key, const QString& page);
    int GETpVersion() const { return pVersion; }

    QString UpdateVersion;
    QString UpdateURL;
    QString UpdateName;
    QString UpdateDescription;
    QString SaveItem;

private:
    // Where the save dialog starts: the Desktop, or the home folder when there is none.
    static QString startFolder();
    void sShowNothingToDownload(QWidget* window, const QString& key, const QString& line,
                                const QString& explanation);

    std::unique_ptr<platform::Download> download_;
    int pVersion = 1;
};
