/*
 * Writes byte counts as megabyte text for the download's progress line.
 */
#include "update/ProgressText.h"

#include <QLocale>
#include <cmath>

namespace update {

QString fMegabytes(qint64 bytes) {
    // Example: 5242 bytes are 0.004999 MB; times 100 that rounds to 0, so the text is "0".
    const double megabytes = std::round(static_cast<double>(bytes) / 1048576.0 * 100.0) / 100.0;
    // Adding 0.0 turns a rounded -0 into 0.
    return QString::number(megabytes + 0.0, 'g', QLocale::FloatingPointShortest);
}

QString fProgressText(qint64 received, qint64 total) {
    if (total <= 0) return fMegabytes(received) + QStringLiteral("MB");
    return fMegabytes(received) + QStringLiteral("MB of ") + fMegabytes(total) +
           QStringLiteral(" MB");
}

}  // namespace update
