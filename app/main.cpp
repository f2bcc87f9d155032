#include <QApplication>

#include "platform/Services.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::install(platform::makeQtServices());
    return QApplication::exec();
}
