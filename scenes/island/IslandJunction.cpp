// Junction pads that follow the road sections meeting there.
#include "scenes/island/IslandJunction.h"

#include "platform/core/SceneObject.h"

namespace scenes {

void IslandJunction::start() { refresh(); }

void IslandJunction::update() { refresh(); }

void IslandJunction::refresh() {
    if (!pads || pads->activeSelf()) return;
    for (bd::SceneObject* s : sections)
        if (s && s->activeSelf()) {
            pads->setActive(true);
            return;
        }
}

}  // namespace scenes
