#include <QFile>
#include <QFileInfo>
#include <optional>

#include "core/CodebaseStd.h"
#include "core/FileCipher.h"
#include "core/Zandrel.h"
#include "platform/Errors.h"
#include "platform/Services.h"
#include "workbench/FeedbackList.h"
#include "workbench/FileOperationGuard.h"
#include "workbench/wDecrypt.h"
#include "workbench/wMain.h"

namespace filecipher = core::filecipher;

namespace {

const QString kEndOfLine = QStringLiteral("\n");

QString encryptionWarning() {
    return QStringLiteral("Encryption Warning: 1001") + kEndOfLine +
           QStringLiteral("You Attempted an Unsupported Operation ...") + kEndOfLine +
           QStringLiteral("Did You Attempt to Encrypt a Bundle ?");
}

QString decryptionWarning() {
    return QStringLiteral("Decryption Warning: 1002") + kEndOfLine +
           QStringLiteral("You Attempted an Unsupported Operation ...");
}

void warn(const char* text) {
    mCodebaseStd::sDisplayWarningMessage(QString::fromLatin1(text));
}

// A close or quit while a dialog is up closes the dialog too: that is no cancelled choice to
// report, so the operation stops here instead.
QString pickInput(QWidget* parent, const QString& title) {
    platform::FileDialogRequest request;
    request.title = title;
    request.prompt = title;
    request.parent = parent;
    const QString path = platform::services().fileDialogs->openFile(request);
    FileOperationGuard::throwIfStopRequested();
    return path;
}

QString pickOutput(QWidget* parent, const QString& title, const QString& suggestedName) {
    platform::FileDialogRequest request;
    request.title = title;
    request.prompt = title;
    request.suggestedName = suggestedName;
    request.parent = parent;
    return platform::services().fileDialogs->saveFile(request);
}

// Where an output file goes. On the Desktop it is a new file under the first free name, taken
// when the file is put in place; otherwise it replaces the file chosen in the save dialog.
// Nothing comes back when the user cancels or there is no Desktop folder; a close or quit that
// came in meanwhile stops the operation.
struct OutputTarget {
    QString desktop;  // the Desktop folder; empty when the dialog chose `path`
    QString path;
    QString name;  // the name reported for a chosen file, and the name wanted on the Desktop
};
std::optional<OutputTarget> chooseOutput(QWidget* parent, bool onDesktop, const QString& title,
                                         const QString& name) {
    FileOperationGuard::throwIfStopRequested();
    if (onDesktop) {
        try {
            return OutputTarget{platform::services().desktop->desktopFolder(), QString(), name};
        } catch (const platform::NilObjectError&) {
            return std::nullopt;
        }
    }
    const QString path = pickOutput(parent, title, name);
    FileOperationGuard::throwIfStopRequested();
    if (path.isEmpty()) return std::nullopt;
    return OutputTarget{QString(), path, name};
}

// Windows repaint and the wheel turns, at the screen's pace, while a file runs on the pipeline's
// threads and while it is synced; a close or quit that came in meanwhile stops the file here,
// until the moment it takes its name, and what was written is dropped.
void keepWindowsAlive() {
    mCodebaseStd::sYieldAtPace();
    FileOperationGuard::throwIfStopRequested();
}

// Writes the output where the target says and returns the name to report for it. A batch names
// many files on the Desktop and syncs it once after the last (folderSync).
QString writeOutput(
    const OutputTarget& target, const filecipher::Writer& write,
    platform::PendingFile::FolderSync folderSync = platform::PendingFile::FolderSync::Now) {
    if (!target.desktop.isEmpty())
        return filecipher::writeAsNew(target.desktop, target.name, write, keepWindowsAlive,
                                      folderSync);
    filecipher::writeAtomically(target.path, write, keepWindowsAlive);
    return target.name;
}

}  // namespace

// Batch mode (a name is given) takes `file` and writes to the Desktop; otherwise dialogs choose
// both files. `batchTotal` is the number of rows of the drop list when the file is taken up.
void wMain::sEncryptBinaryFile(const QString& name, const QString& file, int batchTotal) {
    const bool batchMode = !name.isEmpty();
    // A batch holds the guard for all its files.
    std::optional<FileOperationGuard> guard;
    if (!batchMode) {
        if (FileOperationGuard::running()) return;
        guard.emplace();
    }
    try {
        if (!fSecretAccepted()) return;
        if (batchMode) ++pBatchCount;
        pw1->show();

        const QString input = batchMode ? file : pickInput(this, QStringLiteral("Encrypt a File"));
        if (input.isEmpty()) {
            warn("Problem Opening File for READ ...");
            pw1->hide();
            return;
        }
        const QString inputName = QFileInfo(input).fileName();
        sUpdateFeedbackList(QStringLiteral("Reading File ..."));
        QFile source(input);
        const qint64 size = filecipher::openForReading(source);

        const QString outputName = filecipher::encryptedNameFor(inputName);
        const auto target =
            chooseOutput(this, batchMode, QStringLiteral("Save Encrypted File"), outputName);
        if (!target) {
            warn("Problem Opening File for WRITE ...");
            pw1->hide();
            return;
        }

        sUpdateFeedbackList(QStringLiteral("Writing File ..."));
        FileOperationGuard::throwIfStopRequested();
        const QByteArray key = edtSecret->text().toUtf8();
        const QString written = writeOutput(
            *target,
            [&](QIODevice& sink) {
                filecipher::encryptWithTrailer(source, size, sink, key, inputName,
                                               keepWindowsAlive);
            },
            batchMode ? platform::PendingFile::FolderSync::ByCaller
                      : platform::PendingFile::FolderSync::Now);
        pw1->hide();
        sUpdateFeedbackList(QStringLiteral("Finished: ") + written);
        if (!batchMode || pBatchCount == batchTotal)
            mCodebaseStd::sSpeakText_IfSet(QStringLiteral("Encrypshun Complete"));
    } catch (const FileOperationGuard::Stopped&) {
        // Closed or quit part-way: the file is left unwritten, without a word.
        pw1->hide();
    } catch (...) {
        // Every other failure (a folder or bundle, an input that changed while it was read, an
        // output that cannot be written): reported, and a batch goes on with its next file.
        pw1->hide();
        mCodebaseStd::sDisplayWarningMessage(encryptionWarning());
    }
}

void wMain::sSyncBatchNames() {
    try {
        platform::PendingFile::syncFolder(platform::services().desktop->desktopFolder(),
                                          keepWindowsAlive);
    } catch (const platform::NilObjectError&) {
        // No Desktop: every file of the batch was refused already.
    } catch (const platform::IOError&) {
        mCodebaseStd::sDisplayWarningMessage(encryptionWarning());
    }
}

// In document mode (a document was handed in) the output goes to the Desktop, the prompt is
// hidden and the program quits after the report; otherwise dialogs choose both files.
void wMain::sDecryptBinaryFile() {
    if (FileOperationGuard::running()) return;
    FileOperationGuard guard;
    const bool documentMode = !App().pOpenedFile.isEmpty();
    try {
        if (!fSecretAccepted()) return;
        lstFeedback->clear();
        pw1->show();

        const QString input = documentMode
                                  ? App().pOpenedFile
                                  : pickInput(this, QStringLiteral("Decrypt an Encrypted File"));
        if (input.isEmpty()) {
            warn("Problem Opening File for READ ...");
            pw1->hide();
            return;
        }
        sUpdateFeedbackList(QStringLiteral("Reading File ..."));
        QFile source(input);
        filecipher::openForReading(source);
        const filecipher::Trailer trailer = filecipher::readTrailer(source);

        // The stored name comes from the file: only a plain name in the chosen folder.
        const QString name = filecipher::plainFileName(trailer.name);
        const auto target =
            chooseOutput(this, documentMode, QStringLiteral("Save Decrypted File"), name);
        if (!target) {
            warn("Problem Opening File for WRITE ...");
            pw1->hide();
            return;
        }

        sUpdateFeedbackList(QStringLiteral("Writing File ..."));
        FileOperationGuard::throwIfStopRequested();
        if (!source.seek(0)) throw std::runtime_error("The file cannot be read again");
        const QByteArray key = edtSecret->text().toUtf8();
        const QString written = writeOutput(*target, [&](QIODevice& sink) {
            filecipher::decryptStream(source, trailer, sink, key, keepWindowsAlive);
        });
        pw1->hide();
        sUpdateFeedbackList(QStringLiteral("Finished: ") + written);
        mCodebaseStd::sSpeakText_IfSet(QStringLiteral("Decrypshun Complete"));

        if (documentMode) {
            if (wDecrypt::exists()) wDecrypt::instance()->hide();
            mCodebaseStd::sDisplayInformationMessage(QStringLiteral("Decrypted File:  ") + written +
                                                     kEndOfLine +
                                                     QStringLiteral("Located on Your Desktop ..."));
            // A quit that came while the report was up closes the hidden main window as well,
            // which stores its placement; it runs once this operation has unwound.
            FileOperationGuard::throwIfStopRequested();
            platform::services().desktop->quit();
        }
    } catch (const FileOperationGuard::Stopped&) {
        // Cancelled, closed or quit part-way: nothing written, nothing more to say.
        pw1->hide();
    } catch (const filecipher::CorruptFileError&) {
        // No trailer, or a body that is no Base64 (found while it streams): nothing written.
        pw1->hide();
        warn("The File appears to be Corrupted ...");
    } catch (...) {
        // The program goes on in both modes; in document mode the prompt stays for another try.
        pw1->hide();
        mCodebaseStd::sDisplayWarningMessage(decryptionWarning());
    }
}
