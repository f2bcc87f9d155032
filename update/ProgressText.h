#pragma once

#include <QString>

namespace update {

// A byte count in megabytes of 1048576 bytes, rounded to hundredths and written in its
// shortest form: 0.33, 1, 15.
QString fMegabytes(qint64 bytes);

// The progress window's line: "0.5MB of 15 MB", or "0.5MB" while the total is unknown.
QString fProgressText(qint64 received, qint64 total);

}  // namespace update
