// Scene object hierarchy and component ownership.
#include "platform/core/SceneObject.h"

#include "platform/core/Scene.h"

namespace bd {

// Ties an object to its scene. Components are owned here but registered with the scene, which is
// also told of each shown or parent change. Parent links live in the Transform, so lookups go
// through it and back to the object. Visibility is cached against the scene's version counter, so
// bumping that counter makes each cached answer stale at once.
SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)),
      scene_(&scene),
      hierarchyVersion_(&scene.hierarchyVersionCounter()),
      transform_(*this) {}

SceneObject::~SceneObject() {
    // Components go in reverse order of addition; each takes its routines with it.
    while (!components_.empty()) {
        // Unregistered while the component still exists, since the scene is handed its raw
        // pointer.
        scene_->unregisterComponent(components_.back().get());
        components_.pop_back();
    }
}

bool SceneObject::refreshActive() const {
    const SceneObject* p = parent();
    // The parent's answer comes from its own cache or recurses upward; a hidden object never asks.
    cachedActive_ = active_ && (!p || p->activeInHierarchy());
    cachedVersion_ = *hierarchyVersion_;
    return cachedActive_;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    scene_->hierarchyChanged();
    if (active) scene_->mayHaveShown(*this);
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    scene_->registerComponent(raw);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    transform_.setParent(parent ? &parent->transform() : nullptr, keepWorld);
    scene_->hierarchyChanged();
    scene_->mayHaveShown(*this);
}

SceneObject* SceneObject::parent() const {
    Transform* p = transform_.parent();
    return p ? &p->object() : nullptr;
}

SceneObject* SceneObject::findChild(const std::string& childName) const {
    for (Transform* child : transform_.children())
        if (child->object().name == childName) return &child->object();
    return nullptr;
}

}  // namespace bd
