// Frame by frame bookkeeping of a world that comes after its interface: the phases and the programs
// let in while the world is hidden.
#include "platform/gl/ProgramWarmUp.h"

#include <algorithm>
#include <chrono>

namespace bd::gl {

namespace {
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

ProgramWarmUp::ProgramWarmUp(std::function<double()> clockMs)
    : clockMs_(clockMs ? std::move(clockMs) : std::function<double()>(nowMs)) {}

ProgramWarmUp::Phase ProgramWarmUp::beginFrame(const void* scene, bool waits, bool complete, float seconds) {
    if (scene != scene_) {
        scene_ = scene;
        drawn_.clear();
        phase_ = waits ? Phase::Blank : Phase::Shown;
        fade_ = waits ? 0.0f : 1.0f;
    } else if (phase_ == Phase::Blank) {
        phase_ = Phase::Hidden;
    } else if (phase_ == Phase::Hidden && !refused_) {
        // The last hidden frame lacked nothing: from now on the world shows, fading in.
        phase_ = Phase::Shown;
        drawn_.clear();
        fade_ = std::min(1.0f, std::max(seconds, 0.0f) / kFadeSeconds);
    } else if (phase_ == Phase::Shown && fade_ < 1.0f) {
        fade_ = std::min(1.0f, fade_ + std::max(seconds, 0.0f) / kFadeSeconds);
    }
    if (complete) {
        phase_ = Phase::Shown;
        fade_ = 1.0f;
    }
    refused_ = false;
    first_ = true;
    frameStart_ = clockMs_();
    return phase_;
}

bool ProgramWarmUp::admit(const void* program, int state) {
    if (phase_ == Phase::Shown) return true;
    if (phase_ == Phase::Blank) return false;
    const std::pair<const void*, int> key{program, state};
    if (std::find(drawn_.begin(), drawn_.end(), key) != drawn_.end()) return true;
    // The first new one of a frame always goes ahead, so every hidden frame moves on.
    if (!first_ && clockMs_() - frameStart_ > kFrameBudgetMs) {
        refused_ = true;
        return false;
    }
    first_ = false;
    drawn_.push_back(key);
    return true;
}

}  // namespace bd::gl
