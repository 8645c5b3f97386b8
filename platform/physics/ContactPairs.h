// Which overlapping pairs are worth Bullet's narrow phase, and a quick look at whether a trigger's
// box can reach into a body at all. Bullet hands every pair whose broadphase boxes overlap to its
// narrow phase; for a compound (every moving body, and the static groups of props and shelters)
// that walks the children's boxes even when none of them comes near the other collider, and for a
// trigger it works out contact points nobody uses. Pairs are passed over here only where the narrow
// phase would have found, kept and dropped nothing, so the step's results stay the same to the bit.
#pragma once

class btCollisionDispatcher;
class btCollisionObject;
struct btBroadphasePair;
struct btDispatcherInfo;

namespace bd {

// Bullet's near callback (btCollisionDispatcher::setNearCallback). Skips a pair when one of them is
// a trigger volume (a ghost object: what is inside it is found by its own test at the end of the
// step), and a pair with a compound that holds no contact state from earlier steps and none of
// whose children's boxes meet the other's; every other pair goes to Bullet's own near callback.
void meetPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// False when the box collider `box` plainly cannot reach into `other` (its box, or one of the
// boxes round a compound's children): a separating axis with a centimetre to spare. True
// otherwise, when only Bullet's own test can tell.
bool boxMayReach(const btCollisionObject& box, const btCollisionObject& other);

}  // namespace bd
