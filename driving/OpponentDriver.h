// A bus driven by code along a waypoint path on the same vehicle physics as the player's: it presses
// its own pedal buttons and steers by pure pursuit (the shared path follower) through its
// controller's per-bus steering input, keeping to the path's left lane, slowing for curves and
// for a vehicle ahead, and stopping at the path's end.
#pragma once

#include <string>
#include <vector>

#include "driving/PathFollower.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class RigidBody;
}
class VELK_CarController;
class VELK_VButton;

class OpponentDriver : public bd::Component {
public:
    // Code of the path driven when the stored route code is no route's (the route board's fallback).
    static constexpr const char* kFallbackCode = "fallback";

    struct Path {
        // The route code the path was planned for (empty: any; kFallbackCode: the fallback route).
        std::string code;
        // Points on the left lane, in driving order, metres.
        std::vector<bd::Vec3> waypoints;
    };

    // The bus's controller, on this object; its steering is set through steerOverride.
    VELK_CarController* controller = nullptr;
    // The pedals this driver presses (hold buttons, not on screen).
    VELK_VButton* accelerator = nullptr;
    VELK_VButton* brake = nullptr;
    // The candidate paths; at start the one for the stored route code is chosen, else the fallback
    // route's, else the first.
    std::vector<Path> paths;
    // Speed on the open road, km/h.
    float cruiseSpeed = 55.0f;
    // Sideways acceleration allowed in curves, m/s².
    float curveGrip = 2.2f;
    // Deceleration the brake pedal gives, m/s² (it is a reverse torque, so gentle).
    float braking = 0.55f;
    // Distance from the front to the rear axle, metres.
    float wheelbase = 7.8f;
    // Metres along the path where the bus is placed at start (0 keeps it where the scene put it).
    float startAhead = 0.0f;
    // Seconds of game time to wait before moving off.
    float startDelay = 0.0f;
    // When set, the bus is placed on the path at start; otherwise it starts where it stands.
    bool placeAtStart = true;
    // Other vehicles kept at a following distance; at start every other body of the scene when empty.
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
    // True once the bus has stopped at the path's end.
    bool arrived() const { return arrived_; }

private:
    std::size_t chosen_ = static_cast<std::size_t>(-1);
    PathFollower follower_;
    float waited_ = 0.0f;
    bool arrived_ = false;
};
