#include "platform/PendingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include "platform/Errors.h"

namespace platform {

namespace {

// Hidden pending files: this prefix and 16 letters or digits, then the recorded mode of a file
// being put in place (below). It is longer than, and distinct from, the ".Zandrel-" and six of
// earlier versions, which a user's file or a decrypted output may well carry.
constexpr char kHiddenPrefix[] = ".Zandrel-pending-";
constexpr int kHiddenRandom = 16;
// The pending file's own mode, which a user's file does not carry and no output of the program
// keeps: writable only through the descriptor that made it.
constexpr mode_t kPendingMode = 0400;
// The hidden name a file is put in place from ends in "-" and the permissions it takes right
// before it gets its final name, as four octal digits: until then it has the pending mode, from
// then on the mode its name records, so that a kill at any instant leaves a file the sweep knows.
constexpr int kRecordedModeDigits = 4;

std::atomic<bool> namedFilesOnly{false};

// What a test asked for on this thread, for the next step of each kind.
struct Seams {
    int failure[4] = {};  // errno for the next step; only Sync and Close take one
    std::shared_ptr<TestHold::State> held[4];
    PendingFile::Stage stage = PendingFile::Stage::Written;
    std::function<void()> atStage;
};
thread_local Seams seams;

int takeFailure(PendingFile::Step step) {
    return std::exchange(seams.failure[int(step)], 0);
}

// Hidden pending files of this process, by path, removed by an exit() that ends the program
// without unwinding (Qt's xcb plugin calls exit() when the X connection is lost); a kill leaves
// them to the next start's sweep.
std::mutex hiddenMutex;
std::set<QByteArray>& hiddenFiles() {
    static auto* files = new std::set<QByteArray>;  // never destroyed: exit() still reads it
    return *files;
}
void removeHiddenFilesAtExit() {
    std::lock_guard lock(hiddenMutex);
    for (const QByteArray& path : hiddenFiles()) ::unlink(path.constData());
}
void holdHidden(const QByteArray& path) {
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(removeHiddenFilesAtExit); });
    std::lock_guard lock(hiddenMutex);
    hiddenFiles().insert(path);
}
void releaseHidden(const QByteArray& path) {
    std::lock_guard lock(hiddenMutex);
    hiddenFiles().erase(path);
}

// The step's own result, or the failure a test asked for (the step itself still runs).
int failedAsAsked(int result, int error) {
    if (error == 0) return result;
    errno = error;
    return -1;
}

QString systemError(const QString& what, int error) {
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void throwSystemError(const QString& what, int error = errno) {
    throw IOError(systemError(what, error));
}

// The folder, opened to name files in it and to sync it; -1 (errno set) when it cannot be.
int openFolder(const QString& folder) {
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Syncs a folder's entries. Some file systems cannot (EINVAL); a name given there is then as
// safe as they make it.
void syncFolderEntries(int folderFd, const QString& folder) {
    if (::fsync(folderFd) != 0 && errno != EINVAL)
        throwSystemError(QStringLiteral("Cannot sync ") + folder);
}

// The permissions of the regular file at `path`; nothing when nothing is there. Anything else
// in its place (a folder, device, pipe or socket) is never to be replaced: IOError.
std::optional<mode_t> regularFileMode(const QString& path) {
    struct stat existing {};
    if (::stat(QFile::encodeName(path).constData(), &existing) != 0) {
        if (errno != ENOENT) throwSystemError(QStringLiteral("Cannot write ") + path);
        return std::nullopt;
    }
    if (!S_ISREG(existing.st_mode)) throw IOError(QStringLiteral("Not a regular file: ") + path);
    return existing.st_mode & 07777;
}

// Permissions a newly created file gets from the user's umask; the pending file itself is 0600.
// The umask is read from /proc, because reading it through umask() sets it for a moment, and
// a file another thread creates in that moment would get the wrong permissions.
mode_t defaultFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return 0666 & ~mask;
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The modes a pending file of this name may have: the pending mode, and the one its name
// records; nothing when the name is not a pending file's.
std::optional<mode_t> recordedMode(QByteArrayView name) {
    const qsizetype random = sizeof(kHiddenPrefix) - 1 + kHiddenRandom;
    if (name.size() < random || !name.startsWith(kHiddenPrefix)) return std::nullopt;
    for (qsizetype i = sizeof(kHiddenPrefix) - 1; i < random; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return std::nullopt;
    if (name.size() == random) return kPendingMode;
    if (name.size() != random + 1 + kRecordedModeDigits || name[random] != '-') return std::nullopt;
    mode_t mode = 0;
    for (qsizetype i = random + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '7') return std::nullopt;
        mode = mode * 8 + mode_t(name[i] - '0');
    }
    return mode;
}

bool isHiddenPendingName(QByteArrayView name) {
    return recordedMode(name).has_value();
}

QByteArray modeRecord(mode_t mode) {
    return '-' + QByteArray::number(mode & 07777, 8).rightJustified(kRecordedModeDigits, '0');
}

QByteArray randomHiddenName() {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(kHiddenPrefix);
    for (int i = 0; i < kHiddenRandom; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
    return name;
}

// Whether the entry `name` in the folder is still the open file `fd` (not removed or replaced
// by someone else meanwhile).
bool nameHoldsFile(int folderFd, const QByteArray& name, int fd) {
    struct stat byName {};
    struct stat open {};
    return ::fstatat(folderFd, name.constData(), &byName, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &open) == 0 && byName.st_dev == open.st_dev && byName.st_ino == open.st_ino;
}

// Whether the file `fd`, opened at `name` in the folder, is what a writer of this user left
// pending: a regular file with the pending mode or the one its name records, and no other link.
// A living writer holds its lock; a dead one's lock went with it.
bool leftByDeadWriter(int folderFd, const QByteArray& name, int fd) {
    struct stat open {};
    if (::fstat(fd, &open) != 0 || !S_ISREG(open.st_mode) || open.st_uid != ::geteuid() ||
        open.st_nlink != 1)
        return false;
    const mode_t mode = open.st_mode & 07777;
    if (mode != kPendingMode && mode != recordedMode(name)) return false;
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && nameHoldsFile(folderFd, name, fd);
}

// A nameless file is named through its /proc link; without /proc it cannot be, so such a
// system takes the named fallback.
bool namelessFilesPossible() {
    static const bool possible = ::access("/proc/self/fd", X_OK) == 0;
    return possible && !namedFilesOnly;
}

// Gives the open nameless file `fd` a name; never replaces an entry (EEXIST). Returns errno.
int linkNameless(int fd, int folderFd, const QByteArray& name) {
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, procPath.constData(), folderFd, name.constData(),
                    AT_SYMLINK_FOLLOW) == 0
               ? 0
               : errno;
}

// Renames within the folder without ever replacing an entry. Returns errno; EEXIST when taken.
int renameNoReplace(int folderFd, const QByteArray& from, const QByteArray& to) {
    if (::renameat2(folderFd, from.constData(), folderFd, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the no-replace rename: a hard link never replaces either.
    if (::linkat(folderFd, from.constData(), folderFd, to.constData(), 0) != 0) return errno;
    ::unlinkat(folderFd, from.constData(), 0);
    return 0;
}

// Renames within the folder to `to`, a fresh random name that nothing holds, never replacing an
// entry there. Where the file system lacks the no-replace rename, a hard link would leave the
// file with two names for a moment, which the sweep never takes; a plain rename is then as safe,
// since nothing else takes a fresh random name. Returns errno; EEXIST when taken.
int renameToFreshName(int folderFd, const QByteArray& from, const QByteArray& to) {
    if (::renameat2(folderFd, from.constData(), folderFd, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat taken {};
    if (::fstatat(folderFd, to.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return ::renameat(folderFd, from.constData(), folderFd, to.constData()) == 0 ? 0 : errno;
}

// Runs `step`, one of the commit's steps, on a thread of its own while the calling thread
// gives `turn` its turns, about every 10 ms, and rethrows what the step threw; without `turn`,
// on the calling thread. A throw from `turn` leaves at once and the step finishes alone, so a
// step that uses what the caller owns must be given turns that never throw (turnsOnly). A hold
// a test asked for on this thread holds the step first, and is told when the caller can see
// that the step is done.
void runGivingTurns(PendingFile::Step which, std::function<void()> step,
                    const PendingFile::Idle& turn) {
    const auto held = std::exchange(seams.held[int(which)], nullptr);
    if (!turn) {
        // Never held: nothing could let this thread go.
        struct Done {
            TestHold::State* held;
            ~Done() {
                if (held) held->finish();
            }
        } done{held.get()};
        step();
        return;
    }
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::exception_ptr error;
    };
    auto state = std::make_shared<State>();
    std::thread([step = std::move(step), state, held] {
        std::exception_ptr error;
        try {
            if (held) held->holdHere();
            step();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(state->mutex);
            state->finished = true;
            state->error = error;
            state->done.notify_all();
        }
        if (held) held->finish();
    }).detach();
    std::unique_lock lock(state->mutex);
    while (!state->done.wait_for(lock, std::chrono::milliseconds(10),
                                 [&state] { return state->finished; })) {
        lock.unlock();
        turn();
        lock.lock();
    }
    if (state->error) std::rethrow_exception(state->error);
}

// The turns given once the file is taking its name: it is in place (or about to be) whatever
// they throw, so a throw (a Cancel or Quit that came too late) stops nothing, and the turns go
// on until the step is done.
PendingFile::Idle turnsOnly(const PendingFile::Idle& idle) {
    if (!idle) return {};
    return [idle] {
        try {
            idle();
        } catch (...) {
        }
    };
}

// Syncs the file on a thread of its own while the calling thread gives `idle` its turns. When
// `idle` throws, the sync finishes alone on its own descriptor, and the caller drops the file.
void syncGivingTurns(int fd, const PendingFile::Idle& idle) {
    const int failure = takeFailure(PendingFile::Step::Sync);
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) throwSystemError(QStringLiteral("Sync failed"));
    runGivingTurns(
        PendingFile::Step::Sync,
        [own, failure] {
            const int result = failedAsAsked(::fsync(own), failure);
            const int error = errno;
            ::close(own);
            if (result != 0) throwSystemError(QStringLiteral("Sync failed"), error);
        },
        idle);
}

int utf8Bytes(QStringView text) {
    return static_cast<int>(text.toUtf8().size());
}

// The longest start of `text` that takes at most `bytes` bytes in UTF-8, never cut inside a
// character (a surrogate pair stays whole).
QString utf8Prefix(const QString& text, qsizetype bytes) {
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t unit = text.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                          QChar::isLowSurrogate(text.at(i + 1).unicode());
        const qsizetype size = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (used + size > bytes) break;
        used += size;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

}  // namespace

void writeAll(QIODevice& device, QByteArrayView bytes) {
    if (device.write(bytes.data(), bytes.size()) != bytes.size())
        throw IOError(QStringLiteral("Write failed: ") + device.errorString());
}

QString numberedName(const QString& fileName, int n, qsizetype maxBytes) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString number = n > 1 ? QStringLiteral(" (%1)").arg(n) : QString();
    QString suffix = number + (dot > 0 ? fileName.mid(dot) : QString());
    if (utf8Bytes(stem) + utf8Bytes(suffix) <= maxBytes) return stem + suffix;
    // An extension too long to keep is shortened with the rest.
    if (utf8Bytes(suffix) >= maxBytes) {
        stem = fileName;
        suffix = number;
    }
    return utf8Prefix(stem, maxBytes - utf8Bytes(suffix)) + suffix;
}

PendingFile::PendingFile(const QString& folder) : PendingFile(folder, QString()) {}

PendingFile::PendingFile(const QString& folder, const QString& replaced)
    : folder_(QDir(folder).absolutePath()), replaced_(replaced) {
    folderFd_ = openFolder(folder_);
    if (folderFd_ < 0) throwSystemError(QStringLiteral("Cannot create a file in ") + folder_);
    try {
        open();
    } catch (...) {
        discard();
        ::close(folderFd_);
        throw;
    }
}

void PendingFile::open() {
    if (namelessFilesPossible()) {
        fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kPendingMode);
        if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            throwSystemError(QStringLiteral("Cannot create a file in ") + folder_);
    }
    if (fd_ < 0) openNamed();
    // The mode the sweep knows it by, whatever the umask took from it; a file system that keeps
    // no modes leaves the file to be kept rather than swept.
    ::fchmod(fd_, kPendingMode);
    // Held for the file's whole life: a nameless file linked to a hidden name for a moment, or
    // the named fallback, is then never taken for an abandoned one.
    if (hiddenName_.isEmpty() && ::flock(fd_, LOCK_EX) != 0)
        throwSystemError(QStringLiteral("Cannot lock a file in ") + folder_);
    if (!file_.open(fd_, QIODevice::WriteOnly | QIODevice::Unbuffered,
                    QFileDevice::DontCloseHandle))
        throw IOError(QStringLiteral("Cannot open a file in ") + folder_);
}

void PendingFile::openNamed() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = randomHiddenName();
        const int fd = ::openat(folderFd_, name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPendingMode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) throwSystemError(QStringLiteral("Cannot create a file in ") + folder_);
        // A sweep that ran between the creation and the lock may have removed it: make another.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && nameHoldsFile(folderFd_, name, fd)) {
            fd_ = fd;
            setHiddenName(name);
            return;
        }
        ::close(fd);
    }
    throw IOError(QStringLiteral("Cannot create a file in ") + folder_);
}

std::unique_ptr<PendingFile> PendingFile::openReplacing(const QString& path) {
    const QString target = replacedFile(path);
    // A name typed into a save dialog: refused here, where the user is told, rather than
    // written and taken away without a word by the next start.
    if (isPendingName(QFileInfo(target).fileName()))
        throw IOError(QStringLiteral("A name kept for unfinished files: ") + target);
    regularFileMode(target);
    return std::unique_ptr<PendingFile>(new PendingFile(QFileInfo(target).absolutePath(), target));
}

void PendingFile::replace(const QString& path, const std::function<void(PendingFile&)>& write,
                          const Idle& idle) {
    const auto file = openReplacing(path);
    write(*file);  // on a throw, the unfinished file is dropped with `file`
    file->commit(idle);
}

PendingFile::~PendingFile() {
    discard();
    if (folderFd_ >= 0) ::close(folderFd_);
}

void PendingFile::finishWriting(const Idle& idle) {
    if (committed_ || fd_ < 0) throw IOError(QStringLiteral("The file was dropped"));
    takeStageSeam();
    reach(Stage::Written);
    file_.close();  // leaves the descriptor open: it is ours, and its close is checked below
    syncGivingTurns(fd_, idle);
    // A duplicate keeps the file (and its lock) while the descriptor it was written through is
    // closed, so that a close that fails to write out is seen before the file takes a name.
    const int kept = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (kept < 0) throwSystemError(QStringLiteral("Close failed"));
    const int closed = failedAsAsked(::close(fd_), takeFailure(Step::Close));
    const int error = errno;
    fd_ = kept;
    if (closed != 0) throwSystemError(QStringLiteral("Close failed"), error);
    // The last moment a Cancel or Quit can still take the file back.
    if (idle) idle();
    reach(Stage::Synced);
}

void PendingFile::syncFolder(const Idle& idle) {
    runGivingTurns(
        Step::FolderSync, [this] { syncFolderEntries(folderFd_, folder_); }, turnsOnly(idle));
}

void PendingFile::syncFolder(const QString& folder, const Idle& idle) {
    const int fd = openFolder(folder);
    if (fd < 0) throwSystemError(QStringLiteral("Cannot sync ") + folder);
    try {
        runGivingTurns(
            Step::FolderSync, [fd, &folder] { syncFolderEntries(fd, folder); }, turnsOnly(idle));
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void PendingFile::commit(const Idle& idle) {
    if (replaced_.isEmpty()) throw IOError(QStringLiteral("No file to replace"));
    finishWriting(idle);
    runGivingTurns(
        Step::Naming, [this] { putInPlace(); }, turnsOnly(idle));
    reach(Stage::Named);
    setCommitted();
    syncFolder(idle);
}

// The file takes its final permissions only under a hidden name that records them, so that no
// instant leaves it under a hidden name with a mode the sweep does not know it by. Setting them
// after the final name instead would let a kill leave the user's file read-only for good (a
// replacement keeps the mode it finds). A file system that refuses these permissions keeps the
// file under its pending mode, and the write fails.
void PendingFile::takePlacingName(mode_t mode, const QString& what) {
    for (;;) {
        const QByteArray placing = randomHiddenName() + modeRecord(mode);
        // Only a rename replaces an entry, so a nameless file takes a hidden name first too.
        const int error = hiddenName_.isEmpty()
                              ? linkNameless(fd_, folderFd_, placing)
                              : renameToFreshName(folderFd_, hiddenName_, placing);
        if (error == 0) {
            forgetHiddenName();
            setHiddenName(placing);
            break;
        }
        if (error != EEXIST) throwSystemError(QStringLiteral("Cannot write ") + what, error);
    }
    reach(Stage::Placing);
    if (::fchmod(fd_, mode) != 0) throwSystemError(QStringLiteral("Cannot write ") + what);
    reach(Stage::FinalMode);
}

void PendingFile::putInPlace() {
    const QByteArray target = QFile::encodeName(replaced_);
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    // Once more right before the rename: something else may have taken the file's place.
    takePlacingName(regularFileMode(replaced_).value_or(defaultFileMode()), replaced_);
    if (::renameat(folderFd_, hiddenName_.constData(), folderFd_, name.constData()) != 0)
        throwSystemError(QStringLiteral("Cannot write ") + replaced_);
}

QString PendingFile::commitAsNew(const QString& name, const Idle& idle, FolderSync folderSync) {
    finishWriting(idle);
    QString taken;
    runGivingTurns(
        Step::Naming, [this, &name, &taken] { taken = takeFreeName(name); }, turnsOnly(idle));
    reach(Stage::Named);
    setCommitted();
    if (folderSync == FolderSync::Now) syncFolder(idle);
    return taken;
}

QString PendingFile::takeFreeName(const QString& name) {
    // A nameless file takes its permissions where no kill can leave it behind.
    if (!hiddenName_.isEmpty()) {
        takePlacingName(defaultFileMode(), name);
    } else {
        if (::fchmod(fd_, defaultFileMode()) != 0)
            throwSystemError(QStringLiteral("Cannot write ") + name);
        reach(Stage::FinalMode);
    }
    const long nameMax = ::fpathconf(folderFd_, _PC_NAME_MAX);
    for (int n = 1;; ++n) {
        const QString candidate = numberedName(name, n, nameMax > 0 ? nameMax : 255);
        const QByteArray encoded = QFile::encodeName(candidate);
        // The sweep would take a file of that name for a pending one (a sender chooses the
        // name a decrypted file is stored under).
        if (isHiddenPendingName(encoded)) continue;
        const int error = hiddenName_.isEmpty() ? linkNameless(fd_, folderFd_, encoded)
                                                : renameNoReplace(folderFd_, hiddenName_, encoded);
        if (error == 0) return candidate;
        if (error != EEXIST) throwSystemError(QStringLiteral("Cannot write ") + candidate, error);
    }
}

void PendingFile::setCommitted() {
    committed_ = true;
    forgetHiddenName();
    discard();
}

void PendingFile::setHiddenName(const QByteArray& name) {
    hiddenName_ = name;
    holdHidden(QFile::encodeName(folder_) + '/' + name);
}

void PendingFile::forgetHiddenName() {
    if (hiddenName_.isEmpty()) return;
    releaseHidden(QFile::encodeName(folder_) + '/' + hiddenName_);
    hiddenName_.clear();
}

void PendingFile::discard() {
    file_.close();
    // The hidden name goes while the lock is still held, so no sweep can mistake it.
    if (!committed_ && !hiddenName_.isEmpty()) ::unlinkat(folderFd_, hiddenName_.constData(), 0);
    forgetHiddenName();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

QString PendingFile::replacedFile(const QString& path) {
    QString file = QFileInfo(path).absoluteFilePath();
    // As many links as the system itself follows before it gives up on a loop.
    for (int hop = 0; hop < 40 && QFileInfo(file).isSymLink(); ++hop)
        file = QFileInfo(file).symLinkTarget();
    return file;
}

bool PendingFile::isPendingName(const QString& fileName) {
    return isHiddenPendingName(QFile::encodeName(fileName));
}

void PendingFile::sweepAbandoned(const QString& folder) {
    const int folderFd = openFolder(folder);
    if (folderFd < 0) return;
    const QStringList names =
        QDir(folder).entryList({QString::fromLatin1(kHiddenPrefix) + QLatin1Char('*')},
                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& entry : names) {
        const QByteArray name = QFile::encodeName(entry);
        struct stat byName {};
        // Nothing but a regular file is opened: opening a device may act on it.
        if (!isHiddenPendingName(name) ||
            ::fstatat(folderFd, name.constData(), &byName, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(byName.st_mode))
            continue;
        // Non-blocking and never through a link, should the entry have changed since.
        const int fd = ::openat(folderFd, name.constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        if (leftByDeadWriter(folderFd, name, fd)) ::unlinkat(folderFd, name.constData(), 0);
        ::close(fd);
    }
    ::close(folderFd);
}

void PendingFile::useNamedFilesForTesting(bool named) {
    namedFilesOnly = named;
}

void PendingFile::failNextForTesting(Step step, int error) {
    seams.failure[int(step)] = error;
}

void PendingFile::atStageForTesting(Stage stage, std::function<void()> reached) {
    seams.stage = stage;
    seams.atStage = std::move(reached);
}

// Called on the thread that commits, so that the seam goes with this commit wherever its steps
// run.
void PendingFile::takeStageSeam() {
    seamStage_ = seams.stage;
    atSeamStage_ = std::exchange(seams.atStage, nullptr);
}

void PendingFile::reach(Stage stage) {
    if (atSeamStage_ && stage == seamStage_) std::exchange(atSeamStage_, nullptr)();
}

PendingFile::HeldStep PendingFile::holdNextForTesting(Step step) {
    HeldStep hold;
    seams.held[int(step)] = hold.state();
    return hold;
}

}  // namespace platform
