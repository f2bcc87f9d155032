#include <QIcon>

#include "app/Startup.h"
#include "app/ZandrelApplication.h"
#include "core/Pictures.h"
#include "platform/ProcessSignals.h"
#include "platform/Services.h"

int main(int argc, char** argv) {
    // Before anything can write a file: a write past the file-size limit fails like any other
    // instead of ending the process.
    platform::setUpProcessSignals();
    ZandrelApplication application(argc, argv);
    platform::install(platform::makeQtServices());
    if (const QPixmap* icon = Pictures::Zn4()) QApplication::setWindowIcon(QIcon(*icon));
    return app::runProgram(QApplication::arguments());
}
