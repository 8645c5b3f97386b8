// Frame clock and fixed-step accumulator.
#include "platform/core/Time.h"

#include <cmath>

namespace bd {

// Adds each frame's scaled time to an accumulator that takeFixedStep drains in 20 ms steps.
std::int64_t Time::beginFrame(double seconds) {
    // The negated test also turns NaN into zero.
    if (!(seconds > 0.0)) seconds = 0.0;
    unscaledFrameNs_ = std::llround(seconds * 1e9);
    frameNs_ = std::llround(seconds * double(timeScale_) * 1e9);
    gameNs_ += frameNs_;
    accumulatorNs_ += frameNs_;
    ++frameCount_;
    return frameNs_;
}

bool Time::takeFixedStep() {
    // From empty, 50 ms gives two steps and leaves 10 ms.
    if (accumulatorNs_ < kFixedIntervalNs) return false;
    accumulatorNs_ -= kFixedIntervalNs;
    return true;
}

}  // namespace bd
