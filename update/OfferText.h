#pragma once

#include <QString>

namespace update {

// A page's text as the offer shows it: at most maxLines lines and maxCharacters characters (as
// the user counts them, an emoji as one), cut with "..." beyond that, so that a long page cannot
// stall the box or swell it.
QString fFitOfferText(const QString& text, int maxLines, int maxCharacters);

}  // namespace update
