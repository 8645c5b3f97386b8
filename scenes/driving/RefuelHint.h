// The game-over panel's "Re Fill fuel" control: standing in a filling station it opens the refuel
// panel (which draws over the game-over panel); anywhere else it says which station is nearest on
// the route being driven and how far away it is.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "world/WorldData.h"

namespace bd {
class SceneObject;
class Text;
class Transform;
}  // namespace bd

namespace scenes {

class RefuelHint : public bd::Component {
public:
    struct Station {
        std::string name;
        world::Volume volume;
        // The route object the station belongs to; only the shown route's stations count.
        bd::SceneObject* route = nullptr;
    };

    const bd::Transform* bus = nullptr;
    std::vector<Station> stations;
    bd::SceneObject* refuelPanel = nullptr;
    // Where the answer is written.
    bd::Text* answer = nullptr;

    // The control's press.
    void press();

    // What the player is told away from a station, for a bus at `at`.
    std::string whereToRefuel(const glm::vec3& at) const;
};

}  // namespace scenes
