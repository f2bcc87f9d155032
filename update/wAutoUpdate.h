#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <memory>

class cAutoUpdate;

// The download's progress window: the release's name, a bar and the megabytes received. One
// instance at a time; it holds the updater whose download it shows, so closing the window
// lets the updater, and with it the download, go.
class wAutoUpdate : public QWidget {
    Q_OBJECT
public:
    // The open window, created and shown when there is none: over `over`'s window and kept
    // above it, or where the platform puts it without one. Either way it comes to the
    // front.
    static wAutoUpdate* instance(QWidget* over = nullptr);
    // The open window, or null.
    static wAutoUpdate* existing();
    // The open window when it shows this updater's download, or null.
    static wAutoUpdate* showing(const cAutoUpdate* updater);

    ~wAutoUpdate() override;

    void Associate(std::shared_ptr<cAutoUpdate> updater);
    void sShowProgress(qint64 received, qint64 total);
    void sShowError(int code);

    QProgressBar* pbDownload;
    QLabel* stTitle;
    QLabel* stProgress;
    QPushButton* btnCancel;

protected:
    void closeEvent(QCloseEvent* event) override;
    int GETpVersion() const { return pVersion; }

private:
    explicit wAutoUpdate(QWidget* parent);
    void placeOver(const QWidget* window);
    void btnCancel_Action();
    void Event_Open();

    std::shared_ptr<cAutoUpdate> Updater;
    int pVersion = 1;
};
