// Garage camera views: hide all four cameras, then show the chosen one.
#include "menu/sdelocath.h"

#include "platform/core/SceneObject.h"

void sdelocath::deactvCam() {
    for (bd::SceneObject* c : cam)
        if (c) c->setActive(false);
}

void sdelocath::show(std::size_t entry) {
    deactvCam();
    if (cam[entry]) cam[entry]->setActive(true);
}

void sdelocath::vewFron() { show(0); }
void sdelocath::vewBack() { show(1); }
void sdelocath::vewEngm() { show(2); }
void sdelocath::vewRote() { show(3); }
