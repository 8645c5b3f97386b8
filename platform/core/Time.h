// Game time: frame duration, fixed physics interval and time scale.
//
// Game time is counted in integer nanoseconds so that waits of a fixed length (0.7 s blink phases)
// line up frame for frame without drift.
#pragma once

#include <cstdint>

namespace bd {

class Time {
public:
    static constexpr double kFixedInterval = 0.02;
    static constexpr std::int64_t kFixedIntervalNs = 20'000'000;

    // Scaled duration of the current frame in seconds; inside a physics step, the fixed interval.
    float deltaTime() const { return inFixedStep_ ? float(kFixedInterval) : float(frameNs_ * 1e-9); }
    // Real duration of the current frame in seconds, unaffected by the time scale.
    float unscaledDeltaTime() const { return float(unscaledFrameNs_ * 1e-9); }
    // The fixed physics interval in seconds (0.02).
    float fixedDeltaTime() const { return float(kFixedInterval); }
    // Game time since the engine started, in seconds (stands still while the time scale is 0).
    double time() const { return gameNs_ * 1e-9; }
    std::int64_t timeNs() const { return gameNs_; }
    // Rate of game time: 1 normal, 0 paused.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Frames run so far.
    std::uint64_t frameCount() const { return frameCount_; }

    // Engine side: starts a frame of `seconds` real time; returns the scaled nanoseconds added.
    std::int64_t beginFrame(double seconds);
    // Engine side: takes one fixed step from the accumulator if it holds one.
    bool takeFixedStep();
    void setInFixedStep(bool inStep) { inFixedStep_ = inStep; }

private:
    std::int64_t gameNs_ = 0;
    std::int64_t frameNs_ = 0;
    std::int64_t unscaledFrameNs_ = 0;
    std::int64_t accumulatorNs_ = 0;
    std::uint64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    bool inFixedStep_ = false;
};

}  // namespace bd
