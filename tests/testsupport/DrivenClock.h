#pragma once

#include <QList>
#include <algorithm>
#include <functional>
#include <memory>

#include "platform/TimerSource.h"

namespace testsupport {

// A clock that stands still until the test moves it on: a time limit on it ends exactly when
// the test says that much time has passed, never because the machine was slow. Only the
// requests that were handed this source run on it.
class DrivenClock : public platform::TimerSource {
public:
    ~DrivenClock() override {
        for (Driven* timer : timers_) timer->clock_ = nullptr;
    }

    std::unique_ptr<Timer> timer(std::function<void()> fire) override {
        auto timer = std::make_unique<Driven>(this, std::move(fire));
        timers_ << timer.get();
        return timer;
    }

    // Milliseconds the test has moved the clock on so far.
    qint64 now() const { return now_; }

    // Moves the clock on; each timer that runs out on the way fires at its own moment, in
    // order, so that now() is that moment while its action runs.
    void advance(qint64 milliseconds) {
        const qint64 until = now_ + milliseconds;
        for (;;) {
            Driven* next = nullptr;
            for (Driven* timer : timers_)
                if (timer->running_ && timer->due_ <= until && (!next || timer->due_ < next->due_))
                    next = timer;
            if (!next) break;
            now_ = next->due_;
            next->running_ = false;
            next->fire_();
        }
        now_ = until;
    }

private:
    class Driven : public Timer {
    public:
        Driven(DrivenClock* clock, std::function<void()> fire)
            : clock_(clock), fire_(std::move(fire)) {}
        ~Driven() override {
            if (clock_) clock_->timers_.removeOne(this);
        }
        void start(int milliseconds) override {
            running_ = true;
            due_ = (clock_ ? clock_->now_ : 0) + std::max(0, milliseconds);
        }
        void stop() override { running_ = false; }

        DrivenClock* clock_;
        std::function<void()> fire_;
        bool running_ = false;
        qint64 due_ = 0;
    };

    QList<Driven*> timers_;
    qint64 now_ = 0;
};

}  // namespace testsupport
