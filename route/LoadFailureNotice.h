// The on-screen notice of a scene that could not be loaded: the loading routine takes the loading
// panel down and names the failure here, so the player, who stays where they were, knows why.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace bd {
class SceneObject;
class Text;
}  // namespace bd

namespace route {

class LoadFailureNotice : public bd::Component {
public:
    // The notice shown (a panel on the screen), hidden until a load fails.
    bd::SceneObject* panel = nullptr;
    // The notice's text.
    bd::Text* label = nullptr;
    // How long the notice stays, seconds of game time.
    double showSeconds = 8.0;

    // Shows `message` for showSeconds.
    void show(const std::string& message);
    // Takes the notice down now.
    void hide();

private:
    bd::Routine hideLater(unsigned shownCount);
    unsigned shownCount_ = 0;
};

}  // namespace route
