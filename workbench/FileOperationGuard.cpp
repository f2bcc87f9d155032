/*
 * Counts the live guards in one State shared by the whole process, so nested guards share it. Only
 * the last guard to go acts on a stop request: it clears the request and queues afterStop on the
 * application object, to run once from the event loop.
 */
#include "workbench/FileOperationGuard.h"

#include <QCoreApplication>
#include <utility>

namespace {

struct State {
    int operations = 0;
    bool stopRequested = false;
    std::function<void()> afterStop;
};

State& state() {
    static State current;
    return current;
}

}  // namespace

FileOperationGuard::FileOperationGuard() {
    ++state().operations;
}

FileOperationGuard::~FileOperationGuard() {
    State& s = state();
    // While an outer guard still lives, the request stays set, so that guard's next check throws
    // as well.
    if (--s.operations > 0 || !s.stopRequested) return;
    s.stopRequested = false;
    // Not from here: the operation's caller is still unwinding, and a close plays its effect
    // and quits.
    if (auto then = std::exchange(s.afterStop, {}))
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(then),
                                  Qt::QueuedConnection);
}

bool FileOperationGuard::running() {
    return state().operations > 0;
}

void FileOperationGuard::requestStop(std::function<void()> then) {
    state().stopRequested = true;
    state().afterStop = std::move(then);
}

bool FileOperationGuard::stopRequested() {
    return state().stopRequested;
}

void FileOperationGuard::throwIfStopRequested() {
    if (state().stopRequested) throw Stopped{};
}
