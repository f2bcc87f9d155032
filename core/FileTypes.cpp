#include "core/FileTypes.h"

#include <QStringList>

namespace {
FileType pText;
FileType pAny;
FileType pzn4Enc;
}  // namespace

bool FileType::matches(const QString& fileName) const {
    if (Name == u"special/any") return true;
    const QStringList extensions = Extensions.split(u';', Qt::SkipEmptyParts);
    for (const QString& extension : extensions)
        if (fileName.endsWith(extension, Qt::CaseInsensitive)) return true;
    return false;
}

namespace FileTypes {

void _Initialize() {
    pText = {QStringLiteral("text/plain"),
             QStringLiteral(".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;"
                            ".mak;.text;.txt"),
             QStringLiteral("TEXT"), QStringLiteral("????")};
    pAny = {QStringLiteral("special/any"), QString(), QStringLiteral("????"),
            QStringLiteral("????")};
    pzn4Enc = {QStringLiteral("zn4Enc"), QStringLiteral(".zn4Enc"), QStringLiteral("zn4Enc"),
               QStringLiteral("_a02")};
}

const FileType& Text() {
    return pText;
}
const FileType& Any() {
    return pAny;
}
const FileType& zn4Enc() {
    return pzn4Enc;
}

}  // namespace FileTypes
