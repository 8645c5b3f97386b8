// Gets a drive ready while the player is still in the menu: once the menu has drawn its first
// frame, the island (read from the cache folder or built), the letters of its boards, the bus
// sounds, the prop models and the island's collision shapes are made on the loader's warm-up
// thread, once per run, so pressing Start
// builds only the scene's own objects. Only in a window: a headless run goes straight to its drive.
#pragma once

#include "platform/core/Component.h"

namespace scenes {

class DriveWarmUp : public bd::Component {
public:
    void update() override;

private:
    int updates_ = 0;
};

// Adds the warm-up to the menu scene, with the bus's sprite shapes for its renderer to compile ahead.
void addDriveWarmUp(bd::Scene& scene);

}  // namespace scenes
