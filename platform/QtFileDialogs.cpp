#include "platform/QtFileDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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
    // The desktop's dialog (GTK's) would ask in a loop of its own, which a quit cannot close:
    // saveFile asks instead.
    if (mode == QFileDialog::AcceptSave) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.prompt.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.suggestedName.isEmpty()) dialog.selectFile(request.suggestedName);
    if (execModal(dialog) != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

// The question Qt's own save dialog asks, in its words, with No as the default.
bool replaceConfirmed(const FileDialogRequest& request, const QFileInfo& chosen) {
    QMessageBox box(
        QMessageBox::Warning, request.title,
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(chosen.fileName()),
        QMessageBox::Yes | QMessageBox::No, request.parent);
    box.setDefaultButton(QMessageBox::No);
    return execModal(box) == QMessageBox::Yes;
}

}  // namespace

QString QtFileDialogs::openFile(const FileDialogRequest& request) {
    return choose(request, QFileDialog::AcceptOpen);
}

QString QtFileDialogs::saveFile(const FileDialogRequest& request) {
    FileDialogRequest asked = request;
    for (;;) {
        const QString path = choose(asked, QFileDialog::AcceptSave);
        const QFileInfo chosen(path);
        if (path.isEmpty() || !chosen.exists() || replaceConfirmed(request, chosen)) return path;
        // No goes back to the dialog, at the name that was chosen, as the dialog's own question
        // does; a quit meanwhile ends the dialog before it shows.
        asked.initialDirectory = chosen.absolutePath();
        asked.suggestedName = chosen.fileName();
    }
}

}  // namespace platform
