#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// Failures of the desktop platform (a folder that cannot be found, a file that cannot be
// opened or created). Thrown by platform/ and caught where the program's catch-all handlers
// stand; anything that escapes reaches the application's unhandled-exception report.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// The platform handed back nothing where the program needed an object (no folder, no stream).
class NilObjectError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// Reading or writing a file failed part-way.
class IOError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

}  // namespace platform
