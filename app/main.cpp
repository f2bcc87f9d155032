#include <QIcon>
#include <QWidget>
#include <algorithm>

#include "app/Startup.h"
#include "app/ZandrelApplication.h"
#include "core/Pictures.h"
#include "core/Zandrel.h"
#include "platform/Services.h"

int main(int argc, char** argv) {
    ZandrelApplication application(argc, argv);
    platform::install(platform::makeQtServices());
    if (const QPixmap* icon = Pictures::Zn4()) QApplication::setWindowIcon(QIcon(*icon));
    try {
        app::startUp(QApplication::arguments());
    } catch (...) {
        App().Event_UnhandledException();
    }
    // A start-up that left no window open would leave a program nobody can reach or quit.
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }))
        return 1;
    return QApplication::exec();
}
