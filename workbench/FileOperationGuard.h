#pragma once

#include <functional>

// While a file operation runs, the event loop keeps turning (the wheel spins, the window
// repaints), so the user's commands can arrive in the middle of it. Those that would start
// another file or text operation ask running() first and are ignored while one runs.
//
// A close or a quit that arrives meanwhile must not leave the work running unseen: it asks
// the operation to stop instead. The operation's next turn of the event loop throws Stopped,
// the file in progress is dropped unwritten, and what the close asked for runs once the
// operation has unwound.
class FileOperationGuard {
public:
    // Thrown out of an operation that was asked to stop; not an error, so nothing reports it.
    struct Stopped {};

    FileOperationGuard();
    ~FileOperationGuard();
    FileOperationGuard(const FileOperationGuard&) = delete;
    FileOperationGuard& operator=(const FileOperationGuard&) = delete;

    static bool running();

    // Asks the running operation to stop; `then` runs from the event loop after the last guard
    // is gone. A later request replaces the `then` of an earlier one.
    static void requestStop(std::function<void()> then);
    static bool stopRequested();
    // The operation's check, wherever it lets events run or is about to start writing.
    static void throwIfStopRequested();
};
