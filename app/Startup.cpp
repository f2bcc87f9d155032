#include "app/Startup.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "core/FileTypes.h"
#include "core/Menu.h"
#include "core/Zandrel.h"
#include "platform/ProcessSignals.h"
#include "update/UpdateChecker.h"
#include "workbench/DocumentMode.h"
#include "workbench/OutsideQuit.h"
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

int runProgram(const QStringList& arguments) {
    platform::onQuitSignal(&OutsideQuit::sQuit);
    try {
        startUp(arguments);
    } catch (...) {
        App().Event_UnhandledException();
    }
    // A start-up that left no window open would leave a program nobody can reach or quit.
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }))
        return 1;
    // A quit signal while start-up showed a box closed the box, but start-up went on and
    // opened the window: the quit is carried out once the event loop runs.
    if (OutsideQuit::sRequested())
        QMetaObject::invokeMethod(qApp, &OutsideQuit::sQuit, Qt::QueuedConnection);
    return QApplication::exec();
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
