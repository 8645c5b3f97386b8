// Gas station volume: the refuel panel opens when the bus stands in it, never while it rolls.
#include "route/gasstatanh.h"

#include "platform/core/SceneObject.h"
#include "progress/conbushValues.h"

namespace {
constexpr const char* kPlayerTag = "busrodh";
}  // namespace

void gasstatanh::onTriggerEnter(bd::SceneObject& other) {
    if (other.tag == kPlayerTag) offered_ = true;
}

void gasstatanh::onTriggerStay(bd::SceneObject& other) {
    if (other.tag != kPlayerTag || !offered_ || !(conbushValues::sped < kStandingSpeed)) return;
    offered_ = false;
    if (fuelPanel) fuelPanel->setActive(true);
}
