#pragma once

#include <QStringView>

// Lengths as the user counts characters: code points, so a character outside the basic plane
// (an emoji, most CJK extensions) is one character, not the two UTF-16 units Qt counts.
namespace core {

qsizetype characterCount(QStringView text);

// The UTF-16 length of the text's first `characters` characters (all of it when shorter), so
// a cut there never splits a character.
qsizetype unitsOfFirst(QStringView text, qsizetype characters);

}  // namespace core
