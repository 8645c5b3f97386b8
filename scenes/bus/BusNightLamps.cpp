// Tail lamps following the head lamps, and the rival's head lamps by night.
#include "scenes/bus/BusNightLamps.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/island/NightLights.h"

namespace scenes {

void BusNightLamps::start() {
    if (!headLamps && !lights) lights = scene().findFirstActive<NightLights>();
    update();
}

bool BusNightLamps::lit() const {
    if (headLamps) return headLamps->activeSelf();
    return lights && lights->night();
}

void BusNightLamps::update() {
    const bool on = lit();
    for (bd::MeshRenderer* lamp : tailLamps)
        if (lamp) lamp->enabled = on;
    // The player's own head lamps show through the lamp controls' lamps, never these.
    for (bd::MeshRenderer* lens : headLampLenses)
        if (lens) lens->enabled = on && !headLamps;
}

}  // namespace scenes
