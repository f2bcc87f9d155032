#include "update/wAutoUpdate.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <limits>

#include "core/CodeBaseGlv.h"
#include "update/ProgressText.h"
#include "update/cAutoUpdate.h"

namespace {
wAutoUpdate* openWindow = nullptr;
}

wAutoUpdate* wAutoUpdate::instance(QWidget* over) {
    if (!openWindow) {
        QWidget* owner = over ? over->window() : nullptr;
        openWindow = new wAutoUpdate(owner);
        openWindow->placeOver(owner);
        openWindow->show();
    }
    // Whoever started the download watches it here, wherever the user has been meanwhile.
    openWindow->raise();
    openWindow->activateWindow();
    return openWindow;
}

wAutoUpdate* wAutoUpdate::existing() {
    return openWindow;
}

wAutoUpdate* wAutoUpdate::showing(const cAutoUpdate* updater) {
    return openWindow && openWindow->Updater.get() == updater ? openWindow : nullptr;
}

// A dialog to the window it was started from, so the window manager keeps it above that window
// (or, without one, above all of the program's): a download started at start-up, before the
// main window shows, is not buried when it does.
wAutoUpdate::wAutoUpdate(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Downloading ..."));
    setFixedSize(400, 160);

    pbDownload = new QProgressBar(this);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    pbDownload->setGeometry(20, 70, 360, 20);
    pbDownload->setRange(0, 100);
    pbDownload->setValue(0);
    pbDownload->setTextVisible(false);

    stTitle = new QLabel(this);
    stTitle->setObjectName(QStringLiteral("stTitle"));
    stTitle->setGeometry(20, 38, 360, 20);
    QFont bold = stTitle->font();
    bold.setBold(true);
    stTitle->setFont(bold);

    stProgress = new QLabel(this);
    stProgress->setObjectName(QStringLiteral("stProgress"));
    stProgress->setGeometry(20, 92, 360, 20);
    QFont small = stProgress->font();
    small.setPointSize(10);
    stProgress->setFont(small);

    for (QLabel* label : {stTitle, stProgress}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QStringLiteral("color: black"));
    }

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(300, 124, 80, 20);
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &wAutoUpdate::btnCancel_Action);

    Event_Open();
}

wAutoUpdate::~wAutoUpdate() {
    if (openWindow == this) openWindow = nullptr;
}

void wAutoUpdate::placeOver(const QWidget* window) {
    // Centred on the window, as a sheet would hang from it; the window manager keeps it on the
    // screen. Without a window, where the platform puts it.
    if (!window) return;
    QRect placed(QPoint(), frameGeometry().size());
    placed.moveCenter(window->frameGeometry().center());
    move(placed.topLeft());
}

void wAutoUpdate::Associate(std::shared_ptr<cAutoUpdate> updater) {
    Updater = std::move(updater);
}

void wAutoUpdate::sShowProgress(qint64 received, qint64 total) {
    // The bar counts in ints; beyond that, in larger steps. An unknown total shows as busy.
    stProgress->setText(update::fProgressText(received, total));
    const qint64 step = total / std::numeric_limits<int>::max() + 1;
    pbDownload->setMaximum(total > 0 ? static_cast<int>(total / step) : 0);
    pbDownload->setValue(total > 0 ? static_cast<int>(std::min(received, total) / step) : 0);
}

void wAutoUpdate::sShowError(int code) {
    stTitle->setText(QStringLiteral("Error: ") + QString::number(code));
    // A busy bar would say the download still runs, a full one that it completed.
    if (pbDownload->maximum() == 0 || pbDownload->value() >= pbDownload->maximum()) {
        pbDownload->setRange(0, 100);
        pbDownload->setValue(0);
    }
}

void wAutoUpdate::closeEvent(QCloseEvent* event) {
    // A closing window no longer shows a download: later events find no window, and a new
    // download opens a new one. The updater goes when the window itself does.
    if (openWindow == this) openWindow = nullptr;
    event->accept();
}

void wAutoUpdate::btnCancel_Action() {
    if (Updater) Updater->Close();
    close();
}

void wAutoUpdate::Event_Open() {
    if (mCodeBaseGlv::GETpPlatform() == QLatin1String("L")) btnCancel->resize(80, 30);
}
