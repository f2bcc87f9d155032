#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The cipher-text file: the header line "<xHeader>...</xHeader>", then "<xMessage>", the
// cipher-text pane's text exactly as it stands, "</xMessage>" and a line end. A one-line
// cipher text makes two tagged lines; a pane text with line breaks spans more lines.
namespace CipherTextFormat {

// The one bound of a cipher-text file, for Save and Open alike, so that every file saved opens
// again. The pane lays out one long line at about 0.5-0.7 s per MB (more under load) and holds
// some 45 MB per MB of it; 4 MiB keeps opening the largest file within a few seconds and
// 200 MB. It takes the cipher text of some 3 MB of clear text.
inline constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// The bound that Save and Open apply: kMaxFileSize, unless a BoundForTesting lives on this thread.
qint64 maxFileSize();

// Puts a smaller bound in place for Save and Open on the thread that made it, while it lives, so
// that a test shows what happens at the bound without laying out megabytes in the pane.
class BoundForTesting {
public:
    explicit BoundForTesting(qint64 bound);
    ~BoundForTesting();
    BoundForTesting(const BoundForTesting&) = delete;
    BoundForTesting& operator=(const BoundForTesting&) = delete;

private:
    qint64 previous_;
};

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
