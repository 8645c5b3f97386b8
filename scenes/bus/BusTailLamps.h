// A bus's tail lamps: the dim red rear position lamps, lit whenever its head lamps are on. They sit
// inside the brake lamps' lenses, so a bus that brakes shows the bright brake lamps over them, and
// one that does not still shows where it is on a dark road.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace bd {
class MeshRenderer;
class SceneObject;
}  // namespace bd

namespace scenes {

class NightLights;

class BusTailLamps : public bd::Component {
public:
    // The tail lamps' renderers.
    std::vector<bd::MeshRenderer*> lamps;
    // Shown while the head lamps are on (the player's head-lamp light). Null: a bus whose driver
    // drives with its lamps on by night (the rival), which follows `lights`.
    const bd::SceneObject* headLamps = nullptr;
    // Says whether it is night; found at start when not given.
    const NightLights* lights = nullptr;

    void start() override;
    void update() override;
    bool lit() const;
};

}  // namespace scenes
