// A gas station: opens the refuel panel when the player bus drives in.
#pragma once

#include "platform/core/Component.h"

namespace bd {
class SceneObject;
}  // namespace bd

class gasstatanh : public bd::Component {
public:
    // The refuel panel it opens.
    bd::SceneObject* fuelPanel = nullptr;

    // The player bus entering shows the refuel panel; other bodies are ignored.
    void onTriggerEnter(bd::SceneObject& other) override;
};
