// The garage's camera views: four cameras on the bus model, exactly one shown after each press.
#pragma once

#include <array>

#include "platform/core/Component.h"

namespace bd {
class SceneObject;
}

class sdelocath : public bd::Component {
public:
    // The garage's cameras: 0 front view, 1 back view, 2 and 3 the two further views.
    std::array<bd::SceneObject*, 4> cam{};

    // Hides all four cameras.
    void deactvCam();
    // Front view.
    void vewFron();
    // Back view.
    void vewBack();
    // The view of camera 2.
    void vewEngm();
    // The view of camera 3.
    void vewRote();

private:
    void show(std::size_t entry);
};
