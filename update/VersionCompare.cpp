/*
 * Tells release versions from other text and orders versions: releases by their numbers' values
 * and count, everything else as case-insensitive text below all releases.
 */
#include "update/VersionCompare.h"

#include <QRegularExpression>
#include <QStringList>

namespace update {

namespace {

int sign(qsizetype value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Compares two runs of decimal digits by value, however long they are.
int compareNumbers(QStringView a, QStringView b) {
    while (a.size() > 1 && a.front() == QLatin1Char('0')) a = a.mid(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0')) b = b.mid(1);
    // With leading zeros gone, the shorter run is the smaller number: "007" against "10" becomes
    // "7" against "10", so it comes first. Equal lengths compare digit by digit.
    if (a.size() != b.size()) return sign(a.size() - b.size());
    return sign(a.compare(b));
}

}  // namespace

bool isReleaseVersion(const QString& version) {
    // The cheap limits run before the expression: "1.2.3.4.5.6.7.8.9" has eight dots and is
    // refused.
    if (version.size() > kLongestVersion || version.count(QLatin1Char('.')) >= kMostVersionNumbers)
        return false;
    static const QRegularExpression release(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+(\\.[0-9]+)*")));
    return release.match(version).hasMatch();
}

int compareVersions(const QString& a, const QString& b) {
    const bool releaseA = isReleaseVersion(a);
    const bool releaseB = isReleaseVersion(b);
    if (releaseA != releaseB) return releaseA ? 1 : -1;
    if (!releaseA) return sign(a.compare(b, Qt::CaseInsensitive));

    const QStringList partsA = a.split(QLatin1Char('.'));
    const QStringList partsB = b.split(QLatin1Char('.'));
    const qsizetype common = std::min(partsA.size(), partsB.size());
    for (qsizetype i = 0; i < common; ++i)
        if (const int byPart = compareNumbers(partsA.at(i), partsB.at(i))) return byPart;
    // All shared parts are equal here, so the longer list comes after: "2.0" follows "2" even
    // though its extra part is zero.
    return sign(partsA.size() - partsB.size());
}

}  // namespace update
