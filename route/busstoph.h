// The route's destination: when the player bus drives in, the trip's earnings are paid into the
// balance, experience grows by 2 and the trip-complete panel shows the total, once per driving
// scene. Its panel's buttons load the next scene through loadlevel.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Services.h"

namespace bd {
class SceneObject;
class Slider;
class Text;
}  // namespace bd

class busstoph : public bd::Component {
public:
    // The driving scene's record of its trip end, shared by all of the scene's destinations: a
    // scene pays one trip end, whichever destination the bus reaches and however often it drives
    // in. A new scene starts with a new record.
    struct TripRecord : bd::SceneService {
        explicit TripRecord(bd::Scene&) {}
        bool ended = false;
    };

    // The trip-complete panel, shown at the destination.
    bd::SceneObject* gameOveh = nullptr;
    // The route's description, set by the scene.
    std::string routeDrec;
    // The trip-complete message.
    bd::Text* completedTxt = nullptr;
    // The trip total.
    bd::Text* txt = nullptr;
    // Shows routeDrec.
    bd::Text* txthNam = nullptr;
    // The loading panel.
    bd::SceneObject* loadPla = nullptr;
    // The progress bar, 0 to 1.
    bd::Slider* slider = nullptr;

    // Shows the route's description.
    void start() override;
    // The player bus entering the destination ends the trip, once per driving scene.
    void onTriggerEnter(bd::SceneObject& other) override;
    // Raises managergol::showClk, then loads scene `index` behind the loading panel, logging the bar.
    void loadlevel(int index);

private:
    void tripEnd();
};
