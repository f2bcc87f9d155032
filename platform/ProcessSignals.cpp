#include "platform/ProcessSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <vector>

namespace platform {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT};

int pipeEnds[2] = {-1, -1};
std::atomic<bool> quitConnected{false};
std::atomic<bool> keptUntilConnected{false};
// The exit status once the event loop has returned; -1 before.
std::atomic<int> endStatus{-1};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Main thread only, like the dialogs and loops themselves.
bool signalled = false;
std::vector<QDialog*> openDialogs;
std::vector<QEventLoop*> openWaits;

// Async-signal-safe only: write, signal, raise, _exit.
void onSignal(int number) {
    // Nobody reads the pipe any more, and what is left of the end may wait on a library.
    if (const int status = endStatus.load(); status >= 0) ::_exit(status);
    if (!quitConnected.load() && !keptUntilConnected.load()) {
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // A full pipe already holds a byte that will wake the event loop.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

// Whoever started the program may have chosen that a hang-up or an interrupt does not reach
// it (nohup, a background job); only the request to terminate always does.
bool keepsInheritedIgnore(int number) {
    if (number == SIGTERM) return false;
    struct sigaction inherited {};
    return ::sigaction(number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN;
}

template <typename T>
void forget(std::vector<T*>& open, T* item) {
    open.erase(std::remove(open.begin(), open.end(), item), open.end());
}

// Boxes and dialogs that no call of ours shows: the one a file dialog asks before it replaces a
// file, any that Qt or a dialog raises by itself. Those open when the quit signal comes are
// rejected then; one that shows while the quit runs is rejected from the loop it waits in (a
// dialog rejected before its exec() starts that loop would wait in it for ever).
bool isModalDialog(const QObject* object) {
    const auto* dialog = qobject_cast<const QDialog*>(object);
    return dialog && dialog->isWindow() && dialog->isModal();
}

class ModalDialogRefusal : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && isModalDialog(watched))
            QMetaObject::invokeMethod(static_cast<QDialog*>(watched), &QDialog::reject,
                                      Qt::QueuedConnection);
        return false;
    }
};

void refuseModalDialogs() {
    // The application's own: it goes with it, before the ordinary exit looks for leaks.
    qApp->installEventFilter(new ModalDialogRefusal(qApp));
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && isModalDialog(window)) static_cast<QDialog*>(window)->reject();
}

}  // namespace

void setUpProcessSignals(UntilConnected untilConnected) {
    std::signal(SIGXFSZ, SIG_IGN);
    if (pipeEnds[0] >= 0) return;
    keptUntilConnected.store(untilConnected == UntilConnected::Kept);
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kQuitSignals)
        if (!keepsInheritedIgnore(number)) ::sigaction(number, &action, nullptr);
}

void onQuitSignal(std::function<void()> quit) {
    if (pipeEnds[0] < 0 || quitConnected.load()) return;
    auto* notifier =
        new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [quit = std::move(quit)] {
        char bytes[64];
        while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
        }
        if (!signalled) refuseModalDialogs();
        signalled = true;
        // They return to their callers once the quit below has run and the loop they turn in
        // takes over again.
        for (QDialog* dialog : openDialogs) dialog->reject();
        for (QEventLoop* wait : openWaits) wait->quit();
        quit();
    });
    quitConnected.store(true);
}

void endOnQuitSignal(int status) {
    endStatus.store(status & 0xff);  // what the parent sees of it
}

bool quitSignalled() {
    return signalled;
}

int execModal(QDialog& dialog) {
    if (signalled) return QDialog::Rejected;
    openDialogs.push_back(&dialog);
    const int result = dialog.exec();
    forget(openDialogs, &dialog);
    // A choice made in the same turn as the signal came is not acted on.
    return signalled ? int(QDialog::Rejected) : result;
}

void execWait(QEventLoop& loop, QEventLoop::ProcessEventsFlags flags) {
    if (signalled) return;
    openWaits.push_back(&loop);
    loop.exec(flags);
    forget(openWaits, &loop);
}

}  // namespace platform
