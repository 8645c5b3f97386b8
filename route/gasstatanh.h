// A gas station: opens the refuel panel once the player bus, having driven in, stands still in it,
// and closes the panel it opened once the bus has driven out again.
#pragma once

#include "platform/core/Component.h"

namespace bd {
class SceneObject;
}  // namespace bd

class gasstatanh : public bd::Component {
public:
    // Below this speed (the bus controller's unit, as conbush::sped) the bus stands.
    static constexpr float kStandingSpeed = 1.0f;

    // The refuel panel it opens.
    bd::SceneObject* fuelPanel = nullptr;

    // The player bus entering offers the panel for this visit; other bodies are ignored.
    void onTriggerEnter(bd::SceneObject& other) override;
    // The offer is taken up once the bus stands: the panel opens, once a visit, so a panel the
    // player closed stays closed until the bus drives in again.
    void onTriggerStay(bd::SceneObject& other) override;
    // Counts the physics steps since the bus was last in the volume.
    void fixedUpdate() override;
    // A panel this station opened closes once the bus has not been in the station for a few
    // physics steps: nothing is sold to a bus that has left.
    void update() override;

    // Physics steps without the bus in the volume after which it counts as gone.
    static constexpr int kGoneSteps = 5;

private:
    bool offered_ = false;
    // The panel is open because this station opened it.
    bool opened_ = false;
    int stepsAway_ = 0;
};
