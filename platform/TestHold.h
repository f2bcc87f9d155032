#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

// Holds a worker thread at one point of its work until the test that asked lets it go, for the
// tests that must act while the work is under way: this disk is too fast for a window to take a
// turn otherwise. The test keeps the TestHold; the code it holds keeps the State and calls
// holdHere() at that point and finish() once its work is done.
class TestHold {
public:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        const std::thread::id asker = std::this_thread::get_id();
        bool reached = false;
        bool released = false;
        bool done = false;

        // Waits here until released; never on the asking thread, which nothing could let go.
        void holdHere();
        void finish();
    };

    // A new hold, for the code under test to take on the asking thread.
    TestHold();
    TestHold(TestHold&&) = default;
    TestHold& operator=(TestHold&&) = delete;
    ~TestHold();  // lets the held thread go

    std::shared_ptr<State> state() const { return state_; }
    // Whether the held thread has come to the hold and waits there.
    bool reached() const;
    void release();
    // Lets the held thread go and waits until its work has run to its end (it must have begun).
    void releaseAndWait();

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
