// "Re Fill fuel": the refuel panel at a station, the way to the nearest one elsewhere.
#include "scenes/driving/RefuelHint.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"

namespace scenes {

// The first shown station in list order whose volume holds the bus wins. Opening the panel also
// clears the answer, so an earlier direction does not stay beside it.
void RefuelHint::press() {
    if (!bus) return;
    const glm::vec3 at = bus->position();
    for (const Station& s : stations) {
        if (s.route && !s.route->activeInHierarchy()) continue;
        if (!s.volume.contains(at)) continue;
        if (refuelPanel) refuelPanel->setActive(true);
        if (answer) answer->text.clear();
        return;
    }
    if (answer) answer->text = whereToRefuel(at);
}

// Distance is a straight line over the ground to the centre of each station's volume, ignoring
// height and the bends of the road.
std::string RefuelHint::whereToRefuel(const glm::vec3& at) const {
    const Station* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Station& s : stations) {
        if (s.route && !s.route->activeInHierarchy()) continue;
        const glm::vec3 d = s.volume.centre - at;
        const float metres = std::sqrt(d.x * d.x + d.z * d.z);
        if (metres < best) best = metres, nearest = &s;
    }
    // Reached with an empty list, or when each station's route object is hidden.
    if (!nearest) return "No filling station on this route";
    char distance[32];
    // Metres are cut to a whole number, so 999.7 gives "999 m"; 1540 gives "1.5 km".
    if (best < 1000.0f)
        std::snprintf(distance, sizeof distance, "%d m", int(best));
    else
        std::snprintf(distance, sizeof distance, "%.1f km", best / 1000.0f);
    return "Nearest filling station: " + nearest->name + ", " + distance + " away";
}

}  // namespace scenes
