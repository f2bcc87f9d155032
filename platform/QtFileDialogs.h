/*
 * File dialogs carried out on Qt's QFileDialog.
 */
#pragma once

#include "platform/FileDialogs.h"

namespace platform {

class QtFileDialogs : public FileDialogs {
public:
    QString openFile(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
};

}  // namespace platform
