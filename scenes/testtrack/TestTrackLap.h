// A headless lap of the test track driven like a finger would: the accelerator, brake and hand
// brake pedals and the steering wheel are pressed and dragged through pointer events on their
// on-screen controls. Prints speed, distance and position as it goes and at the end.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/core/Math.h"

namespace bd {
class Scene;
}

namespace scenes {

// Screen position (pixels) of the centre of the shown control called `name`, if there is one.
std::optional<bd::Vec2> controlCentre(bd::Scene& scene, const std::string& name);
// Puts finger `pointer` down on the control called `name` (delivered at the next frame); false if
// the control is not on screen.
bool pressControl(bd::Scene& scene, int pointer, const std::string& name);
// Lifts finger `pointer` where it went down on the control called `name`.
bool releaseControl(bd::Scene& scene, int pointer, const std::string& name);

// Drives one lap of the test track with a fresh store under `dataDir`; 0 when the bus went round,
// stayed on the road and stopped after the start line. Then prints the bus's handling figures.
int runTestTrackLap(std::ostream& out, const std::string& dataDir);

}  // namespace scenes
