#include "workbench/CipherTextFormat.h"

#include <algorithm>

namespace CipherTextFormat {

namespace {

const QByteArray kHeaderOpen = "<xHeader>";
const QByteArray kHeaderClose = "</xHeader>";
const QByteArray kMessageOpen = "<xMessage>";
const QByteArray kMessageClose = "</xMessage>";

thread_local qint64 boundForTesting = 0;

// The line without its line end ("\n", "\r\n" or "\r").
QByteArray withoutLineEnd(QByteArray line) {
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

// Where the first line ends (LF, CR LF or CR alone); the text's size when it has no line end.
qsizetype firstLineEnd(const QByteArray& text) {
    const auto end =
        std::find_if(text.cbegin(), text.cend(), [](char c) { return c == '\n' || c == '\r'; });
    return end - text.cbegin();
}

// What follows the first line and its line end.
QByteArray afterFirstLine(const QByteArray& text, qsizetype lineEnd) {
    const qsizetype next = text.mid(lineEnd, 2) == "\r\n" ? lineEnd + 2 : lineEnd + 1;
    return text.mid(next);
}

// The value between the first opening and the first closing tag of a tagged line, when both
// stand there in that order.
std::optional<QByteArray> taggedValue(const QByteArray& line, const QByteArray& open,
                                      const QByteArray& close) {
    const qsizetype start = line.indexOf(open);
    if (start < 0) return std::nullopt;
    const qsizetype end = line.indexOf(close, start + open.size());
    if (end < 0) return std::nullopt;
    return line.mid(start + open.size(), end - start - open.size());
}

}  // namespace

qint64 maxFileSize() {
    return boundForTesting > 0 ? boundForTesting : kMaxFileSize;
}

BoundForTesting::BoundForTesting(qint64 bound) : previous_(boundForTesting) {
    boundForTesting = bound;
}

BoundForTesting::~BoundForTesting() {
    boundForTesting = previous_;
}

QByteArray compose(const QString& header, const QString& message) {
    return kHeaderOpen + header.toUtf8() + kHeaderClose + '\n' + kMessageOpen + message.toUtf8() +
           kMessageClose + '\n';
}

std::optional<Content> parse(const QByteArray& file) {
    const qsizetype headerEnd = firstLineEnd(file);
    if (headerEnd == file.size()) return std::nullopt;
    const std::optional<QByteArray> header =
        taggedValue(file.left(headerEnd), kHeaderOpen, kHeaderClose);
    if (!header) return std::nullopt;

    // As compose wrote it: everything from the opening tag right after the header line up to
    // the closing tag at the very end of the file is the message, line breaks and any tag
    // inside it included.
    const QByteArray rest = afterFirstLine(file, headerEnd);
    const QByteArray body = withoutLineEnd(rest);
    if (body.startsWith(kMessageOpen) &&
        body.size() >= kMessageOpen.size() + kMessageClose.size() && body.endsWith(kMessageClose)) {
        return Content{
            QString::fromUtf8(*header),
            QString::fromUtf8(body.mid(kMessageOpen.size(),
                                       body.size() - kMessageOpen.size() - kMessageClose.size()))};
    }
    // The two-line layout: the message is the second line's tagged value.
    const std::optional<QByteArray> message =
        taggedValue(rest.left(firstLineEnd(rest)), kMessageOpen, kMessageClose);
    if (!message) return std::nullopt;
    return Content{QString::fromUtf8(*header), QString::fromUtf8(*message)};
}

}  // namespace CipherTextFormat
