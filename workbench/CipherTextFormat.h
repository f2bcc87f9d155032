#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The cipher-text file: the header line "<xHeader>...</xHeader>", then "<xMessage>", the
// cipher-text pane's text exactly as it stands, "</xMessage>" and a line end. A one-line
// cipher text makes two tagged lines; a pane text with line breaks spans more lines.
namespace CipherTextFormat {

QByteArray compose(const QString& header, const QString& message);

struct Content {
    QString header;
    QString message;
};

// Gives back exactly what compose wrote, whatever the message holds. A file of another writer
// in the two-line layout reads as before: line ends LF, CR LF or CR alone, the last one optional,
// lines after the second ignored. Nothing for a file in neither form (a tag missing, one line
// only).
std::optional<Content> parse(const QByteArray& file);

}  // namespace CipherTextFormat
