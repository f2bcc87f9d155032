#include "workbench/OutsideQuit.h"

#include <QApplication>

#include "platform/Services.h"
#include "workbench/FileOperationGuard.h"
#include "workbench/wDecrypt.h"
#include "workbench/wMain.h"

namespace OutsideQuit {

namespace {
bool requested = false;
bool running = false;
bool again = false;

void quitOnce() {
    if (FileOperationGuard::running()) {
        FileOperationGuard::requestStop(&sQuit);
        return;
    }
    // Document mode keeps the main window hidden behind its prompt; it stores its placement
    // only when it closes, and its close quits.
    const bool documentMode = wDecrypt::exists();
    if (documentMode && wMain::exists() && wMain::instance()->isHidden())
        wMain::instance()->close();
    if (documentMode && wDecrypt::instance()->isVisible()) wDecrypt::instance()->pbCancel_Action();
    // Whatever is still up, message boxes included; before the event loop runs, the platform's
    // quit below does nothing, so this is what closes a box that start-up shows.
    QApplication::closeAllWindows();
    platform::services().desktop->quit();
}
}  // namespace

void sQuit() {
    requested = true;
    if (running) {
        // Another signal while the quit runs (its steps may let events run): whatever came up
        // meanwhile is closed, and the quit goes over its steps once more.
        again = true;
        QApplication::closeAllWindows();
        return;
    }
    running = true;
    do {
        again = false;
        quitOnce();
    } while (again && !FileOperationGuard::running());
    running = false;
}

bool sRequested() {
    return requested;
}

}  // namespace OutsideQuit
