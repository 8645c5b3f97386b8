// The trip-complete panel's title for one destination: a route object can hold several bus stands,
// each with its own title in the panel (all hidden at first); the stand the player bus drives into first shows its own
// and hides the others, so the panel names the town actually reached.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace scenes {

class ArrivalTitle : public bd::Component {
public:
    // Tag of the bus whose arrival counts.
    std::string playerTag = "busrodh";
    // This stand's title in the trip-complete panel.
    bd::SceneObject* title = nullptr;
    // The titles of every stand of this route object (this one included).
    std::vector<bd::SceneObject*> titles;
    // The trip-complete panel: once it shows, the title no longer changes.
    bd::SceneObject* panel = nullptr;

    // Hides every title but this one; runs before the destination's trip end on the same volume.
    void onTriggerEnter(bd::SceneObject& other) override;
};

}  // namespace scenes
