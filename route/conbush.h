// A bus stop: becomes the reset point when the player bus drives in, and pays 100 rupees into the
// trip's earnings once the bus stands in it with the door open. Also holds the class-wide speed and
// door values that the bus controller and the door publish for it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace bd {
class SceneObject;
class Text;
}  // namespace bd

class conbush : public bd::Component {
public:
    // The player bus's current speed, in the bus controller's speed unit; written every frame.
    static inline float sped = 0.0f;
    // 1 while the passenger door is open, 0 while it is closed.
    static inline std::int32_t doorOpen = 0;

    // Hidden when the stop is served (the waiting passengers).
    bd::SceneObject* busraod = nullptr;
    // The trip's earnings, as a whole number, after the stop is served.
    bd::Text* moneyText = nullptr;
    // The stop's message line: "Bus stop", "lets go", or empty.
    bd::Text* detlTxt = nullptr;
    // 1 from the bus's arrival until the stop is served.
    std::int32_t busSlow = 0;
    // 1 once the stop has been served; never reset while the scene runs.
    std::int32_t busloadh = 0;
    // The reset point this stop gives the bus.
    std::optional<bd::Placement> transformCol;
    // Set by the scene; copied into transformCol at start.
    std::optional<bd::Placement> transformMod;

    // Takes the scene's reset placement.
    void start() override;
    // Arrival of the player bus: message, reset point, and the stop waits for the bus to stand.
    void onTriggerEnter(bd::SceneObject& other) override;
    // Boarding: the standing bus with its door open is served once.
    void onTriggerStay(bd::SceneObject& other) override;
    // Timed routine: empties the message line 2 seconds of game time after it starts. The name
    // hides Component::time(), which a bus stop has no use for.
    bd::Routine time();
};
