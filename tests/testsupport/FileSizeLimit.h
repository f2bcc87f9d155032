#pragma once

#include <sys/resource.h>

namespace testsupport {

// A real failing write: while it lives, no file of this process may grow past `bytes`, and a
// write that would is refused with EFBIG, because the program ignores the signal that would
// otherwise end it (the test programs set that up as the program does). The soft limit is put
// back afterwards; it never goes above the hard one, so no privilege is needed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

}  // namespace testsupport
