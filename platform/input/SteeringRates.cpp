// Steering rates: the per-frame move of a digitally steered position.
#include "platform/input/SteeringRates.h"

#include <algorithm>
#include <cmath>

namespace bd {

namespace {
// Below this distance from the middle the return slows down, full locks.
constexpr float kEaseBand = 0.25f;
// The slowest the return gets inside the ease band, as a share of the return rate.
constexpr float kEaseFloor = 0.2f;
}  // namespace

float SteeringRates::step(float value, float target, float seconds) const {
    const float gap = target - value;
    if (gap == 0.0f || seconds <= 0.0f) return value;
    // Coming back: toward the middle, or easing off toward a smaller angle on the same side.
    const bool returning = std::abs(target) < std::abs(value) && target * value >= 0.0f;
    float rate = returning ? returnPerSecond : turnPerSecond;
    if (returning) rate *= std::clamp(std::abs(value - target) / kEaseBand, kEaseFloor, 1.0f);
    const float move = std::max(rate, 0.0f) * seconds;
    return std::abs(gap) <= move ? target : value + std::copysign(move, gap);
}

}  // namespace bd
