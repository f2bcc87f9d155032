#pragma once

#include <functional>
#include <memory>

namespace platform {

// Where time limits get their single-shot timers. The program's run on the event loop's clock;
// a test hands a request a source of its own, which it drives, so that each limit is shown to
// the millisecond however busy the machine is.
class TimerSource {
public:
    class Timer {
    public:
        virtual ~Timer() = default;
        // Calls the timer's action once `milliseconds` from now, unless stopped or started
        // again before that.
        virtual void start(int milliseconds) = 0;
        virtual void stop() = 0;
    };

    virtual ~TimerSource() = default;
    // A stopped timer that calls `fire` when it runs out; it may be started and stopped again
    // and again, and must not outlive this source.
    virtual std::unique_ptr<Timer> timer(std::function<void()> fire) = 0;

    // The event loop's clock, which lives as long as the program.
    static TimerSource& eventLoop();
};

}  // namespace platform
