// A scene loader for buttons: loads a scene by index behind the loading panel and raises the
// advert manager's flag.
#pragma once

#include "platform/core/Component.h"

namespace bd {
class SceneObject;
class Slider;
}  // namespace bd

class loadlev : public bd::Component {
public:
    // The loading panel.
    bd::SceneObject* loadPla = nullptr;
    // The progress bar, 0 to 1.
    bd::Slider* slider = nullptr;

    // Starts the loading routine for `index`, then sets managergol::showClk to 1.
    void loadlevel(int index);
};
