// Frame clock: steady clock and the process CPU clock, averaged over a short window.
#include "platform/core/FrameClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace bd {

namespace {
// The readout averages over about this much real time, seconds.
constexpr double kWindowSeconds = 0.5;

double wallSeconds() {
    using Clock = std::chrono::steady_clock;
    // The steady clock's starting point is arbitrary, so only differences between two of these
    // values mean anything.
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}
}  // namespace

double processCpuSeconds() {
    timespec t{};
    // Falls back to the C library's process clock when the POSIX clock cannot be read.
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return double(std::clock()) / CLOCKS_PER_SEC;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void FrameClock::pollEvents(Engine&) {
    if (!measuresItself) return;
    const double wall = wallSeconds(), cpu = processCpuSeconds();
    // lastWall_ starts at -1, so the first call only sets the baseline and the second records the
    // first frame.
    if (lastWall_ >= 0.0) record(wall - lastWall_, cpu - lastCpu_);
    lastWall_ = wall;
    lastCpu_ = cpu;
}

void FrameClock::record(double wall, double cpu) {
    ++frames_;
    recent_.push_back({wall, cpu});
    recentWall_ += wall;
    recentCpu_ += cpu;
    // Drops the oldest frame only while the rest still cover the window, and keeps at least one
    // however long it was. With frames of 0.2 s, the fourth makes 0.8 s; 0.6 s would remain, so
    // one goes and three stay.
    while (recent_.size() > 1 && recentWall_ - recent_.front().wall >= kWindowSeconds) {
        recentWall_ -= recent_.front().wall;
        recentCpu_ -= recent_.front().cpu;
        recent_.pop_front();
    }
}

double FrameClock::framesPerSecond() const { return recentWall_ > 0.0 ? double(recent_.size()) / recentWall_ : 0.0; }

double FrameClock::frameMilliseconds() const {
    return recent_.empty() ? 0.0 : 1000.0 * recentWall_ / double(recent_.size());
}

double FrameClock::cpuMilliseconds() const {
    // CPU time sums all threads, so this can exceed the real milliseconds of the frame.
    return recent_.empty() ? 0.0 : 1000.0 * recentCpu_ / double(recent_.size());
}

std::string FrameClock::readout() const {
    if (recent_.empty()) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms  cpu %.1f ms", framesPerSecond(), frameMilliseconds(),
                  cpuMilliseconds());
    return text;
}

}  // namespace bd
