#pragma once

#include <QDeadlineTimer>
#include <QThread>

// Speaks the text left in the shared speech slot, once, then ends.
class tSpeechThread : public QThread {
    Q_OBJECT
public:
    tSpeechThread();
    ~tSpeechThread() override;

    // For the end of the program (main thread): whether every speech thread has ended by the
    // deadline.
    static bool sWaitForAll(QDeadlineTimer deadline);

protected:
    void run() override { Event_Run(); }
    void Event_Run();
    int GETpVersion() const { return pVersion; }

private:
    int pVersion = 1;
};
