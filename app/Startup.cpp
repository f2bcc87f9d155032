#include "app/Startup.h"

#include "core/FileTypes.h"
#include "core/Menu.h"
#include "core/Zandrel.h"
#include "update/UpdateChecker.h"
#include "workbench/DocumentMode.h"
#include "workbench/wMain.h"

namespace app {

void startUp(const QStringList& arguments) {
    FileTypes::_Initialize();
    App();
    mMenu::instance();
    // Glue from the folders above core: the update check, and document mode's open-document
    // handler (App().setOpenDocumentHandler), both before anything can ask for them.
    update::installUpdateChecker();
    DocumentMode::sInstall();

    wMain::build();
    App().Event_Open();
    wMain::instance()->open();

    // The file manager hands a document as the one argument; nothing else is read.
    if (arguments.size() > 1) App().Event_OpenDocument(arguments.at(1));
}

bool deliverGuarded(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (...) {
        // Losing the user's panes would be worse than going on after the report.
        App().Event_UnhandledException();
        return false;
    }
}

}  // namespace app
