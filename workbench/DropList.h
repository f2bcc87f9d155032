#pragma once

#include <QList>
#include <QListWidget>
#include <functional>

#include "core/FileTypes.h"

class QMimeData;
class QUrl;

// A list that takes files dragged onto it from outside, once told which file types it accepts;
// until then it takes no drops. Its rows are never dragged.
class DropList : public QListWidget {
    Q_OBJECT
public:
    explicit DropList(QWidget* parent = nullptr);

    // From now on files of this type may be dropped.
    void AcceptFileDrop(const FileType& type);
    // A local file of an accepted type.
    bool accepts(const QUrl& url) const;

    // The owner's DropObject handler, given each drop that carries an accepted file.
    std::function<void(QDropEvent*)> DropObject;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool carriesAcceptedFiles(const QMimeData* data) const;

    QList<FileType> accepted_;
};
