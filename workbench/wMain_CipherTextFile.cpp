#include <QFile>
#include <QFileInfo>

#include "core/CodebaseStd.h"
#include "core/LineReader.h"
#include "platform/PendingFile.h"
#include "platform/Services.h"
#include "workbench/FileOperationGuard.h"
#include "workbench/GhostField.h"
#include "workbench/wMain.h"

namespace {

// The header line's text; nothing reads it back.
const QString kHeaderText;

// The pane needs about a second per MB (more under load) to lay out one long line, so a
// larger file would hold the window.
// The bound still takes the cipher text of 1.5 MB of clear text (1 MB makes a line of 1.4 MB).
constexpr qint64 kMaxCipherTextFile = 2 * 1024 * 1024;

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
        platform::PendingFile::replace(
            path, [&content](platform::PendingFile& file) { file.write(content); });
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

    const auto failed = [] {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("O1: An Error Occurred Opening Text Input Stream ..."));
    };
    // Regular files only: opening a pipe would wait for a writer for ever.
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || info.size() > kMaxCipherTextFile || !file.open(QIODevice::ReadOnly))
        return failed();
    // The bound holds for the two lines together, also when the file grows meanwhile.
    core::LineReader reader(file);
    bool cut = false;
    const QByteArray header = reader.next(kMaxCipherTextFile, &cut);
    if (cut) return failed();
    const QByteArray message = reader.next(kMaxCipherTextFile - header.size(), &cut);
    if (cut) return failed();
    xHeader = mCodebaseStd::fParseXMLTypeFile(QString::fromUtf8(header), QStringLiteral("xHeader"));
    xMessage =
        mCodebaseStd::fParseXMLTypeFile(QString::fromUtf8(message), QStringLiteral("xMessage"));
    edtCipherText->setText(xMessage);
}
