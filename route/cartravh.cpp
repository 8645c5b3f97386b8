// Moving objects that leave the scene at the "busstonh" volumes.
#include "route/cartravh.h"

#include "platform/core/SceneObject.h"

void cartravh::onTriggerEnter(bd::SceneObject& other) {
    if (other.tag == "busstonh") object().setActive(false);
}
