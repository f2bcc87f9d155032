#include <QIcon>

#include "app/ProgramEnd.h"
#include "app/Startup.h"
#include "app/ZandrelApplication.h"
#include "core/Pictures.h"
#include "platform/ProcessSignals.h"
#include "platform/Services.h"

int main(int argc, char** argv) {
    // Before anything can write a file: a write past the file-size limit fails like any other
    // instead of ending the process. A quit signal from here on is the program's Quit, carried
    // out once start-up has connected it.
    platform::setUpProcessSignals(platform::UntilConnected::Kept);
    int status = 0;
    {
        ZandrelApplication application(argc, argv);
        platform::install(platform::makeQtServices());
        if (const QPixmap* icon = Pictures::Zn4()) QApplication::setWindowIcon(QIcon(*icon));
        status = app::runProgram(QApplication::arguments());
        app::endProgramThreads(status);
    }
    return status;
}
