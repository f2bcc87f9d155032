#pragma once

#include <QApplication>

// The Qt application: every event is delivered under a catch-all that reports what escaped.
class ZandrelApplication : public QApplication {
    Q_OBJECT
public:
    ZandrelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
