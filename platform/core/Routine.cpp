// Coroutine scheduling by game time and frame number.
#include "platform/core/Routine.h"

#include <cmath>
#include <vector>

namespace bd {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) {
    RoutineScheduler* s = h.promise().scheduler;
    double s_ns = seconds > 0.0 ? seconds * 1e9 : 0.0;
    // Resume at the first frame after the wait is over, and never in the frame that started it.
    s->suspend(h, s->nowNs_ + std::llround(s_ns), s->frame_ + 1);
}

void NextFrame::await_suspend(Routine::Handle h) {
    RoutineScheduler* s = h.promise().scheduler;
    s->suspend(h, s->nowNs_, s->frame_ + 1);
}

RoutineScheduler::~RoutineScheduler() { cancelAll(); }

void RoutineScheduler::start(Routine routine, const void* owner, std::int64_t nowNs, std::uint64_t frame) {
    Routine::Handle h = routine.release();
    if (!h) return;
    nowNs_ = nowNs;
    frame_ = frame;
    h.promise().scheduler = this;
    h.promise().owner = owner;
    run(h);
}

void RoutineScheduler::run(Routine::Handle h) {
    h.resume();
    if (h.done()) h.destroy();
}

void RoutineScheduler::suspend(Routine::Handle h, std::int64_t wakeNs, std::uint64_t wakeFrame) {
    waiting_.push_back(Entry{h, h.promise().owner, wakeNs, wakeFrame});
}

void RoutineScheduler::resumeReady(std::int64_t nowNs, std::uint64_t frame) {
    nowNs_ = nowNs;
    frame_ = frame;
    // Take the ready ones out first: a resumed routine may wait again or start others, which go
    // to the back of the list and are looked at in a later frame.
    std::vector<Routine::Handle> ready;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->wakeFrame <= frame && it->wakeNs <= nowNs) {
            ready.push_back(it->handle);
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    resuming_ = true;
    for (Routine::Handle h : ready) run(h);
    resuming_ = false;
}

void RoutineScheduler::cancelOwner(const void* owner) {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->owner == owner) {
            it->handle.destroy();
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
}

void RoutineScheduler::cancelAll() {
    for (auto& e : waiting_) e.handle.destroy();
    waiting_.clear();
}

}  // namespace bd
