#pragma once

#include <time.h>

#include <QtGlobal>

namespace testsupport {

// The processor time this thread has used so far, in nanoseconds. Other processes on the
// machine do not add to it, so the costs of two pieces of work run on this thread compare
// fairly on a busy machine too: compare them with each other, never with a fixed bound.
inline qint64 threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace testsupport
