// Transform hierarchy maths: world pose is the parent's world pose composed with the local one.
#include "platform/core/Transform.h"

#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Assert.h"

namespace bd {

namespace {
// Every transform counts its changes from a start of its own, so that one made where another stood
// never reads as that one unchanged.
std::atomic<std::uint32_t> transformsMade{0};
}  // namespace

// The creation number fills the upper 32 bits: the third transform made starts at 2 << 32 and
// counts its changes in the bits below.
Transform::Transform(SceneObject& owner)
    : owner_(&owner), changes_(std::uint64_t(transformsMade.fetch_add(1, std::memory_order_relaxed)) << 32) {}

Transform::~Transform() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children become roots, so none is left pointing at this transform.
    for (Transform* child : children_) child->parent_ = nullptr;
}

Vec3 Transform::positionUnderParent() const { return parent_->transformPoint(localPosition_); }

Quat Transform::rotationUnderParent() const { return glm::normalize(parent_->rotation() * localRotation_); }

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    ++changes_;
}

void Transform::setRotation(Quat world) {
    // World rotation is parent times local, so the parent's inverse goes on the left; normalizing
    // keeps rounding errors from building up.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
    ++changes_;
}

void Transform::rotate(Vec3 axis, float degrees, bool selfSpace) {
    Quat turn = angleAxis(degrees, axis);
    if (selfSpace) {
        // Multiplying on the right turns about the transform's own axes; the other branch
        // multiplies on the left for world axes.
        localRotation_ = glm::normalize(localRotation_ * turn);
        ++changes_;
    } else {
        setRotation(turn * rotation());
    }
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotation, then position: with scale 2, no rotation and position (5,0,0), the
    // point (1,0,0) becomes (7,0,0) in the parent's space.
    Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint from the root down, each level in reverse order. Every scale component
    // must be nonzero, as it is divided by.
    Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 rotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    return rotated / localScale_;
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) { setRotation(lookRotation(target - position(), worldUp)); }

glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    // A loop in the parent chain would make the recursive world lookups endless.
    for (const Transform* up = parent; up; up = up->parent_)
        BD_ASSERT(up != this, "an object cannot be its own parent or a child of its own children");
    // Read before the parent changes, because both are computed through it.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    ++changes_;
    if (parent_) parent_->children_.push_back(this);
    // Only position and rotation are restored; the local scale stays, so world size can change
    // under a scaled parent.
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
}

}  // namespace bd
