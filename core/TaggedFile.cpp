#include "core/TaggedFile.h"

#include <QFile>
#include <QFileInfo>
#include <climits>

#include "core/LineReader.h"
#include "platform/Errors.h"
#include "platform/PendingFile.h"

namespace core {

namespace {
// A tagged line holds a tag and a short value; only the start of a longer (damaged) line is
// kept, and the rest is skipped without being held.
constexpr qsizetype kMaxLineLength = 64 * 1024;
// The files hold ten short lines; reading stops here, so a damaged file of any size (one
// without line ends) cannot hold up start-up. Lines past it read as missing.
constexpr qint64 kMaxFileLength = 1024 * 1024;
}  // namespace

std::optional<QStringList> readLines(const QString& path, int count) {
    // Regular files only: opening a named pipe would wait for a writer, and start-up with it.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    LineReader reader(file, kMaxFileLength);
    QStringList lines;
    for (int i = 0; i < count; ++i) lines << QString::fromUtf8(reader.next(kMaxLineLength));
    return lines;
}

void writeTaggedLines(const QString& path, const QList<TaggedLine>& lines) {
    if (path.isEmpty()) throw platform::NilObjectError(QStringLiteral("No settings file"));
    QByteArray text;
    for (const TaggedLine& line : lines) {
        text +=
            '<' + line.tag.toUtf8() + '>' + line.value.toUtf8() + "</" + line.tag.toUtf8() + ">\n";
    }
    platform::PendingFile::replace(path,
                                   [&text](platform::PendingFile& file) { file.write(text); });
}

int leadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    long long value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace core
