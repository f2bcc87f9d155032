#pragma once

#include <QDeadlineTimer>

#include "platform/Speech.h"

namespace platform {

// The system's synthesizer. One long-lived thread owns the engine: it is created there on the
// first request (that takes seconds, and without sound it may never return), and the texts
// reach it through a queue, so no caller ever waits for it.
class QtSpeech : public Speech {
public:
    void speak(const QString& text) override;

    // For the end of the program: the engine is deleted on its thread and the thread ends, once
    // the engine lets it. Whether the thread has ended by the deadline (true when it never
    // started); texts asked for afterwards are dropped.
    static bool stop(QDeadlineTimer deadline);

    enum class EngineState { NotStarted, Loading, Ready, Speaking, Error };
    // What the engine thread last reported; for diagnostics and tests.
    static EngineState engineState();
    // How many texts the engine has begun to speak since the program started.
    static int utterancesStarted();
};

}  // namespace platform
