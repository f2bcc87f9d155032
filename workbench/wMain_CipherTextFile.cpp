#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "core/CodebaseStd.h"
#include "platform/PendingFile.h"
#include "platform/Services.h"
#include "workbench/CipherTextFormat.h"
#include "workbench/FileOperationGuard.h"
#include "workbench/GhostField.h"
#include "workbench/wMain.h"

namespace {

// The header line's text; nothing reads it back.
const QString kHeaderText;

// The busy cursor while it lives: laying out a large cipher text holds the window for seconds.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

// The header line, then the cipher-text pane exactly as it stands.
void wMain::sSaveFile() {
    if (FileOperationGuard::running()) return;
    // A pane that shows its caption holds no cipher text.
    if (!edtCipherText->hasText()) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Enter Encrypted Text to Proceed ..."));
        return;
    }
    // Checked before anything is asked or written: Open would refuse a larger file.
    const QByteArray content = CipherTextFormat::compose(kHeaderText, edtCipherText->realText());
    if (content.size() > CipherTextFormat::maxFileSize()) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("S2: The Encrypted Text Is Too Large to Save as a File ...") +
            QLatin1Char('\n') +
            QStringLiteral("Please Use Copy to Clipboard to Keep the Encrypted Text ..."));
        return;
    }
    platform::FileDialogRequest request;
    request.prompt = QStringLiteral("Zandrel Save");
    request.title = QStringLiteral("Save Encrypted File");
    request.suggestedName = QStringLiteral("cipher");
    request.parent = this;
    const QString path = platform::services().fileDialogs->saveFile(request);
    if (path.isEmpty()) return;

    try {
        platform::PendingFile::replace(
            path, [&content](platform::PendingFile& file) { file.write(content); });
    } catch (...) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("S1: An Error Occurred Writing Text Output Stream ..."));
    }
}

// Puts the message of the chosen file into the cipher-text pane; a file that is no cipher-text
// file is refused, the pane unchanged.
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
    const qint64 bound = CipherTextFormat::maxFileSize();
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || info.size() > bound || !file.open(QIODevice::ReadOnly)) return failed();
    // The bound holds also when the file grows meanwhile.
    const QByteArray content = file.read(bound + 1);
    if (content.size() > bound || file.error() != QFileDevice::NoError) return failed();
    const std::optional<CipherTextFormat::Content> parsed = CipherTextFormat::parse(content);
    if (!parsed) return failed();
    xHeader = parsed->header;
    xMessage = parsed->message;
    const BusyCursor busy;
    edtCipherText->setText(xMessage);
    // Lays the text out now, under the busy cursor, rather than at the next paint.
    edtCipherText->repaint();
}
