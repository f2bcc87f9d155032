#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace platform {

// A file written beside its final place and put there only once every byte has reached the
// disk, so a failure part-way leaves no half file and destroys no existing one. Writes go
// straight to the file: no buffer is left for a later close to fail to write out unseen. The
// file is synced and closed, and each of those checked, before it takes its name.
class PendingFile {
public:
    // Creates a hidden temporary file in `folder`. Throws IOError when it cannot.
    explicit PendingFile(const QString& folder);
    // Removes the temporary file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // The temporary file, open for unbuffered writing.
    QIODevice& device() { return file_; }
    // Writes every byte or throws IOError.
    void write(QByteArrayView bytes);

    // The file a replacement of `path` writes: `path` itself, or the file its link leads to
    // (through every link on the way, a dangling one included), so that a linked settings file
    // or a chosen file that is a link stays linked. Create the PendingFile in that file's folder.
    static QString replacedFile(const QString& path);
    // Puts the file in place of whatever `path` names (the user chose to replace it). The
    // replaced file keeps its permissions. Throws IOError; the old file is then untouched.
    void commitReplacing(const QString& path);
    // Gives the file `name` in its folder, or the first free one of "stem (2).ext",
    // "stem (3).ext", ...: a name is taken at the moment of the rename and never replaces an
    // entry that holds it, a link or a dangling link included. Returns the name taken. Throws
    // IOError.
    QString commitAsNew(const QString& name);
    // Drops what was written.
    void discard();

private:
    void finishWriting();

    QString folder_;
    QString tempPath_;
    QFile file_;
    bool committed_ = false;
};

// "report.doc", then "report (2).doc", "report (3).doc", ... for n = 1, 2, 3, ...; a leading dot
// is part of the stem.
QString numberedName(const QString& fileName, int n);

}  // namespace platform
