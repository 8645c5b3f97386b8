// A scene object: name, tag, shown/hidden flag, transform and its components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace bd {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    std::string name;
    // Tag compared by trigger components ("busrodh" the player bus, "cardetl" the opponent...).
    std::string tag;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // Own shown/hidden flag.
    bool activeSelf() const { return active_; }
    // Shown, and every parent shown too (kept until the scene's hierarchy next changes; asked
    // very often, so the kept answer is read here).
    bool activeInHierarchy() const { return cachedVersion_ == *hierarchyVersion_ ? cachedActive_ : refreshActive(); }
    // Shows or hides the object (and so its children in the hierarchy).
    void setActive(bool active);

    // Adds a component; in a running scene its wake routine runs at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        // A class that does not declare the routine itself (or in a base below Component) has
        // Component's empty one: &T::update is then a member of Component.
        owned->runsUpdate_ = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        owned->runsFixedUpdate_ = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
        attach(std::move(owned));
        return ref;
    }
    // First component of kind T on this object, or null.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Every component of kind T on this object, in the order added.
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // First component of kind T on this object or any descendant, shown or not.
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->object().template getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Makes `parent` (or nothing) this object's parent; keepWorld keeps the world pose.
    void setParent(SceneObject* parent, bool keepWorld = false);
    SceneObject* parent() const;
    // Child by name, searched one level down.
    SceneObject* findChild(const std::string& childName) const;

private:
    void attach(std::unique_ptr<Component> component);
    bool refreshActive() const;

    Scene* scene_;
    // The scene's hierarchy version.
    const unsigned* hierarchyVersion_;
    Transform transform_;
    bool active_ = true;
    // activeInHierarchy as of the scene's hierarchy version `cachedVersion_`.
    mutable unsigned cachedVersion_ = 0;
    mutable bool cachedActive_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace bd
