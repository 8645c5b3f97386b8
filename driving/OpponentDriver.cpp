// Opponent driver: path choice, then the shared path follower's pursuit and speed plan.
#include "driving/OpponentDriver.h"

#include <algorithm>
#include <cmath>

#include "driving/VELK_CarController.h"
#include "driving/VELK_VButton.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "progress/ProgressKeys.h"

void OpponentDriver::start() {
    chosen_ = static_cast<std::size_t>(-1);
    const std::string code = progress::get(prefs(), progress::keys::routeName);
    // The path of the stored code; for a code no route has, the path of the route the board falls
    // back to; else the first.
    std::size_t fallback = paths.size();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].waypoints.size() < 2) continue;
        if (chosen_ >= paths.size()) chosen_ = i;
        if (paths[i].code == kFallbackCode && fallback == paths.size()) fallback = i;
        if (paths[i].code == code) {
            chosen_ = i;
            fallback = paths.size();
            break;
        }
    }
    if (fallback < paths.size()) chosen_ = fallback;
    follower_.setPath(path() ? path()->waypoints : std::vector<bd::Vec3>{});
    if (traffic.empty())
        for (const bd::RigidBody* b : scene().findAll<bd::RigidBody>())
            if (&b->object() != &object()) traffic.push_back(b);
    if (!path()) return;
    if (placeAtStart) {
        const bd::Vec3 p = follower_.pointAt(startAhead);
        const bd::Vec3 ahead = follower_.pointAt(startAhead + 5.0f);
        transform().setPosition(p + bd::Vec3(0, 0.2f, 0));
        transform().setRotation(bd::lookRotation(bd::Vec3(ahead.x - p.x, 0.0f, ahead.z - p.z)));
    }
    follower_.locate(transform().position());
}

void OpponentDriver::fixedUpdate() {
    if (!controller || !path()) return;
    follower_.locate(transform().position());
    const bd::RigidBody* body = controller->_rgbd;
    const float speed = body ? glm::length(body->velocity()) : 0.0f;  // m/s
    const float remaining = follower_.length() - follower_.progress();

    float ahead = 0.0f;
    const bd::Vec3 target = follower_.pointAt(follower_.progress() + PathFollower::lookahead(speed));
    controller->steerOverride = PathFollower::pursue(transform(), target, wheelbase, controller->maxSteerAngle, &ahead);

    // Speed plan: cruise, slower for the curves ahead, down to a stop at the end of the path.
    const PathFollower::SpeedLimits limits{.cruise = cruiseSpeed / 3.6f, .curveGrip = curveGrip,
                                           .curveBraking = braking, .stopBraking = braking};
    float wanted = follower_.plannedSpeed(speed, limits, follower_.length() - 3.0f);
    wanted = std::min(wanted, follower_.followingLimit(transform(), traffic, 1.4f));
    if (ahead < 0.0f) wanted = std::min(wanted, 3.0f);  // facing away from the path: creep round

    waited_ += time().fixedDeltaTime();
    const bd::Vec3 fwd = transform().forward();
    const float forward = body ? glm::dot(body->velocity(), fwd) : 0.0f;
    // The brake pedal pulls backwards, so it is pressed only while rolling forwards; rolling
    // backwards is stopped with the accelerator.
    bool accelerate = (forward < wanted - 0.3f || forward < -0.3f) && waited_ >= startDelay;
    bool braking = forward > wanted + 0.5f && forward > 0.6f;
    if (remaining < 5.0f && std::abs(forward) < 0.6f) arrived_ = true;
    if (arrived_) accelerate = braking = false;
    if (accelerator) accelerator->value = accelerate;
    if (brake) brake->value = braking;
}
