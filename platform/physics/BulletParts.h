// Bullet-side state of the physics components. Included only by platform/physics/*.cpp; nothing
// outside the physics platform sees a Bullet type.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/StaticRayCache.h"

namespace bd {

class RigidBody;
class SceneObject;
class WheelCollider;

// Collision groups: triggers meet only moving bodies (those shy of triggers only where the trigger
// takes them); wheel rays meet static and moving bodies.
namespace groups {
inline constexpr int kDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int kStatic = btBroadphaseProxy::StaticFilter;
inline constexpr int kTrigger = 1 << 6;
inline constexpr int kWheelRay = 1 << 7;
inline constexpr int kShyDynamic = 1 << 8;  // RigidBodyDef::shyOfTriggers
inline constexpr int kAll = -1;
inline constexpr int kDynamicMask = kAll;
inline constexpr int kStaticMask = kAll ^ kStatic ^ kTrigger;
inline constexpr int kTriggerMask = kDynamic;
inline constexpr int kShyTriggerMask = kDynamic | kShyDynamic;  // TriggerVolumeDef::meetsShyBodies
inline constexpr int kWheelRayMask = kDynamic | kShyDynamic | kStatic;
}  // namespace groups

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }

struct CollisionShape::Impl {
    // Kept alive for the mesh shape, which points into them: the triangles in two-byte indices
    // when every vertex can be reached with them (the island's land and roads can), else in four.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::vector<unsigned short> shortIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    // A compound's boxes and cylinders, which it points to.
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::unique_ptr<btCollisionShape> shape;
    std::size_t triangles = 0;
};

// Wheel rays: closest hit on static or moving geometry, never the carrying body itself. Before a
// vehicle's wheels cast, prepare() asks the broadphase once for what lies in the box round all of
// their rays; each ray then tries only those objects rather than walking the broadphase itself (a
// ray outside the box walks it as before). Static meshes and compounds are tried from the pieces kept
// round each wheel's ray (StaticRayCache); `staticsVersion` changes whenever a static object comes or
// goes, and the kept triangles are dropped then.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btCollisionWorld& world, const btCollisionObject* self, const unsigned& staticsVersion)
        : world_(world), self_(self), staticsVersion_(staticsVersion) {}
    void prepare(const btVector3& boxMin, const btVector3& boxMax);
    // After the wheels cast: later rays walk the broadphase again.
    void release() { prepared_ = false; }
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& world_;
    const btCollisionObject* self_;
    const unsigned& staticsVersion_;
    unsigned cachedVersion_ = 0;
    btVector3 boxMin_{0, 0, 0}, boxMax_{0, 0, 0};
    bool prepared_ = false;
    std::vector<btCollisionObject*> near_;
    StaticRayCache statics_;
};

// A moving body: compound of boxes shifted so that the body's origin is the centre of mass.
struct BodyState {
    RigidBody* owner = nullptr;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<WheelCollider*> wheels;  // in vehicle wheel order
    // The object pose written after the last step; a different pose means someone moved it.
    Placement written;
    bool inWorld = false;
    // The object is hidden or the body carried: Bullet leaves it alone and it meets nothing (no
    // contacts, no rays).
    bool parked = false;
    // It was carried since it was parked: Bullet's pose of it is out of date.
    bool carriedAway = false;
    // The share of its velocities a parked body keeps over a step of `dampedFor` seconds.
    float dampedFor = 0.0f;
    btScalar linearKeep = 1, angularKeep = 1;
};

struct WheelState {
    BodyState* body = nullptr;
    int index = -1;
    // Suspension top in the carrying object's local space, metres.
    Vec3 attachLocal{0.0f};
    // Whether Bullet's pose of the wheel (its world transform) is that of the body's place now.
    // After a step it is worked out only when asked for (worldPose) or before the body is moved
    // by hand: headless, nobody looks at most wheels between two steps.
    bool posed = true;
};

// Poses every wheel of `body` not yet posed since the last step (before the body is moved by hand).
void poseWheels(BodyState& body);

// Poses the wheel at its body's place now, as Bullet's step leaves it: posing clears the contact
// flag, which the step set and the next step reads, so it is kept.
inline void poseWheel(WheelState& w) {
    if (w.posed || !w.body || !w.body->vehicle || w.index < 0) return;
    w.posed = true;
    btWheelInfo& info = w.body->vehicle->getWheelInfo(w.index);
    const bool inContact = info.m_raycastInfo.m_isInContact;
    w.body->vehicle->updateWheelTransform(w.index, false);
    info.m_raycastInfo.m_isInContact = inContact;
}

struct StaticState {
    std::unique_ptr<btCollisionObject> object;
    CollisionShapePtr shape;  // keeps the Bullet shape alive
};

struct TriggerState {
    std::unique_ptr<btBoxShape> box;
    std::unique_ptr<btGhostObject> ghost;
    // Bullet objects overlapping after the previous step, in the order they were found.
    std::vector<const btCollisionObject*> inside;
    // The trigger's transform and every one above it, with their change counts, as they stood when
    // the ghost was last posed: while none of them is set, its pose is not worked out again (most
    // triggers never move).
    struct Link {
        const Transform* transform = nullptr;
        std::uint64_t changes = 0;
    };
    std::vector<Link> posedFrom;
};

}  // namespace bd
