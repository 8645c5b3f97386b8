// Start-line counting.
#include "scenes/testtrack/LapGate.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace scenes {

// Counts each entry as a crossing and also as the first step inside, so one entry and three stays
// give four steps.
void LapGate::onTriggerEnter(bd::SceneObject& other) {
    if (other.tag != countedTag) return;
    ++crossings;
    ++stepsInside;
    lastCrossingTime = time().time();
}

void LapGate::onTriggerStay(bd::SceneObject& other) {
    if (other.tag == countedTag) ++stepsInside;
}

}  // namespace scenes
