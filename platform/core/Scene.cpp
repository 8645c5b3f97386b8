// Scene ownership and the per-scene parts of the frame.
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bd {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() {
    tearingDown_ = true;
    services_.forEach([](SceneService& s) { s.shutdown(); });
    routines_.cancelAll();
    // Children first would not matter for ownership, but components may look at their parents in
    // their destructors, so destroy in reverse creation order.
    while (!objects_.empty()) objects_.pop_back();
    services_.clear();
}

SceneObject& Scene::createObject(std::string objectName, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(objectName)));
    SceneObject& obj = *objects_.back();
    if (parent) obj.setParent(parent);
    return obj;
}

void Scene::destroy(SceneObject& object) {
    if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), &object) == pendingDestroy_.end())
        pendingDestroy_.push_back(&object);
}

SceneObject* Scene::find(const std::string& objectName) const {
    for (auto& o : objects_)
        if (o->name == objectName) return o.get();
    return nullptr;
}

void Scene::registerComponent(Component* component) {
    components_.push_back(component);
    if (active_) awakeIfDue(component);
}

void Scene::unregisterComponent(Component* component) {
    routines_.cancelOwner(component);
    if (tearingDown_) return;
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it != components_.end()) *it = nullptr;
}

void Scene::awakeIfDue(Component* c) {
    if (!c->awoken_ && c->object().activeInHierarchy()) {
        c->awoken_ = true;
        c->awake();
    }
}

void Scene::activate() {
    active_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i]) awakeIfDue(components_[i]);
}

void Scene::runStarts() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        awakeIfDue(c);
        c->started_ = true;
        c->start();
    }
}

void Scene::runFixedUpdates() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->fixedUpdate();
    }
}

void Scene::runServicesBeginFrame() {
    services_.forEach([](SceneService& s) { s.beginFrame(); });
}

void Scene::runPhysicsStep(double dt) {
    services_.forEach([dt](SceneService& s) { s.physicsStep(dt); });
}

void Scene::runUpdates() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->update();
    }
}

void Scene::flushDestroyed() {
    if (pendingDestroy_.empty()) return;
    // Children go with their parent, and before it.
    std::vector<SceneObject*> doomed;
    auto collect = [&](auto& self, SceneObject* o) -> void {
        for (Transform* child : o->transform().children()) self(self, &child->object());
        if (std::find(doomed.begin(), doomed.end(), o) == doomed.end()) doomed.push_back(o);
    };
    for (SceneObject* victim : pendingDestroy_) collect(collect, victim);
    pendingDestroy_.clear();
    for (SceneObject* o : doomed) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& owned) { return owned.get() == o; });
        if (it != objects_.end()) objects_.erase(it);
    }
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
}

}  // namespace bd
