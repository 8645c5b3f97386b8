// Tail lamps following the head lamps (or the night).
#include "scenes/bus/BusTailLamps.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/island/NightLights.h"

namespace scenes {

void BusTailLamps::start() {
    if (!headLamps && !lights) lights = scene().findFirstActive<NightLights>();
    // Sets the lamps at once, so they already match the head lamps or the night before the first
    // update.
    update();
}

bool BusTailLamps::lit() const {
    // Head lamps decide alone when set, and `lights` is ignored. With neither present the lamps
    // stay off.
    if (headLamps) return headLamps->activeSelf();
    return lights && lights->night();
}

void BusTailLamps::update() {
    const bool on = lit();
    for (bd::MeshRenderer* lamp : lamps)
        if (lamp) lamp->enabled = on;
}

}  // namespace scenes
