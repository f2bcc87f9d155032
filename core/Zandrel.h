#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The application object: its three events and the document handed in from outside.
// It is a plain object beside the QApplication (which app/ owns and whose notify() hands
// uncaught exceptions to Event_UnhandledException), so tests can drive it.
class Zandrel : public QObject {
    Q_OBJECT
public:
    static Zandrel& instance();

    // The Open event: runs sStartup.
    void Event_Open();
    // The platform's request to open a document: keeps it in pOpenedFile and starts document
    // mode through the handler that the workbench installs.
    void Event_OpenDocument(const QString& file);
    // Reports an exception that nothing else caught; returns false (not handled).
    bool Event_UnhandledException();

    void setOpenDocumentHandler(std::function<void()> handler);

    // Absolute path of the document handed in from outside; empty until then.
    QString pOpenedFile;

private:
    Zandrel() = default;
    void sStartup();
    std::function<void()> openDocumentHandler_;
};

// The application object, as everywhere in the program.
Zandrel& App();
