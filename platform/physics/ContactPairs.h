// Which overlapping pairs are worth Bullet's narrow phase, and a quick look at whether a trigger's
// box plainly misses a body or plainly reaches into it. Bullet hands every pair whose broadphase boxes overlap to its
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
// whose children's boxes meet the other's, and (in a world whose dispatcher is a PairDispatcher) a
// moving compound over a static mesh that no triangle reaches (MeshPairs); every other pair goes to
// Bullet's own near callback.
void meetPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// How the box collider `box` stands to `other` (its box, or the boxes round a compound's children):
// plainly apart (a separating axis with a centimetre to spare), plainly in it (the centre of one
// of two boxes a centimetre or more inside the other, which Bullet's box-against-box test always
// finds penetrating), or neither, when only Bullet's own test can tell.
enum class Reach { apart, into, unsure };
Reach boxReach(const btCollisionObject& box, const btCollisionObject& other);

}  // namespace bd
