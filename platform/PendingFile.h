#pragma once

#include <sys/types.h>

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

#include "platform/TestHold.h"

namespace platform {

// Writes every byte or throws IOError. The one check every file write of the program goes
// through, so a short write is never taken for a whole one.
void writeAll(QIODevice& device, QByteArrayView bytes);

// A file written in its final folder and given its name only once every byte has reached the
// disk, so a failure part-way leaves no half file and destroys no existing one. Until then the
// file has no name at all (O_TMPFILE), so a kill or a power loss leaves nothing behind. Where
// the file system cannot make such a file, it is a hidden ".Zandrel-pending-" file with 16 random
// letters or digits, readable by its owner only (0400), held under an exclusive flock for its
// whole life; sweepAbandoned removes those that no living writer holds. A file that is put in
// place from a hidden name (a replacement, or the named fallback) takes its final permissions
// only under a hidden name that records them ("-0644" after the letters), so a kill at any
// instant leaves nothing, the file in place, or a pending file the sweep knows by its mode. No
// file is ever written under that pattern (a new file passes it over, a replacement refuses it,
// whoever chose the name), and a user's file does not carry the mode its name asks for, so the
// sweep never takes a file the program did not leave pending itself.
// Writes go straight to the file: no buffer is left for a later close to fail to write out
// unseen. The file is synced and closed, each checked, before it takes its name, and the folder
// is synced after, so the name survives a power loss too.
class PendingFile {
public:
    // Given turns on the calling thread about every 10 ms while the final sync runs (to keep
    // windows alive), and once more right before the name is given; whatever it throws until
    // then stops the commit and drops the file. Its turns go on while the file takes its name
    // and the folder is synced; the file is in place by then, so a throw there stops nothing.
    using Idle = std::function<void()>;

    // A new file in `folder`, to be named by commitAsNew. Throws IOError when it cannot be made.
    explicit PendingFile(const QString& folder);
    // A file that will replace `path`: the file its links lead to (a linked settings file or a
    // chosen file that is a link stays linked), which must be a regular file or missing;
    // anything else (a folder, device, pipe or socket) is left as it is and throws IOError. So
    // does a file whose name is of the pending pattern: the next sweep could take it away.
    static std::unique_ptr<PendingFile> openReplacing(const QString& path);
    // The one door for replacing a file: openReplacing, `write`, commit. A throw from `write`
    // drops the file and leaves the old one untouched.
    static void replace(const QString& path, const std::function<void(PendingFile&)>& write,
                        const Idle& idle = {});

    // Drops the file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // The file, open for unbuffered writing.
    QIODevice& device() { return file_; }
    void write(QByteArrayView bytes) { writeAll(file_, bytes); }

    // Puts the file of openReplacing in place of what it replaces, which keeps its permissions;
    // once more only over a regular file. Throws IOError; the old file is then untouched.
    void commit(const Idle& idle = {});
    // Gives the new file `name`, or the first free one of "stem (2).ext", "stem (3).ext", ...,
    // each shortened to what the folder takes: a name is taken at that moment and never
    // replaces an entry that holds it, a link or a dangling link included, and a name of the
    // pending files' pattern is passed over. Returns the name taken. The folder is synced after, so
    // that a power loss cannot take the name back, unless the caller names many files in one folder
    // and syncs it once after the last (syncFolder). Throws IOError.
    enum class FolderSync { Now, ByCaller };
    QString commitAsNew(const QString& name, const Idle& idle = {},
                        FolderSync folderSync = FolderSync::Now);
    // Syncs `folder`, so that the names given in it survive a power loss, giving `idle` its
    // turns meanwhile (a throw from it stops nothing). Throws IOError.
    static void syncFolder(const QString& folder, const Idle& idle = {});
    // Drops what was written.
    void discard();

    // The file a replacement of `path` writes: `path` itself, or the file its link leads to
    // (through every link on the way, a dangling one included).
    static QString replacedFile(const QString& path);

    // Whether the sweep could take a file of this name for a pending one.
    static bool isPendingName(const QString& fileName);

    // Removes the hidden files of writers that died in `folder` (a missing folder is fine):
    // only regular files of the pending pattern, this user's, with the pending mode or the one
    // their name records, and no other link, that no living writer holds, never through a link.
    static void sweepAbandoned(const QString& folder);

    // Makes new pending files hidden named ones, as on a file system without nameless files.
    static void useNamedFilesForTesting(bool named);

    // A failure or hold asked for below acts only on the next such step of a commit made on the
    // thread that asked: a sync that an earlier commit left running on a thread of its own
    // never takes it.
    // The steps of a commit: the final sync, the close, giving the name, syncing the folder.
    enum class Step { Sync, Close, Naming, FolderSync };
    // Makes the next final sync or close report `error`, as a failing disk or network folder
    // would; no such fault can be raised here for real.
    static void failNextForTesting(Step step, int error);
    // Holds the next sync, naming or folder sync beside a window until the test lets it go, as
    // a USB stick or a network folder may take long: this disk is too fast for a window to take
    // a turn meanwhile. A step that runs on the asking thread itself is never held, since
    // nothing could let it go.
    using HeldStep = TestHold;
    [[nodiscard]] static HeldStep holdNextForTesting(Step step);

    // What the file is at each point of its life where a kill may find the writer: written but
    // not yet synced, synced and closed, under the hidden name it is put in place from (only a
    // replacement or the named fallback has one), given its final permissions, and given its
    // final name.
    enum class Stage { Written, Synced, Placing, FinalMode, Named };
    // Calls `reached` when the next commit made on the calling thread reaches `stage`, wherever
    // that commit runs its steps; the commit goes on once it returns.
    static void atStageForTesting(Stage stage, std::function<void()> reached);

private:
    PendingFile(const QString& folder, const QString& replaced);
    void open();
    void openNamed();
    void finishWriting(const Idle& idle);
    void putInPlace();
    QString takeFreeName(const QString& name);
    void takePlacingName(mode_t mode, const QString& what);
    void setCommitted();
    void syncFolder(const Idle& idle);
    void setHiddenName(const QByteArray& name);
    void forgetHiddenName();
    void takeStageSeam();
    void reach(Stage stage);

    QString folder_;
    QString replaced_;  // the file openReplacing replaces; empty for a new file
    int folderFd_ = -1;
    int fd_ = -1;
    QByteArray hiddenName_;  // the named fallback's name in the folder, while it has one
    QFile file_;
    bool committed_ = false;
    Stage seamStage_ = Stage::Written;
    std::function<void()> atSeamStage_;
};

// "report.doc", then "report (2).doc", "report (3).doc", ... for n = 1, 2, 3, ...; a leading dot
// is part of the stem. The stem is shortened, never inside a character, so that the name takes
// at most `maxBytes` bytes as a file name, its extension kept.
QString numberedName(const QString& fileName, int n, qsizetype maxBytes = 255);

}  // namespace platform
