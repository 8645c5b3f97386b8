// The rival bus, driven by code along a waypoint path on the same vehicle physics as the player's:
// it presses its own pedal buttons and steers by pure pursuit (the shared path follower) through
// its controller's per-bus steering input. It keeps to the left lane, slows for bends and for a
// vehicle ahead, calls at the stops where passengers still wait, takes fuel in a filling station's
// bay and pulls out into a clear lane, passes a standing, crawling or slow vehicle by the right lane
// only where that lane is clear and straight, and stops at the path's end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driving/PathFollower.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace bd {
class RigidBody;
class SceneObject;
}  // namespace bd
class VELK_CarController;
class VELK_VButton;

class OpponentDriver : public bd::Component {
public:
    // Code of the path driven when the stored route code is no route's (the route board's fallback).
    static constexpr const char* kFallbackCode = "fallback";

    // A bus stop on the path.
    struct Stop {
        // Where the stop is (its volume's centre); the bus stands level with it.
        bd::Vec3 at{0.0f};
        // The passengers waiting there; the bus calls only while they are shown (null: always).
        const bd::SceneObject* waiting = nullptr;
    };
    struct Path {
        // The route code the path was planned for (empty: any; kFallbackCode: the fallback route).
        std::string code;
        // Points on the left lane, in driving order, metres.
        std::vector<bd::Vec3> waypoints;
        // The stops along it, in driving order.
        std::vector<Stop> stops;
        // The filling stations along it (their volumes' centres), in driving order.
        std::vector<bd::Vec3> fillingStations;
        // Where the player's bus starts the route (unset: the path's own start).
        std::optional<bd::Placement> start;
    };
    enum class Doing { InBay, PullingOut, Driving, AtStop, Overtaking };

    // The bus's controller, on this object; its steering is set through steerOverride.
    VELK_CarController* controller = nullptr;
    // The pedals this driver presses (hold buttons, not on screen); the hand brake is optional.
    VELK_VButton* accelerator = nullptr;
    VELK_VButton* brake = nullptr;
    VELK_VButton* handBrake = nullptr;
    // The candidate paths; at start the one for the stored route code is chosen, else the fallback
    // route's, else the first.
    std::vector<Path> paths;
    // Speed on the open road, km/h.
    float cruiseSpeed = 55.0f;
    // Sideways acceleration allowed in curves, m/s².
    float curveGrip = 2.2f;
    // Deceleration planned for bends, m/s².
    float braking = 0.55f;
    // Deceleration planned for a stop (the service brake), m/s².
    float stopBraking = 1.2f;
    // Distance from the front to the rear axle, metres.
    float wheelbase = 7.8f;
    // Metres ahead of the start placement (or along the path) where the bus is placed at start.
    float startAhead = 0.0f;
    // Metres left of the lane's middle where the bus stands in a filling station's bay; it pulls out
    // from there once the lane behind is clear.
    float bayLeft = 5.0f;
    // Metres left of the lane's middle the bus pulls in to at a stop.
    float stopPullIn = 0.8f;
    // Seconds of game time to wait before moving off.
    float startDelay = 0.0f;
    // When set, the bus is placed on the path at start; otherwise it starts where it stands.
    bool placeAtStart = true;
    // When set, the bus leaves the road (its object is hidden) once it stands at the path's end.
    bool leavesAtEnd = false;
    // Width of a lane, metres: how far right the bus moves to pass.
    float laneWidth = 3.5f;
    // Seconds the bus stands at a stop where passengers wait.
    float dwellSeconds = 5.0f;
    // Seconds the bus stands in a filling station's bay taking fuel (0: it drives past).
    float refuelSeconds = 0.0f;
    // Most speed while passing a standing vehicle, m/s.
    float passingSpeed = 12.0f;
    // Other vehicles on the road (the player's bus, traffic); when empty at start, every other body
    // in the scene.
    std::vector<const bd::RigidBody*> traffic;

    // Scene start: picks the path and (optionally) places the bus on it.
    void start() override;
    // Physics step: pedals and steering for the next step.
    void fixedUpdate() override;

    // Metres along the chosen path of the point nearest the bus (progress so far).
    float progress() const { return follower_.progress(); }
    // Sideways distance from the bus to the path at its nearest point, metres.
    float offPath() const { return follower_.offPath(); }
    // The chosen path, or null when there is none.
    const Path* path() const { return chosen_ < paths.size() ? &paths[chosen_] : nullptr; }
    // The chosen path's follower (metres along it of any point).
    const PathFollower& follower() const { return follower_; }
    // True once the bus has stopped at the path's end, or behind a bus standing in its bay there.
    bool arrived() const { return arrived_; }
    Doing doing() const { return doing_; }
    // Metres left of the lane's middle the bus steers for (negative: toward the right lane).
    float sideways() const { return left_; }
    // Stops called at, fills of fuel taken and vehicles passed so far.
    int stopsCalled() const { return called_; }
    int refuels() const { return refuels_; }
    int passes() const { return passes_; }

private:
    // Vehicles near the bus as seen along its path.
    struct Nearby {
        const bd::RigidBody* lead = nullptr;  // nearest ahead in the left lane
        float leadGap = 1e6f;                 // bumper to bumper, metres
        float leadSpeed = 0.0f;               // along the path, m/s
        float lineGap = 1e6f;                 // nearest ahead in the line the bus steers for
        float lineSpeed = 0.0f;
        // Nearest standing vehicle ahead whose side comes close to the line (a bus standing in a
        // bay beside the stand), bumper to bumper.
        float closeBesideGap = 1e6f;
        float behindGap = 1e6f;  // nearest behind in the left lane, bumper to bumper
        float behindSpeed = 0.0f;
        const bd::RigidBody* front = nullptr;  // front of the standing or crawling queue the lead is in
        float frontGap = 1e6f;                 // bumper to bumper
        float roomBeyondFront = 1e6f;          // metres free in the lane past the queue's front
        bool besideLeft = false;               // something in the left lane beside the bus
    };
    Nearby look() const;
    // The right lane is free for a pass of `length` metres at `speed` m/s, and straight there.
    bool rightLaneClear(float length, float speed) const;
    // Metres along the path and metres left of it of `p`, searched near the bus; `heading` (optional)
    // gets the path's heading there.
    float along(bd::Vec3 p, float* left, bd::Vec3* heading = nullptr) const;
    // As along() for traffic[i] standing at `p`, searched again at each look for one within
    // kFreshWithin of the bus and every kFarLookEvery looks for one further out (in between its
    // place on the path as last found stands, unless it has jumped since: put back on the road).
    float alongOf(std::size_t i, bd::Vec3 p, float distance, float* left, bd::Vec3* heading = nullptr) const;
    // A place on the path where the bus stands: a stop, or a filling station's bay.
    struct Halt {
        float at = 0.0f;  // metres along the path
        const bd::SceneObject* waiting = nullptr;
        bool fuel = false;
    };
    void locateHalts();
    static float standPoint(const Halt& h);
    // What the bus does this step; returns where along the path it must stand next, and sets
    // `hold` while it stands.
    float decide(const Nearby& near, float forward, float speed, float dt, bool& hold);
    void decideOvertaking(const Nearby& near, float speed, float dt, bool leadStopping);
    float speedWanted(const Nearby& near, float speed, float standAt) const;
    void followOvertaking(const Nearby& near);

    std::size_t chosen_ = static_cast<std::size_t>(-1);
    PathFollower follower_;
    std::vector<Halt> halts_;  // of the chosen path, in driving order
    std::size_t nextHalt_ = 0;
    Doing doing_ = Doing::Driving;
    const bd::RigidBody* overtaken_ = nullptr;
    float left_ = 0.0f;       // metres left of the lane's middle steered for now
    float wantLeft_ = 0.0f;   // and wanted
    float waited_ = 0.0f;     // seconds since start
    float timer_ = 0.0f;      // seconds in the current stop or pass
    float standFor_ = 0.0f;   // seconds to stand at a stop or in a bay before pulling out
    float slowAhead_ = 0.0f;  // seconds stuck behind a standing or slow vehicle
    bool givingUp_ = false;   // dropping back from a pass
    float slowest_ = 1e6f;    // slowest speed of the one being passed since the pass began, m/s
    bool arrived_ = false;
    bool reported_ = false;
    float standingAtEnd_ = 0.0f;  // seconds stood at the end of its trip outside its bay
    int called_ = 0;
    int refuels_ = 0;
    int passes_ = 0;
    // Where each of `traffic` was last found along the path, and at which look.
    struct Seen {
        float s = 0.0f, left = 0.0f;
        bd::Vec3 heading{0.0f, 0.0f, 1.0f};  // the path's at s
        bd::Vec3 at{0.0f};                   // where it stood then
        int look = -1000;
    };
    mutable std::vector<Seen> seen_;
    // What look() found ahead in the left lane, the list kept for the next look.
    struct LaneAhead {
        float rel, speed;
        const bd::RigidBody* body;
    };
    mutable std::vector<LaneAhead> laneAhead_;
    mutable int looks_ = 0;
};
