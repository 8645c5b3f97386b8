// Holds a worker thread at a point until the test lets it go.
#pragma once

#include <condition_variable>
#include <mutex>

namespace testsupport {

class Gate {
public:
    // Worker side: says it got here, then waits for release().
    void arriveAndWait() {
        std::unique_lock lock(m_);
        reached_ = true;
        cv_.notify_all();
        cv_.wait(lock, [&] { return open_; });
    }
    // Test side: waits until the worker got here.
    void waitReached() {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return reached_; });
    }
    // Test side: lets the worker go on.
    void release() {
        std::lock_guard lock(m_);
        open_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool reached_ = false;
    bool open_ = false;
};

}  // namespace testsupport
