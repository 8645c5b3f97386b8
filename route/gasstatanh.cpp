// Gas station volume.
#include "route/gasstatanh.h"

#include "platform/core/SceneObject.h"

void gasstatanh::onTriggerEnter(bd::SceneObject& other) {
    if (other.tag == "busrodh" && fuelPanel) fuelPanel->setActive(true);
}
