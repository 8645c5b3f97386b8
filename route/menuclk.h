// The menu's scene loader for buttons: loads a scene by index behind the loading panel; it leaves
// the advert manager's flag alone.
#pragma once

#include "platform/core/Component.h"

namespace bd {
class SceneObject;
class Slider;
}  // namespace bd

class menuclk : public bd::Component {
public:
    // The loading panel.
    bd::SceneObject* loadPla = nullptr;
    // The progress bar, 0 to 1.
    bd::Slider* slider = nullptr;

    // Starts the loading routine for `index`.
    void loadlevel(int index);
};
