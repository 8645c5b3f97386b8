// A scene: owns its objects, their components, its timed routines and its per-scene services.
// Replacing the scene destroys all of them at once; class-wide static values are untouched.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/ServiceRegistry.h"
#include "platform/core/Services.h"

namespace bd {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    RoutineScheduler& routines() { return routines_; }

    // Creates an object (shown), optionally under a parent.
    SceneObject& createObject(std::string objectName, SceneObject* parent = nullptr);
    // Removes an object and its children at the end of the frame.
    void destroy(SceneObject& object);

    // The first enabled component of kind T on a shown object, in creation order, or null.
    template <class T>
    T* findFirstActive() const {
        for (Component* c : components_)
            if (c && c->isActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // Every component of kind T, shown or not, in creation order.
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c)
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // First object with this name, shown or not, or null.
    SceneObject* find(const std::string& objectName) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    // The scene's service of kind S, made on first use (S must be constructible from Scene&).
    template <class S>
    S& service() {
        return services_.getOrMake<S>(*this);
    }
    // The scene's service of kind S if it has one, or null.
    template <class S>
    S* findService() const {
        return services_.find<S>();
    }

    // Every component of kind T, shown or not, in creation order; the list is kept until a
    // component is added or removed, so per-frame callers (the renderer) do not search for it.
    template <class T>
    const std::vector<T*>& allOf() const {
        auto& slot = kinds_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<KindList<T>>();
        auto& list = static_cast<KindList<T>&>(*slot);
        if (list.version != componentsVersion_) {
            list.items = findAll<T>();
            list.version = componentsVersion_;
        }
        return list.items;
    }

    // Bumped whenever an object is shown, hidden, re-parented or removed.
    unsigned hierarchyVersion() const { return hierarchyVersion_; }
    // Where the version is kept (the scene's objects read it there).
    const unsigned& hierarchyVersionCounter() const { return hierarchyVersion_; }
    void hierarchyChanged() { ++hierarchyVersion_; }
    // `object` was shown or moved under another parent: what waits to start on it or under it may
    // be able to now (hiding or removing objects never makes a component startable).
    void mayHaveShown(SceneObject& object) { shownSince_.push_back(&object); }

    // Engine side: the frame's steps for this scene.
    void activate();
    void runStarts();
    void runFixedUpdates();
    void runServicesBeginFrame();
    void runPhysicsStep(double dt);
    void runUpdates();
    void flushDestroyed();

private:
    friend class SceneObject;
    void registerComponent(Component* component);
    void unregisterComponent(Component* component);
    void awakeIfDue(Component* component);
    // Drops the removed (null) entries of a list, keeping the order.
    static void compact(std::vector<Component*>& list);
    // Where in a routine list the components on shown objects stand, as of the versions named.
    struct ShownList {
        std::vector<std::size_t> positions;
        unsigned hierarchy = 0, components = 0;
    };
    // Runs `hook` of every started, enabled component of `list` on a shown object, in list order.
    void runEach(const std::vector<Component*>& list, ShownList& shown, void (Component::*hook)());

    struct KindListBase {
        virtual ~KindListBase() = default;
        unsigned version = 0;
    };
    template <class T>
    struct KindList : KindListBase {
        std::vector<T*> items;
    };

    Engine* engine_;
    std::string name_;
    bool active_ = false;
    bool tearingDown_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    // The components with a per-frame or physics routine of their own, and those not started yet,
    // each in creation order.
    std::vector<Component*> updaters_, fixedUpdaters_, unstarted_;
    // Which of them stand on shown objects, kept until the hierarchy changes (rarely, while the
    // routines run many times a frame).
    ShownList shownUpdaters_, shownFixedUpdaters_;
    // After a start pass that started nothing: the components version it saw (0: none since), the
    // waiting components that only their own switch kept from starting, and the objects shown since.
    unsigned startsCheckedAt_ = 0;
    std::vector<Component*> disabledWaiting_;
    std::vector<SceneObject*> shownSince_;
    unsigned nextSerial_ = 1;
    // Starts what waits under the objects shown since the last pass; false when it cannot tell and
    // the whole list must be gone through.
    bool startUnderShown();
    mutable std::unordered_map<std::type_index, std::unique_ptr<KindListBase>> kinds_;
    unsigned componentsVersion_ = 1;
    unsigned hierarchyVersion_ = 1;
    std::vector<SceneObject*> pendingDestroy_;
    ServiceRegistry<SceneService> services_;
    RoutineScheduler routines_;
};

}  // namespace bd
