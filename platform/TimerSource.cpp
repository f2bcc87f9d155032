/*
 * Provides the event-loop TimerSource: each timer wraps a single-shot QTimer whose timeout calls
 * the given action, so timers fire only while the owning thread runs its event loop.
 */
#include "platform/TimerSource.h"

#include <QTimer>

namespace platform {

namespace {

class LoopTimer : public TimerSource::Timer {
public:
    explicit LoopTimer(std::function<void()> fire) {
        // Single shot makes each start() fire at most once, and a second start() restarts the
        // countdown.
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, std::move(fire));
    }
    void start(int milliseconds) override { timer_.start(milliseconds); }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

class LoopTimers : public TimerSource {
public:
    std::unique_ptr<Timer> timer(std::function<void()> fire) override {
        return std::make_unique<LoopTimer>(std::move(fire));
    }
};

}  // namespace

TimerSource& TimerSource::eventLoop() {
    // A function-local static, so the source outlives every timer made from it until the program
    // ends.
    static LoopTimers source;
    return source;
}

}  // namespace platform
