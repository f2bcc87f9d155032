#include "app/ZandrelApplication.h"

#include "app/Startup.h"

ZandrelApplication::ZandrelApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Zandrel"));
}

bool ZandrelApplication::notify(QObject* receiver, QEvent* event) {
    return app::deliverGuarded([&] { return QApplication::notify(receiver, event); });
}
