#include "app/ProgramEnd.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "core/SpeechThread.h"
#include "platform/QtSpeech.h"

namespace app {

namespace {
// Long enough for an engine that is only speaking to let go; an engine still loading takes
// seconds, or for ever, and is not waited for.
constexpr std::chrono::milliseconds kSpeechEndBound{250};
}  // namespace

void endProgramThreads(int status) {
    const QDeadlineTimer deadline(kSpeechEndBound);
    // The request threads first: after them nothing asks the engine's thread for more.
    if (tSpeechThread::sWaitForAll(deadline) && platform::QtSpeech::stop(deadline)) return;
    // Files are written and synced through their own descriptors; only the standard streams
    // hold buffered output.
    std::fflush(nullptr);
    ::_exit(status);
}

}  // namespace app
