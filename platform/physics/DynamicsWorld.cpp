// Bullet's dynamics world with the per-step walks over every object cut down to the rigid bodies.
#include "platform/physics/DynamicsWorld.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace bd {

namespace {

// Bullet's simulation island numbering (STATIC_SIMULATION_ISLAND_OPTIMIZATION, as Bullet is built):
// every object that is not static gets an island element, in the order of the world's object list,
// and every static one has its island tag set to -1 and its companion to -2. Only bodies can be
// other than static, so the bodies are numbered in the same order and the rest keep what they got
// when they joined.
class BodyIslands : public btSimulationIslandManager {
public:
    explicit BodyIslands(DynamicsWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* collisionWorld, btDispatcher* dispatcher) override {
        const std::vector<btRigidBody*>* bodies = world_.bodiesInOrder();
        if (!bodies) {
            btSimulationIslandManager::updateActivationState(collisionWorld, dispatcher);
            return;
        }
        int index = 0;
        for (btRigidBody* body : *bodies) {
            if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
            body->setCompanionId(-1);
            body->setHitFraction(btScalar(1.));
        }
        initUnionFind(index);
        findUnions(dispatcher, collisionWorld);
    }

    void storeIslandActivationState(btCollisionWorld* collisionWorld) override {
        const std::vector<btRigidBody*>* bodies = world_.bodiesInOrder();
        if (!bodies) {
            btSimulationIslandManager::storeIslandActivationState(collisionWorld);
            return;
        }
        int index = 0;
        for (btRigidBody* body : *bodies) {
            if (!body->isStaticOrKinematicObject()) {
                body->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
                body->setCompanionId(-1);
                ++index;
            } else {
                body->setIslandTag(-1);
                body->setCompanionId(-2);
            }
        }
    }

private:
    DynamicsWorld& world_;
};

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The island manager Bullet made is swapped for ours, made the way Bullet makes and frees it.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* memory = btAlignedAlloc(sizeof(BodyIslands), 16);
    m_islandManager = new (memory) BodyIslands(*this);
    m_ownsIslandManager = true;
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    bodiesStale_ = true;
    if (btRigidBody::upcast(object)) return;
    if (!object->isStaticOrKinematicObject() || object->isActive()) {
        othersMayMove_ = true;
        return;
    }
    // What Bullet's island walks leave on a static object at every step.
    object->setIslandTag(-1);
    object->setCompanionId(-2);
    object->setHitFraction(btScalar(1.));
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    bodiesStale_ = true;
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    bodiesStale_ = true;
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    bodiesStale_ = true;
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    bodiesStale_ = true;
}

const std::vector<btRigidBody*>* DynamicsWorld::bodiesInOrder() {
    if (othersMayMove_) return nullptr;
    if (bodiesStale_) {
        // A removal moves the last object into the gap, so the order is taken from the list itself.
        bodies_.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            if (btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i])) bodies_.push_back(body);
        bodiesStale_ = false;
    }
    return &bodies_;
}

void DynamicsWorld::updateAabbs() {
    const std::vector<btRigidBody*>* bodies = bodiesInOrder();
    if (!bodies || m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btRigidBody* body : *bodies)
        if (body->isActive()) updateSingleAabb(body);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    // Bullet looks at every object for the bodies among them; a body that is not a rigid body has
    // no kinematic state.
    const std::vector<btRigidBody*>* bodies = bodiesInOrder();
    if (!bodies) {
        btDiscreteDynamicsWorld::saveKinematicState(timeStep);
        return;
    }
    for (btRigidBody* body : *bodies)
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    const bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // Without a motion threshold Bullet's pass sets the hit fraction and nothing else.
        if (continuous && body->getCcdSquareMotionThreshold() != btScalar(0) && body->isActive() &&
            !body->isStaticOrKinematicObject())
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
        else
            body->setHitFraction(1.f);
    }
}

}  // namespace bd
