// The test track's start line: a trigger volume that counts the player bus's crossings.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace scenes {

class LapGate : public bd::Component {
public:
    // Tag of the bus that is counted.
    std::string countedTag = "busrodh";
    // Crossings so far.
    int crossings = 0;
    // Game time of the last crossing, seconds.
    double lastCrossingTime = 0.0;
    // Physics steps the bus has spent inside the gate, over all crossings.
    int stepsInside = 0;

    // A body entered the gate.
    void onTriggerEnter(bd::SceneObject& other) override;
    // A body stays inside the gate.
    void onTriggerStay(bd::SceneObject& other) override;
};

}  // namespace scenes
