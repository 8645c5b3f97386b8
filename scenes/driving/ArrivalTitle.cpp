// The destination's own title on the trip-complete panel.
#include "scenes/driving/ArrivalTitle.h"

#include "platform/core/SceneObject.h"

namespace scenes {

void ArrivalTitle::onTriggerEnter(bd::SceneObject& other) {
    if (other.tag != playerTag) return;
    if (panel && panel->activeSelf()) return;  // the trip already ended at another stand
    for (bd::SceneObject* t : titles)
        if (t) t->setActive(t == title);
}

}  // namespace scenes
