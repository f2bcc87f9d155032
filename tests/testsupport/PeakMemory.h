#pragma once

#include <sys/resource.h>

#include <QtGlobal>

namespace testsupport {

// The most memory this process has held at any one time so far, in bytes. It only grows: a
// check of one row's growth can fail only in a process of its own (see RowInChild.h).
inline qint64 peakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

}  // namespace testsupport
