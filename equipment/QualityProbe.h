// The graphics preset of a first start: over the first couple of seconds in a window it measures
// how long frames take (at the Medium level every profile starts on), then picks Low for a slow
// machine, High for one with plenty to spare and Medium otherwise, applies it and stores it under
// "settingsQuality". Once a level is stored (by this probe, the settings or --quality) it measures
// nothing: the stored level is the one the engine starts on. A level the player picks meanwhile
// wins. Does nothing headless, where frame times are simulated.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

class QualityProbe : public bd::Component {
public:
    // Frames left alone while the scene settles (first draws, shader and texture set-up).
    int settleFrames = 30;
    // Frames measured after that.
    int measureFrames = 90;
    // Slower than this a frame (under 28 frames a second) picks Low, ms.
    double lowAboveMs = 1000.0 / 28.0;
    // High needs frames quicker than this and this little CPU time per frame, ms.
    double highBelowMs = 20.0;
    double highCpuBelowMs = 6.0;
    // Tests measure without a window.
    bool measureHeadless = false;

    // The preset for a median real frame time and a median CPU time per frame, ms: 0 Low, 1 Medium, 2 High.
    int pick(double frameMs, double cpuMs) const;

    void start() override;
    void update() override;

private:
    void choose();
    int seen_ = 0;
    unsigned levelVersion_ = 0;
    std::vector<double> wallMs_, cpuMs_;
};
