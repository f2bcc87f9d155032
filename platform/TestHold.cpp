/*
 * Pairs a test thread with a worker thread through one shared State. The worker calls holdHere()
 * and then finish(); the test reads reached(), calls release(), or calls releaseAndWait() to wait
 * for finish().
 */
#include "platform/TestHold.h"

namespace platform {

void TestHold::State::holdHere() {
    // A hold on the asking thread would wait forever, so there it passes straight through.
    if (std::this_thread::get_id() == asker) return;
    std::unique_lock lock(mutex);
    reached = true;
    changed.notify_all();
    // The predicate also lets a release made before the hold was reached pass at once.
    changed.wait(lock, [this] { return released; });
}

void TestHold::State::finish() {
    std::lock_guard lock(mutex);
    done = true;
    changed.notify_all();
}

TestHold::TestHold() : state_(std::make_shared<State>()) {}

TestHold::~TestHold() {
    // A moved-from TestHold has a null state_, so only the owner of the State releases it.
    if (state_) release();
}

bool TestHold::reached() const {
    std::lock_guard lock(state_->mutex);
    return state_->reached;
}

void TestHold::release() {
    std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
}

void TestHold::releaseAndWait() {
    release();
    std::unique_lock lock(state_->mutex);
    // Only finish() sets done; a worker that never calls it leaves this waiting forever.
    state_->changed.wait(lock, [this] { return state_->done; });
}

}  // namespace platform
