// One object's visibility following another's.
#include "scenes/ui/ShownWith.h"

#include "platform/core/SceneObject.h"

namespace scenes {

void ShownWith::follow() {
    if (!source || !target) return;
    const bool shown = source->activeInHierarchy();
    if (target->activeSelf() != shown) target->setActive(shown);
}

}  // namespace scenes
