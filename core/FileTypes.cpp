/*
 * Builds three fixed file types and answers whether a file name belongs to one of them by its
 * semicolon-separated extensions. Each type lives in a function-local static, so it is built on
 * first use, even before _Initialize runs. _Initialize assigns freshly built copies to all three.
 * The public accessors hand out const references to those same objects.
 */
#include "core/FileTypes.h"

#include <QStringList>

namespace {

FileType makeText() {
    return {QStringLiteral("text/plain"),
            QStringLiteral(".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;"
                           ".mak;.text;.txt"),
            QStringLiteral("TEXT"), QStringLiteral("????")};
}
FileType makeAny() {
    return {QStringLiteral("special/any"), QString(), QStringLiteral("????"),
            QStringLiteral("????")};
}
FileType makeZn4Enc() {
    return {QStringLiteral("zn4Enc"), QStringLiteral(".zn4Enc"), QStringLiteral("zn4Enc"),
            QStringLiteral("_a02")};
}

// Usable from the first call, also before start-up has run.
FileType& pText() {
    static FileType type = makeText();
    return type;
}
FileType& pAny() {
    static FileType type = makeAny();
    return type;
}
FileType& pzn4Enc() {
    static FileType type = makeZn4Enc();
    return type;
}

}  // namespace

bool FileType::matches(const QString& fileName) const {
    if (Name == u"special/any") return true;
    // SkipEmptyParts drops the empty piece that a trailing or doubled ';' would leave, because
    // every name ends with the empty text.
    const QStringList extensions = Extensions.split(u';', Qt::SkipEmptyParts);
    // Suffixes are compared ignoring case, so "notes.TXT" ends with ".txt" and is Text.
    for (const QString& extension : extensions)
        if (fileName.endsWith(extension, Qt::CaseInsensitive)) return true;
    return false;
}

namespace FileTypes {

void _Initialize() {
    pText() = makeText();
    pAny() = makeAny();
    pzn4Enc() = makeZn4Enc();
}

const FileType& Text() {
    return pText();
}
const FileType& Any() {
    return pAny();
}
const FileType& zn4Enc() {
    return pzn4Enc();
}

}  // namespace FileTypes
