// A bus stop: becomes the reset point when the player bus drives in, and pays 100 rupees into the
// trip's earnings once the bus stands in it with the door open. Reads the class-wide speed and
// door values that the bus controller and the door publish for it (progress/conbushValues.h).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "progress/conbushValues.h"

namespace bd {
class SceneObject;
class Text;
}  // namespace bd

// conbush::sped and conbush::doorOpen are the class-wide values of conbushValues.
class conbush : public bd::Component, public conbushValues {
public:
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
