// Component access to its object, scene and the engine's services.
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace bd {

// Reaches everything through object_: the scene comes from the object, the engine from the scene,
// and time, preferences and log from the engine. object_ starts out null, so these accessors must
// not be used in a component's constructor; isActiveAndEnabled() tests for null and gives false.
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }
const Time& Component::time() const { return engine().time(); }
Time& Component::mutableTime() const { return engine().time(); }
PrefStore& Component::prefs() const { return engine().prefs(); }
Log& Component::log() const { return engine().log(); }

void Component::startRoutine(Routine routine) {
    const Time& t = time();
    scene().routines().start(std::move(routine), this, t.timeNs(), t.frameCount());
}

bool Component::isActiveAndEnabled() const { return enabled && object_ && object_->activeInHierarchy(); }

}  // namespace bd
