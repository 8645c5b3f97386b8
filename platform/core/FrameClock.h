// Real time and process CPU time per frame, measured at the start of every frame: the frame-rate
// readout shows it and the first-start graphics probe decides from it. An engine service; the
// figures are wall-clock and so mean nothing in headless runs, whose clock is simulated.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/core/Services.h"

namespace bd {

class Engine;

class FrameClock : public EngineService {
public:
    explicit FrameClock(Engine&) {}

    // False: frames come only from record() (tests hand in the times they need).
    bool measuresItself = true;

    // Frame step 1: one frame has passed since the last call.
    void pollEvents(Engine&) override;
    // Adds one frame of `wallSeconds` real time and `cpuSeconds` of process CPU time (all threads).
    void record(double wallSeconds, double cpuSeconds);

    // Frames recorded since the clock was made.
    std::uint64_t frames() const { return frames_; }
    // Over the last half second or so: frames per second, real and CPU milliseconds per frame.
    double framesPerSecond() const;
    double frameMilliseconds() const;
    double cpuMilliseconds() const;
    // The last frame alone: real and CPU milliseconds.
    double lastFrameMilliseconds() const { return recent_.empty() ? 0.0 : 1000.0 * recent_.back().wall; }
    double lastCpuMilliseconds() const { return recent_.empty() ? 0.0 : 1000.0 * recent_.back().cpu; }
    // "60 fps  16.7 ms  cpu 9.1 ms", or "" before two frames have passed.
    std::string readout() const;

private:
    struct Sample {
        double wall = 0.0;
        double cpu = 0.0;
    };
    std::deque<Sample> recent_;
    double recentWall_ = 0.0, recentCpu_ = 0.0;
    std::uint64_t frames_ = 0;
    double lastWall_ = -1.0, lastCpu_ = 0.0;
};

// Seconds of CPU time this process has used so far, all threads together.
double processCpuSeconds();

}  // namespace bd
