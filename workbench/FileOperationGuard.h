#pragma once

// While a file operation runs, the event loop keeps turning (the wheel spins, the window
// repaints), so the user's commands can arrive in the middle of it. Those that would start
// another file or text operation ask running() first and are ignored while one runs.
class FileOperationGuard {
public:
    FileOperationGuard() { ++depth(); }
    ~FileOperationGuard() { --depth(); }
    FileOperationGuard(const FileOperationGuard&) = delete;
    FileOperationGuard& operator=(const FileOperationGuard&) = delete;

    static bool running() { return depth() > 0; }

private:
    static int& depth() {
        static int operations = 0;
        return operations;
    }
};
