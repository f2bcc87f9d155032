#pragma once

#include <QThread>

// Speaks the text left in the shared speech slot, once, then ends.
class tSpeechThread : public QThread {
    Q_OBJECT
public:
    using QThread::QThread;

protected:
    void run() override { Event_Run(); }
    void Event_Run();
    int GETpVersion() const { return pVersion; }

private:
    int pVersion = 1;
};
