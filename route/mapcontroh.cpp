// Map trigger volume.
#include "route/mapcontroh.h"

#include "platform/core/SceneObject.h"

// Both tags are tested on each entry, and a null openMap or closMap is skipped.
void mapcontroh::onTriggerEnter(bd::SceneObject& other) {
    if (other.tag == "busrodh") {
        if (openMap) openMap->setActive(true);
        if (closMap) closMap->setActive(false);
    }
    if (other.tag == "cardetl" && openMap) openMap->setActive(true);
}
