#include "update/VersionCompare.h"

#include <QStringList>

namespace update {

namespace {

int sign(qsizetype value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

qsizetype leadingDigits(const QString& part) {
    qsizetype n = 0;
    while (n < part.size() && part.at(n).isDigit() && part.at(n).unicode() < 128) ++n;
    return n;
}

// Compares two runs of decimal digits by value, however long they are.
int compareNumbers(QStringView a, QStringView b) {
    while (a.size() > 1 && a.front() == QLatin1Char('0')) a = a.mid(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0')) b = b.mid(1);
    if (a.size() != b.size()) return sign(a.size() - b.size());
    return sign(a.compare(b));
}

int compareParts(const QString& a, const QString& b) {
    const qsizetype digitsA = leadingDigits(a);
    const qsizetype digitsB = leadingDigits(b);
    if (digitsA > 0 && digitsB > 0) {
        if (const int byNumber =
                compareNumbers(QStringView(a).left(digitsA), QStringView(b).left(digitsB)))
            return byNumber;
        return sign(
            QStringView(a).mid(digitsA).compare(QStringView(b).mid(digitsB), Qt::CaseInsensitive));
    }
    return sign(a.compare(b, Qt::CaseInsensitive));
}

}  // namespace

int compareVersions(const QString& a, const QString& b) {
    const QStringList partsA = a.split(QLatin1Char('.'));
    const QStringList partsB = b.split(QLatin1Char('.'));
    const qsizetype common = std::min(partsA.size(), partsB.size());
    for (qsizetype i = 0; i < common; ++i)
        if (const int byPart = compareParts(partsA.at(i), partsB.at(i))) return byPart;
    return sign(partsA.size() - partsB.size());
}

}  // namespace update
