// Build progress reports.
#include "platform/app/LoadProgress.h"

#include <algorithm>
#include <cmath>

namespace bd {

// Stores a builder's progress atomically: NaN and infinities are dropped, 1.5 becomes 1.
void LoadProgress::report(float fraction) {
    if (!std::isfinite(fraction)) return;
    fraction_.store(std::clamp(fraction, 0.0f, 1.0f));
}

}  // namespace bd
