#pragma once

#include <QString>

namespace update {

// Orders two release versions: negative when a comes before b, 0 when they are the same,
// positive when a comes after b. The dot-separated parts are compared in order; a part's
// leading number counts as a number (so 10 comes after 9) and the rest of it as text ignoring
// case (so 2.0.0a comes after 2.0.0). A version that another one extends comes before it.
int compareVersions(const QString& a, const QString& b);

}  // namespace update
