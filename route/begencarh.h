// A checkpoint on the route: whichever bus reaches it first takes it; the player's checkpoints add
// to the trip's count and to the total experience.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bd {
class SceneObject;
class Text;
}  // namespace bd

class begencarh : public bd::Component {
public:
    // The checkpoint message.
    bd::Text* car = nullptr;
    // The trip's checkpoint count.
    bd::Text* carExpv = nullptr;
    // The checkpoint's place name, set by the scene.
    std::string locatBus;
    // Shown together with the checkpoint message.
    bd::SceneObject* carBegn = nullptr;
    // Tag of the bus that took the checkpoint ("busrodh" the player, "cardetl" the rival), or empty
    // while it is open; the route map shows it.
    std::string takenBy;

    // The first bus to enter takes the checkpoint, which then leaves the scene.
    void onTriggerEnter(bd::SceneObject& other) override;
};
