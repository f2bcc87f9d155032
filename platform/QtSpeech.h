#pragma once

#include "platform/Speech.h"

namespace platform {

// The system's synthesizer. One long-lived thread owns the engine: it is created there on the
// first request (that takes seconds, and without sound it may never return), and the texts
// reach it through a queue, so no caller and no quitting ever waits for it.
class QtSpeech : public Speech {
public:
    void speak(const QString& text) override;

    enum class EngineState { NotStarted, Loading, Ready, Speaking, Error };
    // What the engine thread last reported; for diagnostics and tests.
    static EngineState engineState();
    // How many texts the engine has begun to speak since the program started.
    static int utterancesStarted();
};

}  // namespace platform
