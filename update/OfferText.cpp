#include "update/OfferText.h"

#include "core/Characters.h"

namespace update {

QString fFitOfferText(const QString& text, int maxLines, int maxCharacters) {
    qsizetype end = core::unitsOfFirst(text, maxCharacters);
    qsizetype lineEnd = -1;
    for (int line = 0; line < maxLines; ++line) {
        lineEnd = text.indexOf(QLatin1Char('\n'), lineEnd + 1);
        if (lineEnd < 0) break;
    }
    // Line ends with nothing after them cut nothing off.
    if (lineEnd >= 0 && !QStringView(text).mid(lineEnd).trimmed().isEmpty())
        end = std::min(end, lineEnd);
    if (end == text.size()) return text;
    // Never split a CR LF line end.
    if (end > 0 && text.at(end - 1) == QLatin1Char('\r')) --end;
    return text.left(end) + QStringLiteral("...");
}

}  // namespace update
