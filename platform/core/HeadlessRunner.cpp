// Fixed-duration frame loop without a window.
#include "platform/core/HeadlessRunner.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace bd {

void HeadlessRunner::run(int frames, const std::function<void(int)>& beforeFrame) {
    for (int i = 0; i < frames && !engine_.quitRequested(); ++i) {
        if (beforeFrame) beforeFrame(i);
        engine_.frame(frameSeconds_);
    }
}

void HeadlessRunner::runFor(double seconds, const std::function<void(int)>& beforeFrame) {
    // A part frame counts as a whole one. The small subtraction keeps rounding error in the
    // division from adding a frame: 1 s at 1/60 s gives 60.
    run(int(std::ceil(seconds / frameSeconds_ - 1e-9)), beforeFrame);
}

}  // namespace bd
