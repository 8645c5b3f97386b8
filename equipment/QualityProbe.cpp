// First-start graphics preset: measure, pick, apply, store.
#include "equipment/QualityProbe.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/FrameClock.h"
#include "platform/render/QualitySettings.h"
#include "progress/ProgressKeys.h"

namespace {
// Takes its list by value because nth_element reorders it, so the caller's samples keep their
// order. An even count gives the upper of the two middle values: 90 samples return index 45, the
// 46th smallest. A few very long frames hardly move the result, as they would an average.
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}
}  // namespace

// The limits are strict, so a frame of exactly lowAboveMs is not Low. With the defaults, 40 ms
// gives 0 and 18 ms with 4 ms of CPU gives 2, but 18 ms with 7 ms of CPU gives 1.
int QualityProbe::pick(double frameMs, double cpuMs) const {
    if (frameMs > lowAboveMs) return 0;
    if (frameMs < highBelowMs && cpuMs < highCpuBelowMs) return 2;
    return 1;
}

void QualityProbe::start() {
    const bool chosen = progress::get(prefs(), progress::keys::qualityPresetChosen) == 1 ||
                        prefs().contains(progress::keys::settingsQuality.name);
    if (chosen || (engine().headless() && !measureHeadless)) {
        enabled = false;
        return;
    }
    // Baseline for update(): a version that differs later means something else set the level.
    levelVersion_ = engine().service<bd::QualitySettings>().version();
}

void QualityProbe::update() {
    auto& quality = engine().service<bd::QualitySettings>();
    if (quality.version() != levelVersion_) {
        // The player chose a level before the measurement ended: theirs stays.
        progress::set(prefs(), progress::keys::settingsQuality, quality.current());
        progress::set(prefs(), progress::keys::qualityPresetChosen, 1);
        enabled = false;
        return;
    }
    auto& clock = engine().service<bd::FrameClock>();
    // With the defaults, updates 1 to 30 return here, 31 to 120 are sampled, and the 120th calls
    // choose().
    if (++seen_ <= settleFrames) return;
    // Each frame's own figures: the clock's average over the last frame alone.
    wallMs_.push_back(clock.lastFrameMilliseconds());
    cpuMs_.push_back(clock.lastCpuMilliseconds());
    if (int(wallMs_.size()) >= measureFrames) choose();
}

void QualityProbe::choose() {
    auto& quality = engine().service<bd::QualitySettings>();
    const double frameMs = median(wallMs_), cpuMs = median(cpuMs_);
    // A platform with fewer levels gets its last one: a pick of 2 with two levels becomes 1.
    const int level = std::min(pick(frameMs, cpuMs), int(quality.levels().size()) - 1);
    quality.setLevel(level);
    progress::set(prefs(), progress::keys::settingsQuality, level);
    progress::set(prefs(), progress::keys::qualityPresetChosen, 1);
    char line[160];
    std::snprintf(line, sizeof line, "graphics: first start measured %.1f ms a frame (cpu %.1f ms), chose %s", frameMs,
                  cpuMs, quality.level().name.c_str());
    log().line(line);
    enabled = false;
}
