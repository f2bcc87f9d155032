#pragma once

#include <QString>

class QWidget;

namespace platform {

struct FileDialogRequest {
    QString title;
    // Shown where the platform's dialog has a place for it (the accept button).
    QString prompt;
    // The name the dialog suggests in its name field.
    QString suggestedName;
    // Folder the dialog starts in; empty means the platform's choice.
    QString initialDirectory;
    QWidget* parent = nullptr;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Returns the chosen absolute path, or the empty string when the user cancelled.
    virtual QString openFile(const FileDialogRequest& request) = 0;
    // A file that exists is returned only once the user agreed to replace it; No goes back to
    // the dialog.
    virtual QString saveFile(const FileDialogRequest& request) = 0;
};

}  // namespace platform
