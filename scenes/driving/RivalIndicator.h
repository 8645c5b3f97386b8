// Where the rival bus is, on the HUD: while it is within reach along the route, a small panel
// under the speed box says how far ahead or behind the player's bus it is ("Rival 40 m ahead",
// "Rival beside you"); it is hidden while the rival is far away or off the road.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bd {
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace bd
class OpponentDriver;

class RivalIndicator : public bd::Component {
public:
    // The panel shown while the rival is near, and its label.
    bd::SceneObject* panel = nullptr;
    bd::Text* label = nullptr;
    // The player's bus.
    const bd::Transform* player = nullptr;
    // Metres along the route within which the rival is shown.
    float reach = 300.0f;

    // Per frame: finds the rival on the road and updates the panel.
    void update() override;

    // The label for a rival `ahead` metres in front of the player's bus (negative: behind).
    static std::string describe(float ahead);
    // Metres the rival is ahead of the player's bus along its path (negative: behind), or nothing
    // when the player's bus is not on the rival's road within `reach`.
    static bool distanceAhead(const OpponentDriver& rival, const bd::Transform& player, float reach, float& ahead);

private:
    OpponentDriver* rival_ = nullptr;
    float searchIn_ = 0.0f;  // seconds to the next search for a rival
};

namespace scenes {
// The indicator's panel under the speed box on the HUD `canvas`, for the player's bus `player`.
RivalIndicator& addRivalIndicator(bd::Scene& scene, bd::SceneObject& canvas, const bd::Transform& player);
}  // namespace scenes
