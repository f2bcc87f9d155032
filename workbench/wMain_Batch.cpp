#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

#include "core/CodebaseStd.h"
#include "core/FileTypes.h"
#include "workbench/FileOperationGuard.h"
#include "workbench/wMain.h"

namespace {
// Each row keeps the full path of its file; the row's text is only the name.
constexpr int kFileRole = Qt::UserRole;
}  // namespace

// Rows hold dropped files in the order of adding; the Batch button encrypts them all to the
// Desktop and leaves them in place.
void wMain::sEncryptBatch() {
    if (FileOperationGuard::running()) return;
    FileOperationGuard guard;
    if (!fSecretAccepted()) return;
    pBatchCount = 0;
    // The row count is read anew before every pass: rows dropped meanwhile join this batch.
    // A close or quit stops the batch: no file is started after it.
    for (int row = 0; row <= lstDrop->count() - 1 && !FileOperationGuard::stopRequested(); ++row) {
        const QListWidgetItem* item = lstDrop->item(row);
        sEncryptBinaryFile(item->text(), item->data(kFileRole).toString(), lstDrop->count());
        mCodebaseStd::sYieldAtPace();
    }
    if (pBatchCount > 0) sSyncBatchNames();
}

void wMain::lstDrop_DropObject(QDropEvent* event) {
    const QList<QUrl> urls = event && event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    if (!urls.isEmpty() && lstDrop->accepts(urls.first())) {
        for (const QUrl& url : urls) {
            if (!lstDrop->accepts(url)) continue;
            const QString path = QDir::cleanPath(url.toLocalFile());
            // The root folder has no name; an empty row text would take the batch out of
            // batch mode.
            const QString name = QFileInfo(path).fileName();
            auto* item = new QListWidgetItem(name.isEmpty() ? path : name);
            item->setData(kFileRole, path);
            item->setToolTip(path);
            lstDrop->addItem(item);
            mCodebaseStd::sYieldAtPace();
        }
    }
    sUpdateFeedbackList(QStringLiteral("Files Added for Batch Encryption: ") +
                        QString::number(lstDrop->count()));
}

// Any file may be dropped.
void wMain::lstDrop_Open() {
    lstDrop->AcceptFileDrop(FileTypes::Any());
}

void wMain::lstDrop_DoubleClick() {
    const int row = lstDrop->currentRow();
    if (row >= 0 && lstDrop->item(row)->isSelected()) delete lstDrop->takeItem(row);
}

void wMain::BevelButton1_Action() {
    sEncryptBatch();
}
