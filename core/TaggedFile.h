#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Files of tagged lines ("<tag>value</tag>", one per line, read by position).
namespace core {

struct TaggedLine {
    QString tag;
    QString value;
};

// The first `count` lines of the file's first MiB, each cut at 64 KiB; lines past them are
// empty. Nothing when the file cannot be opened.
std::optional<QStringList> readLines(const QString& path, int count);

// Replaces the file whole with the lines, each ended by "\n", written to a temporary file and
// renamed into place; on a failure the old file stays as it was. Only a regular file is
// replaced (a link is followed). Throws platform::NilObjectError when there is no file name,
// platform::IOError when the file cannot be created or written or is no regular file.
void writeTaggedLines(const QString& path, const QList<TaggedLine>& lines);

// The number at the start of the text as the program's files write it: blanks, a sign, digits
// and an optional fraction (dropped); 0 when no digits lead.
int leadingInteger(const QString& text);

}  // namespace core
