#pragma once

#include <QString>

namespace update {

// Whether the text is a release version: decimal numbers joined by single dots ("2", "2.0.1").
bool isReleaseVersion(const QString& version);

// Orders two versions: negative when a comes before b, 0 when they are the same, positive when
// a comes after b. Release versions compare number by number, by value (so 10 comes after 9);
// one that another extends comes before it. Anything else ("abc", "2.0.0-beta", "") comes
// before every release version, so it is never taken for a newer release; such texts compare
// among themselves as text ignoring case.
int compareVersions(const QString& a, const QString& b);

}  // namespace update
