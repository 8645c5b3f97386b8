// Bullet's dynamics world with its per-step walks over every collision object cut down to the rigid
// bodies. A drive's world holds several hundred static colliders and trigger volumes and a few dozen
// bodies; Bullet visits every object at each step to refresh bounds, to number simulation islands
// and to save kinematic states, though only bodies can move. Here those walks visit the bodies
// alone, in the world's own order, and do to them exactly what Bullet does: static colliders and
// triggers are asleep and static (PhysicsWorld adds them so), so Bullet's walks leave them as they
// are after the first step, and that state is given to them when they join.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace bd {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* object) override;

    // Bounds refreshed for the awake bodies only (nothing else is ever awake).
    void updateAabbs() override;

    // The world's rigid bodies in the order of its object list, or null when an object that is not
    // a body could move (then every walk is Bullet's own).
    const std::vector<btRigidBody*>* bodiesInOrder();

protected:
    void saveKinematicState(btScalar timeStep) override;
    // Bullet works out every awake body's next pose here only for continuous collision, which no
    // body of ours asks for; a body that does goes through Bullet's own code.
    void createPredictiveContacts(btScalar timeStep) override;

private:
    std::vector<btRigidBody*> bodies_;
    bool bodiesStale_ = true;
    // An object that is not a rigid body joined awake or not static: Bullet's walks are kept.
    bool othersMayMove_ = false;
};

}  // namespace bd
