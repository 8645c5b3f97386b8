// How fast digital steering inputs (keys, pad buttons, the on-screen side buttons) turn the
// steering and let it come back, as fractions of full lock per second. A scene service: the game
// sets it from the vehicle's speed at every physics step; the key presser and the side buttons
// read it every frame. The defaults serve a scene that sets nothing.
#pragma once

#include "platform/core/Services.h"

namespace bd {

class Scene;

class SteeringRates : public SceneService {
public:
    explicit SteeringRates(Scene&) {}

    // Turning toward the held direction, full locks per second.
    float turnPerSecond = 0.85f;
    // Coming back to the middle once released, full locks per second (the last stretch eases in).
    float returnPerSecond = 1.25f;

    // One frame's move of a steering position `value` (-1..1) toward `target` (-1..1): at the turn
    // rate while a direction is held, at the return rate (easing in over the last quarter) when
    // the target is the middle and the value comes back to it. Never overshoots the target.
    float step(float value, float target, float seconds) const;
};

}  // namespace bd
