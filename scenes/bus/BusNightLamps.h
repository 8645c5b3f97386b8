// A bus's lamps as they show on a dark road. The tail lamps, the dim red rear position lamps, glow
// whenever the head lamps are on; they sit inside the brake lamps' lenses, so a bus that brakes
// shows the bright brake lamps over them. A bus whose lamps no control switches (the rival, whose
// driver drives with its lamps on by night) also shows its head lamps' lenses lit by night; the
// player's bus has its own head lamps, switched by the lamp controls.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace bd {
class MeshRenderer;
class SceneObject;
}  // namespace bd

namespace scenes {

class NightLights;

class BusNightLamps : public bd::Component {
public:
    // The tail lamps' renderers.
    std::vector<bd::MeshRenderer*> tailLamps;
    // The head lamps' lit lenses, for a bus without head-lamp controls.
    std::vector<bd::MeshRenderer*> headLampLenses;
    // Shown while the head lamps are on (the player's head-lamp control). Null: a bus whose lamps
    // are on by night, which follows `lights`.
    const bd::SceneObject* headLamps = nullptr;
    // Says whether it is night; found at start when not given.
    const NightLights* lights = nullptr;

    void start() override;
    void update() override;
    // The head lamps are on, so the tail lamps glow.
    bool lit() const;
};

}  // namespace scenes
