// Plays frames without a window: tests, benchmarks and the autopilot demo use it.
#pragma once

#include <functional>

namespace bd {

class Engine;

class HeadlessRunner {
public:
    explicit HeadlessRunner(Engine& engine, double frameSeconds = 1.0 / 60.0)
        : engine_(engine), frameSeconds_(frameSeconds) {}

    // Runs `frames` frames of the set duration; `beforeFrame` (optional) runs ahead of each, with
    // the frame number counted from 0.
    void run(int frames, const std::function<void(int)>& beforeFrame = {});
    // Runs frames until `seconds` of real time have been simulated.
    void runFor(double seconds, const std::function<void(int)>& beforeFrame = {});

    double frameSeconds() const { return frameSeconds_; }

private:
    Engine& engine_;
    double frameSeconds_;
};

}  // namespace bd
