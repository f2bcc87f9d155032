/*
 * Wraps every event delivery in app::deliverGuarded, so an escaping exception is reported and
 * delivery returns false. File-open events go straight to App().Event_OpenDocument.
 */
#include "app/ZandrelApplication.h"

#include <QFileOpenEvent>

#include "app/Startup.h"
#include "core/Zandrel.h"

ZandrelApplication::ZandrelApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Zandrel"));
}

bool ZandrelApplication::notify(QObject* receiver, QEvent* event) {
    return app::deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool ZandrelApplication::event(QEvent* event) {
    if (event->type() == QEvent::FileOpen) {
        App().Event_OpenDocument(static_cast<QFileOpenEvent*>(event)->file());
        // Returning true marks the event handled, so QApplication::event never sees it.
        return true;
    }
    return QApplication::event(event);
}
