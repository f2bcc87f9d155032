#include "workbench/CipherTextFormat.h"

namespace CipherTextFormat {

namespace {

const QByteArray kHeaderOpen = "<xHeader>";
const QByteArray kHeaderClose = "</xHeader>";
const QByteArray kMessageOpen = "<xMessage>";
const QByteArray kMessageClose = "</xMessage>";

// The line without its line end ("\n" or "\r\n").
QByteArray withoutLineEnd(QByteArray line) {
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    return line;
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

QByteArray compose(const QString& header, const QString& message) {
    return kHeaderOpen + header.toUtf8() + kHeaderClose + '\n' + kMessageOpen + message.toUtf8() +
           kMessageClose + '\n';
}

std::optional<Content> parse(const QByteArray& file) {
    const qsizetype headerEnd = file.indexOf('\n');
    if (headerEnd < 0) return std::nullopt;
    const std::optional<QByteArray> header =
        taggedValue(withoutLineEnd(file.left(headerEnd)), kHeaderOpen, kHeaderClose);
    if (!header) return std::nullopt;

    // As compose wrote it: everything from the opening tag right after the header line up to
    // the closing tag at the very end of the file is the message, line breaks and any tag
    // inside it included.
    const QByteArray rest = file.mid(headerEnd + 1);
    const QByteArray body = withoutLineEnd(rest);
    if (body.startsWith(kMessageOpen) &&
        body.size() >= kMessageOpen.size() + kMessageClose.size() && body.endsWith(kMessageClose)) {
        return Content{
            QString::fromUtf8(*header),
            QString::fromUtf8(body.mid(kMessageOpen.size(),
                                       body.size() - kMessageOpen.size() - kMessageClose.size()))};
    }
    // The two-line layout: the message is the second line's tagged value.
    const qsizetype lineEnd = rest.indexOf('\n');
    const std::optional<QByteArray> message = taggedValue(
        withoutLineEnd(lineEnd < 0 ? rest : rest.left(lineEnd)), kMessageOpen, kMessageClose);
    if (!message) return std::nullopt;
    return Content{QString::fromUtf8(*header), QString::fromUtf8(*message)};
}

}  // namespace CipherTextFormat
