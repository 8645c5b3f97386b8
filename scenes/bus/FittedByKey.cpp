// Garage lamp shown by its own key.
#include "scenes/bus/FittedByKey.h"

#include "platform/core/SceneObject.h"
#include "platform/store/PrefStore.h"
#include "progress/ProgressKeys.h"

namespace scenes {

void FittedByKey::start() {
    const bool fitted = prefs().getInt(key) == progress::kLampFitted;
    for (bd::SceneObject* o : objects)
        if (o) o->setActive(fitted);
}

}  // namespace scenes
