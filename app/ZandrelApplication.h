#pragma once

#include <QApplication>

// The Qt application: every event is delivered under a catch-all that reports what escaped,
// and a document that the system asks it to open (a file-open event, as on the Mac) is handed
// to the application object as the file manager's one argument is.
class ZandrelApplication : public QApplication {
    Q_OBJECT
public:
    ZandrelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;
};
