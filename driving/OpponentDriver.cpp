// Opponent driver: path choice, nearest-point tracking, pure pursuit and a speed plan.
#include "driving/OpponentDriver.h"

#include <algorithm>
#include <cmath>

#include "driving/VELK_CarController.h"
#include "driving/VELK_VButton.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "progress/ProgressKeys.h"

void OpponentDriver::start() {
    chosen_ = static_cast<std::size_t>(-1);
    const std::string code = progress::get(prefs(), progress::keys::routeName);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].waypoints.size() < 2) continue;
        if (chosen_ >= paths.size()) chosen_ = i;
        if (paths[i].code == code) {
            chosen_ = i;
            break;
        }
    }
    along_.clear();
    if (!path()) return;
    const auto& w = path()->waypoints;
    along_.push_back(0.0f);
    for (std::size_t i = 1; i < w.size(); ++i) along_.push_back(along_.back() + glm::length(w[i] - w[i - 1]));
    if (placeAtStart) {
        const bd::Vec3 p = pointAt(startAhead);
        const bd::Vec3 ahead = pointAt(startAhead + 5.0f);
        transform().setPosition(p + bd::Vec3(0, 0.2f, 0));
        transform().setRotation(bd::lookRotation(bd::Vec3(ahead.x - p.x, 0.0f, ahead.z - p.z)));
    }
    locate(transform().position());
}

bd::Vec3 OpponentDriver::pointAt(float s) const {
    const auto& w = path()->waypoints;
    if (s <= 0.0f) return w.front();
    if (s >= along_.back()) return w.back();
    const std::size_t i = std::size_t(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin()) - 1;
    const float len = along_[i + 1] - along_[i];
    return len > 0.0f ? glm::mix(w[i], w[i + 1], (s - along_[i]) / len) : w[i];
}

// Curvature (turn per metre) of the path around `s`, from the change of heading over 16 m.
float OpponentDriver::curvatureAt(float s) const {
    const float step = 8.0f;
    const bd::Vec3 a = pointAt(s - step), b = pointAt(s), c = pointAt(s + step);
    const glm::vec2 d1(b.x - a.x, b.z - a.z), d2(c.x - b.x, c.z - b.z);
    const float l1 = glm::length(d1), l2 = glm::length(d2);
    if (l1 < 0.5f || l2 < 0.5f) return 0.0f;
    const float turn = std::acos(std::clamp(glm::dot(d1, d2) / (l1 * l2), -1.0f, 1.0f));
    return turn / (0.5f * (l1 + l2));
}

// The highest speed from which the bus can still slow down in time for every curve ahead and
// for the stop at the end of the path, with the deceleration its pedals give.
float OpponentDriver::plannedSpeed(float speed) const {
    float wanted = cruiseSpeed / 3.6f;
    const float end = along_.back() - 3.0f;
    const float span = speed * speed / (2.0f * braking) + 40.0f;
    for (float ahead = 0.0f; ahead <= span; ahead += 8.0f) {
        const float s = progress_ + ahead;
        if (s >= end) {
            wanted = std::min(wanted, std::sqrt(2.0f * braking * std::max(0.0f, end - progress_)));
            break;
        }
        const float k = curvatureAt(s);
        if (k > 1e-4f) wanted = std::min(wanted, std::sqrt(curveGrip / k + 2.0f * braking * ahead));
    }
    return wanted;
}

// Finds the nearest point of the path near the last one (the path may cross itself elsewhere).
void OpponentDriver::locate(bd::Vec3 position) {
    const auto& w = path()->waypoints;
    float best = 1e30f;
    const std::size_t last = w.size() - 1;
    const std::size_t from = segment_ > 3 ? segment_ - 3 : 0, to = std::min(last, segment_ + 30);
    for (std::size_t i = from; i < to; ++i) {
        const glm::vec2 a(w[i].x, w[i].z), b(w[i + 1].x, w[i + 1].z), p(position.x, position.z);
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(p - (a + ab * t));
        if (d < best) {
            best = d;
            segment_ = i;
            progress_ = along_[i] + t * std::sqrt(len2);
        }
    }
    offPath_ = best;
}

void OpponentDriver::fixedUpdate() {
    if (!controller || !path()) return;
    const bd::Vec3 position = transform().position();
    locate(position);
    const bd::RigidBody* body = controller->_rgbd;
    const float speed = body ? glm::length(body->velocity()) : 0.0f;  // m/s
    const float remaining = along_.back() - progress_;

    // Pure pursuit: steer onto the arc through a point a speed-dependent distance ahead.
    const float lookahead = std::clamp(7.0f + 0.6f * speed, 9.0f, 24.0f);
    const bd::Vec3 target = pointAt(progress_ + lookahead);
    const bd::Vec3 toTarget = target - position;
    const bd::Vec3 fwd = transform().forward();
    const bd::Vec3 right = transform().right();
    const float x = glm::dot(toTarget, right), z = glm::dot(toTarget, fwd);
    const float dist2 = std::max(1.0f, x * x + z * z);
    const float curvature = 2.0f * x / dist2;
    const float steerDegrees = glm::degrees(std::atan(wheelbase * curvature));
    const float maxSteer = controller->maxSteerAngle > 0.0f ? controller->maxSteerAngle : 30.0f;
    controller->steerOverride = std::clamp(steerDegrees / maxSteer, -1.0f, 1.0f);

    // Speed plan: cruise, slower for the curves ahead, down to a stop at the end of the path.
    float wanted = plannedSpeed(speed);
    if (z < 0.0f) wanted = std::min(wanted, 3.0f);  // facing away from the path: creep round

    waited_ += time().fixedDeltaTime();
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
