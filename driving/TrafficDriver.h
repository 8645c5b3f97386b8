// The driver of one traffic vehicle (a plain body on the road, no wheel model): it keeps to the
// left lane of its road, takes bends at its kind's grip, keeps a safe distance to whatever is
// ahead in its lane, waits behind a standing bus and overtakes a slow or standing vehicle only
// where the lane on the right is clear, gives way at junctions, and picks its next road at each
// one. Pushed by the bus, it lets the push carry it and then drives on; a vehicle that cannot move
// for `stuckLimit` seconds of game time is taken off the road once the player cannot see it.
#pragma once

#include <string>
#include <vector>

#include "driving/TrafficKind.h"
#include "driving/TrafficNeighbours.h"
#include "driving/TrafficPath.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class RigidBody;
class SceneObject;
class Transform;
}  // namespace bd
class TrafficNetwork;

class TrafficDriver : public bd::Component {
public:
    // Returning: back from the lane beside into its own after a pass (or a pass given up);
    // Evading: keeping to the verge for something coming over the middle.
    enum class Doing { Driving, Following, GivingWay, Overtaking, Returning, Evading, Bumped };

    // What the vehicle is; its body has the kind's size and mass.
    const TrafficKind* kind = &TrafficKind::of(TrafficKind::Id::Car);
    // The lanes of the island.
    const TrafficNetwork* network = nullptr;
    // Every body on the road this vehicle keeps clear of (its own is skipped).
    const std::vector<const bd::RigidBody*>* others = nullptr;
    // The same bodies as they stand this step, taken once for every vehicle (null: the driver
    // takes them from `others` itself at each step).
    const TrafficNeighbours* neighbours = nullptr;
    // The player's camera: a stuck vehicle is taken away only out of its sight.
    const bd::Transform* viewer = nullptr;
    // Seconds of game time a vehicle may stand unable to move before it is taken away.
    float stuckLimit = 20.0f;
    // Picks the roads at junctions.
    unsigned seed = 1;
    // Of two vehicles waiting at a junction, the lower rank goes first (unique per vehicle).
    int rank = 0;
    // Far from every bus (the spawner says so at each step), where nobody sees the difference: the
    // vehicle plans its speed and line every `kDistantPlanEvery` steps only, and its body is carried
    // along its velocity rather than simulated, except on the last stretch before a road's end,
    // where it must meet the exit there.
    bool distant = false;
    static constexpr int kDistantPlanEvery = 10;
    // Distant and further still from every bus (the spawner says so): it plans every
    // `kRemotePlanEvery` steps, but for the last `kRemoteJunctionReach` metres before the end of its
    // lane (a junction or the road's end), where it plans as distant traffic does. Carried, it
    // turns to face where it goes at each plan and holds that face in between (its body is not
    // turned at every step).
    bool remote = false;
    static constexpr int kRemotePlanEvery = 25;
    static constexpr float kRemoteJunctionReach = 120.0f;

    // Shows the vehicle on lane `lane`, `along` metres from its start, moving at `speed` m/s.
    void place(int lane, float along, float speed);
    void awake() override;
    // Physics step: lane, speed plan, body velocity.
    void fixedUpdate() override;
    // A new contact of its body: one with another traffic vehicle is counted (by the lower rank of
    // the two, so each meeting once) and logged with what both were doing.
    void onCollisionEnter(bd::SceneObject& other) override;

    Doing doing() const { return doing_; }
    // The lane it drives on, and metres along it.
    int lane() const { return lane_; }
    float along() const { return s_ - laneStart_; }
    // Metres left of its lane's middle (negative: right, toward the other lane).
    float sideways() const { return left_; }
    // Speed along the road, m/s.
    float speed() const { return speed_; }
    // Seconds it has stood unable to move.
    float stuckSeconds() const { return stuck_; }
    // Seconds it has waited behind the player's bus.
    float waitedBehindBus() const { return busWait_; }
    // The vehicle being overtaken, or null.
    const bd::RigidBody* overtaking() const { return overtaken_; }
    // Contacts with other traffic vehicles this one counted since the scene began.
    int trafficContacts() const { return contacts_; }
    // What it does, in a word, for the log.
    static const char* nameOf(Doing doing);
    // Who it is and what it does, for the log: name, rank, lane, doing, speed, place across the road.
    std::string describe() const;

    // True when `point` is in the view of the camera `viewer` (null: nobody looks): within the fog's
    // reach and less than the angle whose cosine is `cosine` off the view's middle (65° by default,
    // wider than any camera of the game shows).
    static bool seenFrom(const bd::Transform* viewer, bd::Vec3 point, float cosine = 0.42f);
    // The highest speed (m/s) that keeps a safe distance to a vehicle `gap` metres ahead (bumper
    // to bumper) going `leadSpeed` m/s, braking at `braking` m/s².
    static float followingSpeed(float gap, float leadSpeed, float braking);
    // True when the vehicle is past its stop line on a lane that gives way at the junction round
    // `place` and has not yet left that lane: it drives into the junction without looking again.
    bool enteringJunctionAt(bd::Vec3 place) const;

private:
    struct Ahead {
        const bd::RigidBody* body = nullptr;
        float gap = 1e9f;
        float speed = 0.0f;
        bool oncoming = false;
        bool imminent = false;  // a body's footprint about to overlap this one's
    };
    // The bodies within `radius` of `at` along both level axes (the list is reused by the next call).
    const std::vector<const TrafficNeighbour*>& around(bd::Vec3 at, float radius) const;
    void chooseNextLane();
    float bendLimit() const;
    float trafficLimit(Ahead& leader) const;
    bool junctionBusy() const;
    float stopLine() const;
    bool otherLaneClear(float distance) const;
    bool oncomingWithin(float seconds) const;
    bool ownLaneClearBeside() const;
    const bd::RigidBody* inOwnLane(float from, float to, const bd::RigidBody* skip) const;
    void considerOvertaking(const Ahead& leader, float dt);
    void drive(float wanted, float dt, float acrossRate);

    bd::RigidBody* body_ = nullptr;
    TrafficPath path_;
    int lane_ = -1;
    int nextLane_ = -1;
    bool nextChosen_ = false;
    float laneStart_ = 0.0f;  // path distance where the current lane begins
    float nextStart_ = 0.0f;  // path distance where the next lane begins
    float switchAt_ = 0.0f;   // path distance where it counts as on the next lane: the curve's middle
    float s_ = 0.0f;          // path distance of the vehicle
    float left_ = 0.0f;
    float offset_ = 0.0f;  // metres left of the lane's middle it steers for now
    float targetOffset_ = 0.0f;
    float speed_ = 0.0f;
    float stuck_ = 0.0f;
    float bumped_ = 0.0f;
    float slowLeader_ = 0.0f;
    float overtakeTime_ = 0.0f;
    float busWait_ = 0.0f;
    const bd::RigidBody* overtaken_ = nullptr;
    bool giveUp_ = false;
    float evade_ = 0.0f;
    float bend_ = 0.0f;     // speed the bends ahead allow, m/s
    float bendAge_ = 1.0f;  // seconds since it was worked out
    bd::Vec3 commanded_{0.0f};
    float sincePlan_ = 0.0f;  // seconds of game time since the last plan
    int planTick_ = 0;
    Doing doing_ = Doing::Driving;
    int contacts_ = 0;
    TrafficNeighbours own_;  // when no one shares them
    mutable std::vector<const TrafficNeighbour*> near_;
};
