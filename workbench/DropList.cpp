/*
 * Takes local files of the registered types when they are dropped from outside, and hands each
 * such drop to the owner's DropObject handler. The enter, move and drop events all go through
 * carriesAcceptedFiles. It passes a drop when at least one of its URLs is a local file whose name
 * matches a type given to AcceptFileDrop.
 */
#include "workbench/DropList.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

DropList::DropList(QWidget* parent) : QListWidget(parent) {
    setDragEnabled(false);
    // Every row is one line in the list's font: the list lays out thousands of rows without
    // measuring each one.
    setUniformItemSizes(true);
}

void DropList::AcceptFileDrop(const FileType& type) {
    accepted_ << type;
    setAcceptDrops(true);
    // Drops onto the list arrive through its viewport, so the viewport has to accept them as well
    // as the widget.
    viewport()->setAcceptDrops(true);
}

bool DropList::accepts(const QUrl& url) const {
    if (!url.isLocalFile()) return false;
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    return std::any_of(accepted_.begin(), accepted_.end(),
                       [&name](const FileType& type) { return type.matches(name); });
}

bool DropList::carriesAcceptedFiles(const QMimeData* data) const {
    if (!data || !data->hasUrls()) return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [this](const QUrl& url) { return accepts(url); });
}

void DropList::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void DropList::dragMoveEvent(QDragMoveEvent* event) {
    if (carriesAcceptedFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DropList::dropEvent(QDropEvent* event) {
    if (!carriesAcceptedFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // A drop that mixes matching and other files still reaches the handler, which gets the whole
    // event.
    if (DropObject) DropObject(event);
}
