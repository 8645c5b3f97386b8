// Timed routines: C++20 coroutines that wait game time or one frame and end with their component.
//
//   bd::Routine blink() { lit(); co_await bd::waitSeconds(0.7f); unlit(); }
//   startRoutine(blink());   // runs at once up to its first wait
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <list>

namespace bd {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        const void* owner = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the caller (the scheduler); the Routine is empty afterwards.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Awaitable: resume at the first frame whose game time is at least `seconds` past now.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Awaitable: resume at the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double seconds) { return WaitSeconds{seconds}; }
inline NextFrame nextFrame() { return NextFrame{}; }

// Keeps suspended routines and resumes those whose wait is over, once per frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Starts a routine owned by `owner`: it runs at once up to its first wait.
    void start(Routine routine, const void* owner, std::int64_t nowNs, std::uint64_t frame);
    // Resumes every routine whose wait is over; routines that finish are destroyed.
    void resumeReady(std::int64_t nowNs, std::uint64_t frame);
    // Destroys every routine of `owner` (the component is going away).
    void cancelOwner(const void* owner);
    // Destroys every routine.
    void cancelAll();
    // Number of routines still waiting.
    std::size_t pending() const { return waiting_.size(); }

private:
    friend struct WaitSeconds;
    friend struct NextFrame;
    struct Entry {
        Routine::Handle handle;
        const void* owner;
        std::int64_t wakeNs;      // resume when game time reaches this
        std::uint64_t wakeFrame;  // and not before this frame
    };
    void suspend(Routine::Handle h, std::int64_t wakeNs, std::uint64_t wakeFrame);
    void run(Routine::Handle h);

    std::list<Entry> waiting_;
    std::int64_t nowNs_ = 0;
    std::uint64_t frame_ = 0;
    bool resuming_ = false;
};

}  // namespace bd
