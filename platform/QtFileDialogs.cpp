#include "platform/QtFileDialogs.h"

#include <QFileDialog>

#include "platform/ProcessSignals.h"

namespace platform {

namespace {

// Title, prompt, starting folder and suggested name as the request gives them. The prompt goes
// on the accept button, the one place for it that every file dialog has (the Mac calls that
// button's text its prompt); the suggested name stands in the name field.
QString choose(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(request.parent, request.title, request.initialDirectory);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (!request.prompt.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.suggestedName.isEmpty()) dialog.selectFile(request.suggestedName);
    if (execModal(dialog) != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace

QString QtFileDialogs::openFile(const FileDialogRequest& request) {
    return choose(request, QFileDialog::AcceptOpen);
}

QString QtFileDialogs::saveFile(const FileDialogRequest& request) {
    return choose(request, QFileDialog::AcceptSave);
}

}  // namespace platform
