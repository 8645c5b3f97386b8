// A gas station: opens the refuel panel once the player bus, having driven in, stands still in it.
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

private:
    bool offered_ = false;
};
