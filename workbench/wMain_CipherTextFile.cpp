#include <QFile>
#include <QFileInfo>

#include "core/CodebaseStd.h"
#include "core/FileCipher.h"
#include "platform/Services.h"
#include "workbench/FileOperationGuard.h"
#include "workbench/GhostField.h"
#include "workbench/wMain.h"

namespace {

// The header line's text; nothing reads it back.
const QString kHeaderText;

// One line of a text file without its line end; the empty text past the end.
QString nextLine(QFile& file) {
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return QString::fromUtf8(line);
}

}  // namespace

// Two tagged lines: the header, then the cipher-text pane exactly as it stands.
void wMain::sSaveFile() {
    if (FileOperationGuard::running()) return;
    // A pane that shows its caption holds no cipher text.
    if (!edtCipherText->hasText()) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Enter Encrypted Text to Proceed ..."));
        return;
    }
    platform::FileDialogRequest request;
    request.prompt = QStringLiteral("Zandrel Save");
    request.title = QStringLiteral("Save Encrypted File");
    request.suggestedName = QStringLiteral("cipher");
    request.parent = this;
    const QString path = platform::services().fileDialogs->saveFile(request);
    if (path.isEmpty()) return;

    const QByteArray content =
        (QStringLiteral("<xHeader>") + kHeaderText + QStringLiteral("</xHeader>\n<xMessage>") +
         edtCipherText->realText() + QStringLiteral("</xMessage>\n"))
            .toUtf8();
    try {
        core::filecipher::writeAtomically(path, [&content](QIODevice& file) {
            if (file.write(content) != content.size())
                throw std::runtime_error("The cipher-text file was not written");
        });
    } catch (...) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("S1: An Error Occurred Writing Text Output Stream ..."));
    }
}

// Reads the two lines by position and puts the message into the cipher-text pane.
void wMain::sOpenFile() {
    if (FileOperationGuard::running()) return;
    platform::FileDialogRequest request;
    request.prompt = QStringLiteral("Zandrel Open");
    request.title = QStringLiteral("Select Encrypted File");
    request.suggestedName = QStringLiteral("cipher");
    request.parent = this;
    const QString path = platform::services().fileDialogs->openFile(request);
    if (path.isEmpty()) return;

    // Regular files only: opening a pipe would wait for a writer for ever.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("O1: An Error Occurred Opening Text Input Stream ..."));
        return;
    }
    xHeader = mCodebaseStd::fParseXMLTypeFile(nextLine(file), QStringLiteral("xHeader"));
    xMessage = mCodebaseStd::fParseXMLTypeFile(nextLine(file), QStringLiteral("xMessage"));
    edtCipherText->setText(xMessage);
}
