#include "workbench/DocumentMode.h"

#include "core/Zandrel.h"
#include "workbench/wDecrypt.h"
#include "workbench/wMain.h"

namespace DocumentMode {

void sOpenDocument() {
    if (wMain::exists()) wMain::instance()->hide();
    // A second document shows the same prompt again, with whatever its field holds.
    wDecrypt* prompt = wDecrypt::instance();
    prompt->show();
    prompt->raise();
    prompt->activateWindow();
}

void sInstall() {
    App().setOpenDocumentHandler(&sOpenDocument);
}

}  // namespace DocumentMode
