#include "platform/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace platform {

QString QtFileDialogs::openFile(const FileDialogRequest& request) {
    return QFileDialog::getOpenFileName(request.parent, request.title, request.initialDirectory);
}

QString QtFileDialogs::saveFile(const FileDialogRequest& request) {
    const QString start = request.initialDirectory.isEmpty()
                              ? request.suggestedName
                              : QDir(request.initialDirectory).filePath(request.suggestedName);
    return QFileDialog::getSaveFileName(request.parent, request.title, start);
}

}  // namespace platform
