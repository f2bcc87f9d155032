#pragma once

#include <sys/resource.h>

#include <QtGlobal>

namespace testsupport {

// The most memory this process has held at any one time so far, in bytes.
inline qint64 peakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

}  // namespace testsupport
