#pragma once

#include <QString>

// The kinds of file the program names.
struct FileType {
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;
    // True when a file of that name is of this type ("special/any" matches every file).
    bool matches(const QString& fileName) const;
};

namespace FileTypes {
void _Initialize();
const FileType& Text();
const FileType& Any();
const FileType& zn4Enc();
}  // namespace FileTypes
