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
    component->serial_ = nextSerial_++;
    components_.push_back(component);
    if (component->runsUpdate()) updaters_.push_back(component);
    if (component->runsFixedUpdate()) fixedUpdaters_.push_back(component);
    unstarted_.push_back(component);
    ++componentsVersion_;
    if (active_) awakeIfDue(component);
}

void Scene::unregisterComponent(Component* component) {
    routines_.cancelOwner(component);
    if (tearingDown_) return;
    ++componentsVersion_;
    for (auto* list : {&components_, &updaters_, &fixedUpdaters_, &unstarted_, &disabledWaiting_}) {
        auto it = std::find(list->begin(), list->end(), component);
        if (it != list->end()) *it = nullptr;
    }
}

void Scene::compact(std::vector<Component*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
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

bool Scene::startUnderShown() {
    std::vector<Component*> found;
    std::vector<SceneObject*> stack(shownSince_.begin(), shownSince_.end());
    shownSince_.clear();
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (const auto& owned : o->components()) {
            Component* c = owned.get();
            if (c->started_) continue;
            if (c->enabled)
                found.push_back(c);
            else if (std::find(disabledWaiting_.begin(), disabledWaiting_.end(), c) == disabledWaiting_.end())
                disabledWaiting_.push_back(c);
        }
        for (Transform* child : o->transform().children()) stack.push_back(&child->object());
    }
    if (found.empty()) return true;
    // In the order they joined the scene, as a pass through the whole list starts them.
    std::sort(found.begin(), found.end(), [](Component* a, Component* b) { return a->serial_ < b->serial_; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    const unsigned components = componentsVersion_;
    for (Component* c : found) {
        if (componentsVersion_ != components) return false;  // a start routine added or removed some
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        awakeIfDue(c);
        c->started_ = true;
        c->start();
    }
    if (componentsVersion_ != components) return false;
    unstarted_.erase(
        std::remove_if(unstarted_.begin(), unstarted_.end(), [](Component* c) { return !c || c->started_; }),
        unstarted_.end());
    // What those starts showed or switched on is looked at in the next pass.
    return true;
}

void Scene::runStarts() {
    // Nothing added since the last pass found nothing to start: only what was shown since (what was
    // hidden or removed cannot start) or a waiting component switched on since can start now.
    if (startsCheckedAt_ == componentsVersion_) {
        bool any = false;
        for (Component* c : disabledWaiting_) any = any || (c && c->enabled);
        if (!any && shownSince_.empty()) return;
        if (!any && startUnderShown()) return;
    }
    shownSince_.clear();
    bool anyStarted = false;
    // Index loop: a start routine may add components, which start in this pass when shown.
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        awakeIfDue(c);
        c->started_ = true;
        anyStarted = true;
        c->start();
    }
    if (anyStarted) {
        unstarted_.erase(
            std::remove_if(unstarted_.begin(), unstarted_.end(), [](Component* c) { return !c || c->started_; }),
            unstarted_.end());
        startsCheckedAt_ = 0;
        return;
    }
    disabledWaiting_.clear();
    for (Component* c : unstarted_)
        if (c && !c->enabled && c->object().activeInHierarchy()) disabledWaiting_.push_back(c);
    startsCheckedAt_ = componentsVersion_;
}

void Scene::runEach(const std::vector<Component*>& list, ShownList& shown, void (Component::*hook)()) {
    if (shown.hierarchy != hierarchyVersion_ || shown.components != componentsVersion_) {
        shown.positions.clear();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i]->object().activeInHierarchy()) shown.positions.push_back(i);
        shown.hierarchy = hierarchyVersion_;
        shown.components = componentsVersion_;
    }
    // Components added by a routine wait for the next pass.
    const std::size_t n = list.size();
    const unsigned seen = hierarchyVersion_;
    std::size_t next = 0;
    for (const std::size_t at : shown.positions) {
        if (hierarchyVersion_ != seen) break;
        Component* c = list[at];
        next = at + 1;
        if (c && c->started_ && c->enabled) (c->*hook)();
    }
    // A routine showed or hid something: the rest of the pass asks every component again, as the
    // kept positions may be out of date.
    if (hierarchyVersion_ != seen)
        for (std::size_t i = next; i < n; ++i) {
            Component* c = list[i];
            if (c && c->started_ && c->isActiveAndEnabled()) (c->*hook)();
        }
}

void Scene::runFixedUpdates() { runEach(fixedUpdaters_, shownFixedUpdaters_, &Component::fixedUpdate); }

void Scene::runServicesBeginFrame() {
    services_.forEach([](SceneService& s) { s.beginFrame(); });
}

void Scene::runPhysicsStep(double dt) {
    services_.forEach([dt](SceneService& s) { s.physicsStep(dt); });
}

void Scene::runUpdates() { runEach(updaters_, shownUpdaters_, &Component::update); }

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
    for (auto* list : {&components_, &updaters_, &fixedUpdaters_, &unstarted_}) compact(*list);
    shownSince_.erase(
        std::remove_if(shownSince_.begin(), shownSince_.end(),
                       [&](SceneObject* o) { return std::find(doomed.begin(), doomed.end(), o) != doomed.end(); }),
        shownSince_.end());
    hierarchyChanged();
}

}  // namespace bd
