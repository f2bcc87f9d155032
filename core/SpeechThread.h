#pragma once

#include <QThread>

// Speaks the text left in the shared speech slot, once, then ends.
class tSpeechThread : public QThread {
    Q_OBJECT
public:
    using QThread::QThread;

protected:
    void run() override;
    int GETpVersion() const { return pVersion; }

private:
    int pVersion = 1;
};
