/*
 * Counts and cuts UTF-16 text by code points. Both walks step with nextCharacter, which joins a
 * high surrogate and the low surrogate after it, and counts any other unit, a lone surrogate
 * included, as one.
 */
#include "core/Characters.h"

namespace core {

namespace {
// Where the character that starts at `at` ends.
qsizetype nextCharacter(QStringView text, qsizetype at) {
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return at + 2;
    return at + 1;
}
}  // namespace

qsizetype characterCount(QStringView text) {
    qsizetype characters = 0;
    for (qsizetype at = 0; at < text.size(); at = nextCharacter(text, at)) ++characters;
    return characters;
}

qsizetype unitsOfFirst(QStringView text, qsizetype characters) {
    qsizetype at = 0;
    // Example: an emoji then "a", asked for 1 character, gives 2 units.
    for (; characters > 0 && at < text.size(); --characters) at = nextCharacter(text, at);
    return at;
}

}  // namespace core
