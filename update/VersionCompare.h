#pragma once

#include <QString>

namespace update {

// A release version is short: no release carries a longer one, and the offer shows it whole.
inline constexpr qsizetype kLongestVersion = 32;
inline constexpr qsizetype kMostVersionNumbers = 8;

// Whether the text is a release version: at most kMostVersionNumbers decimal numbers joined by
// single dots ("2", "2.0.1"), at most kLongestVersion characters in all.
bool isReleaseVersion(const QString& version);

// Orders two versions: negative when a comes before b, 0 when they are the same, positive when
// a comes after b. Release versions compare number by number, by value (so 10 comes after 9);
// one that another extends comes before it. Anything else ("abc", "2.0.0-beta", "") comes
// before every release version, so it is never taken for a newer release; such texts compare
// among themselves as text ignoring case.
int compareVersions(const QString& a, const QString& b);

}  // namespace update
