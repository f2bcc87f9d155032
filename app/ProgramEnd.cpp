#include "app/ProgramEnd.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "core/SpeechThread.h"
#include "platform/ProcessSignals.h"
#include "platform/QtSpeech.h"

namespace app {

namespace {
// Long enough for an engine that is only speaking to let go; an engine still loading takes
// seconds, or for ever, and is not waited for.
constexpr std::chrono::milliseconds kSpeechEndBound{250};

// Files are written and synced through their own descriptors; only standard output may hold
// buffered output (standard error has no buffer). A library thread can hold a stream's lock
// for as long as it reads a socket that never answers, so no lock is waited for: what another
// thread is writing at this moment is not flushed.
void flushStandardOutput() {
    if (::ftrylockfile(stdout) != 0) return;
    ::fflush_unlocked(stdout);
    ::funlockfile(stdout);
}
}  // namespace

void endProgramThreads(int status) {
    // Nothing reads the quit signals any more: one ends the process here, whatever holds it.
    platform::endOnQuitSignal(status);
    const QDeadlineTimer deadline(kSpeechEndBound);
    // The request threads first: after them nothing asks the engine's thread for more.
    if (tSpeechThread::sWaitForAll(deadline) && platform::QtSpeech::stop(deadline)) return;
    flushStandardOutput();
    ::_exit(status);
}

}  // namespace app
