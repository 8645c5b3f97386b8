// Shows what a label holds as world text on the bus: the cockpit writes the route code and the
// driver's name into labels, and the bus carries them on its route-number plates and nameplate.
#pragma once

#include "platform/core/Component.h"

namespace bd {
class Text;
class TextMesh;
}  // namespace bd

namespace scenes {

class WorldTextFrom : public bd::Component {
public:
    // The label written by the game (it need not be shown).
    const bd::Text* source = nullptr;
    // The world text that shows it.
    bd::TextMesh* target = nullptr;

    void start() override { copy(); }
    void update() override { copy(); }

private:
    void copy();
};

}  // namespace scenes
