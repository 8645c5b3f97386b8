// Placement of a scene object: local position, rotation and scale under an optional parent.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace bd {

class SceneObject;

// A position and rotation taken from a transform at one moment (the game's "placement").
struct Placement {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class Transform {
public:
    explicit Transform(SceneObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    SceneObject& object() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        ++changes_;
    }
    void setLocalRotation(Quat r) {
        localRotation_ = glm::normalize(r);
        ++changes_;
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        ++changes_;
    }
    // Changes whenever this transform's own position, rotation, scale or parent is set (even to
    // what it was), and differs from every other transform's: two equal readings of one transform
    // mean nothing of its own was set in between.
    std::uint64_t changes() const { return changes_; }

    // World-space position and rotation (a root's are its own, read here: bodies and vehicles are
    // roots and are asked all the time).
    Vec3 position() const { return parent_ ? positionUnderParent() : localPosition_; }
    Quat rotation() const { return parent_ ? rotationUnderParent() : localRotation_; }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    // Current world position and rotation as a placement.
    Placement placement() const { return {position(), rotation()}; }

    // Unit axes of this transform in world space.
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 forward() const { return rotation() * kForward; }

    // Turns by `degrees` about `axis`, given in this transform's own axes (selfSpace) or in world axes.
    void rotate(Vec3 axis, float degrees, bool selfSpace = true);
    // Turns a point from this transform's local space into world space (position, rotation and scale).
    Vec3 transformPoint(Vec3 local) const;
    // Turns a world point into this transform's local space.
    Vec3 inverseTransformPoint(Vec3 world) const;
    // Turns so that forward (+Z) points at `target`, with up as close to `worldUp` as possible.
    void lookAt(Vec3 target, Vec3 worldUp = kUp);

    // Local-to-world matrix.
    glm::mat4 localToWorld() const;

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // Re-parents; with keepWorld the world pose stays the same, otherwise the local one does.
    void setParent(Transform* parent, bool keepWorld = false);

private:
    SceneObject* owner_;
    Vec3 positionUnderParent() const;
    Quat rotationUnderParent() const;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint64_t changes_;
};

}  // namespace bd
