// Gas station volume: the refuel panel opens when the bus stands in it, never while it rolls, and
// closes when the bus drives out with it still open.
#include "route/gasstatanh.h"

#include "platform/core/SceneObject.h"
#include "progress/conbushValues.h"

namespace {
constexpr const char* kPlayerTag = "busrodh";
}  // namespace

void gasstatanh::onTriggerEnter(bd::SceneObject& other) {
    if (other.tag != kPlayerTag) return;
    offered_ = true;
    stepsAway_ = 0;
}

void gasstatanh::onTriggerStay(bd::SceneObject& other) {
    if (other.tag != kPlayerTag) return;
    stepsAway_ = 0;
    if (!offered_ || !(conbushValues::sped < kStandingSpeed)) return;
    offered_ = false;
    if (!fuelPanel) return;
    fuelPanel->setActive(true);
    opened_ = true;
}

void gasstatanh::fixedUpdate() {
    if (opened_) ++stepsAway_;
}

void gasstatanh::update() {
    if (!opened_ || !fuelPanel) return;
    // Closed by the player (or by a purchase): this visit's offer is over.
    if (!fuelPanel->activeSelf()) {
        opened_ = false;
        return;
    }
    if (stepsAway_ > kGoneSteps) {
        fuelPanel->setActive(false);
        opened_ = false;
    }
}
