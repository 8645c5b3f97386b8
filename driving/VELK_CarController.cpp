// Bus vehicle controller.
#include "driving/VELK_CarController.h"

#include <algorithm>

#include "driving/VELK_VButton.h"
#include "driving/steeringwhl.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/SteeringRates.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"
#include "progress/conbushValues.h"
#include "progress/lightcontrolhValues.h"
#include "progress/managergolValues.h"

namespace {
// Turns button states and a steering value into torques and steer angles on the wheel colliders.
// Each physics step picks one motor value and one steer value and passes them to Move, which
// writes the wheels, then adds downforce and caps the speed. The frame update only reads the
// results, for the speed text, the published speed and the wheel meshes. Steering mode,
// side-button input and the reset point are class-wide, so all controllers share them, while
// steerOverride belongs to one bus.
bool isFront(VELK_CarController::WheelType t) {
    return t == VELK_CarController::WheelType::FrontLeft || t == VELK_CarController::WheelType::FrontRight;
}
}  // namespace

float VELK_CarController::unitFactor() const {
    return speedUnit == SpeedUnit::Imperial ? kMetresPerSecondToMph : kMetresPerSecondToKph;
}

float VELK_CarController::CurrentSpeed() const {
    if (!_rgbd) return 0.0f;
    return glm::length(_rgbd->velocity()) * unitFactor();
}

void VELK_CarController::start() {
    _rgbd = object().getComponent<bd::RigidBody>();
    if (centerOfMass && _rgbd) _rgbd->setCenterOfMass(centerOfMass->localPosition());
    for (const Wheel& w : wheels) VisualizeWheel(w);
    progress::set(prefs(), progress::keys::routsml, 0);
    routVal = progress::get(prefs(), progress::keys::routsml);
    // Overwrites the class-wide reset point; with no first entry, the one set by an earlier scene
    // stays in force.
    if (!locatSml.empty() && locatSml.front()) transformRod = locatSml.front()->transform().placement();
}

void VELK_CarController::update() {
    const float speed = CurrentSpeed();
    if (speedText) {
        // Cuts off the fraction, so 59.9 shows as 59. The speed is a length and never negative, so
        // the initial shownSpeed_ of -1 forces a first write.
        const auto whole = static_cast<long long>(speed);
        const std::string& unit = speedUnit == SpeedUnit::Imperial ? imp : met;
        if (whole != shownSpeed_ || unit != shownUnit_ || speedText->text != shown_) {
            shown_ = std::to_string(whole) + unit;
            shownSpeed_ = whole;
            shownUnit_ = unit;
            speedText->text = shown_;
        }
    }
    if (publishesSpeed) conbushValues::sped = speed;
    // The shown wheels take the colliders' poses once a frame, after the frame's physics steps;
    // with nobody watching they are never looked at (the colliders' own poses are the physics').
    if (engine().config().nobodyWatches) return;
    for (const Wheel& w : wheels) {
        if (!w.collider) break;  // the rest of the list is not touched
        if (w.mesh) VisualizeWheel(w);
    }
}

float VELK_CarController::steerShare(float speed) const {
    if (speed <= fullLockSpeed) return 1.0f;
    // With the defaults, 20 m/s gives 100 / 400 = 0.25, or 7.5 of 30 degrees; from about 22.4 m/s
    // the floor of 0.2 holds.
    const float share = (fullLockSpeed * fullLockSpeed) / (speed * speed);
    // std::clamp needs its low bound no higher than its high one, so a minSteerShare above 1 is
    // cut to 1 first.
    return std::clamp(share, std::min(minSteerShare, 1.0f), 1.0f);
}

float VELK_CarController::steerRate(float speed) const {
    // A zero or negative half speed would break the division below, so 1 stands in. With the
    // defaults, 25 m/s gives 0.85 / 2 = 0.425 full locks per second.
    const float half = steerRateHalfSpeed > 0.0f ? steerRateHalfSpeed : 1.0f;
    return steerTurnRate / (1.0f + std::max(speed, 0.0f) / half);
}

void VELK_CarController::fixedUpdate() {
    const float speed = _rgbd ? glm::length(_rgbd->velocity()) : 0.0f;
    float steer = 0.0f;
    if (steerOverride) {
        // Skips steerShare, so the demand reaches the wheels unreduced by speed; Move still clamps
        // it to -1..1.
        steer = *steerOverride;
    } else {
        // The player's wheel or buttons: gentler at speed, so a full turn never flicks the bus.
        steer = std::clamp(steerRoun == 1 ? steeringwhl::steerVal : turnAngle, -1.0f, 1.0f) * steerShare(speed);
    }
    // The rates are one service for the scene, so a bus that isn't the player's must not write its
    // own speed-based values there.
    if (publishesSpeed) {
        auto& rates = scene().service<bd::SteeringRates>();
        rates.turnPerSecond = steerRate(speed);
        rates.returnPerSecond = steerReturnRate;
    }
    float motor = 0.0f;
    if (accelerateButton) motor = accelerateButton->value ? 1.0f : 0.0f;
    if (brakeButton && brakeButton->value) motor = -1.0f;  // the brake pedal wins
    bool handBrake = false;
    if (handBrakeButton) {
        if (handBrakeButton->value) {
            motor = 0.0f;
            handBrake = true;
            lightcontrolhValues::isSlowing = 1;
        } else {
            lightcontrolhValues::isSlowing = 0;
        }
    }
    Move(motor, steer, handBrake);
}

void VELK_CarController::Move(float motorInput, float steerInput, bool handBrake) {
    HandBrake = handBrake;
    motorInput = std::clamp(motorInput, -1.0f, 1.0f);
    // Zero input changes neither flag, so a coasting bus keeps its last direction; the torque
    // below is still zero because it is multiplied by motorInput.
    if (motorInput > 0.0f) {
        Accelerating = true;
        Deccelerating = false;
    } else if (motorInput < 0.0f) {
        Accelerating = false;
        Deccelerating = true;
    }
    const float steerAngle = std::clamp(steerInput, -1.0f, 1.0f) * maxSteerAngle;
    // Below this forward speed the brake pedal reverses instead of braking, m/s.
    constexpr float kReverseBelow = 0.5f;
    // Uses speed along the bus's nose, not its length: when already rolling backwards the dot
    // product is negative, so the pedal goes on giving reverse torque instead of braking.
    const bool serviceBraking = serviceBrakeTorque > 0.0f && motorInput < 0.0f && _rgbd &&
                                glm::dot(_rgbd->velocity(), transform().forward()) > kReverseBelow;
    for (const Wheel& w : wheels) {
        if (!w.collider) break;  // the rest of the list is not touched this step
        if (isFront(w.wheelType)) w.collider->steerAngle = steerAngle;
        if (handBrake) {
            // With the default of 500 this is 10000 N·m on each rear wheel.
            if (!isFront(w.wheelType)) w.collider->brakeTorque = maxBrakeTorque * 20.0f;
            w.collider->motorTorque = 0.0f;
        } else if (serviceBraking) {
            w.collider->brakeTorque = serviceBrakeTorque;
            w.collider->motorTorque = 0.0f;
        } else {
            // Releases the torque an earlier braking step left on the collider, which would
            // otherwise hold against the motor. Full input then gives each wheel 2000 * 0.25 = 500
            // N·m forwards or 700 * 0.25 = 175 backwards.
            w.collider->brakeTorque = 0.0f;
            // Every wheel is driven, each with a quarter of the total.
            if (Accelerating)
                w.collider->motorTorque = motorInput * maxTorque * 0.25f;
            else if (Deccelerating)
                w.collider->motorTorque = motorInput * maxReverse * 0.25f;
        }
    }
    StickToTheGround();
    ManageSpeed();
}

void VELK_CarController::StickToTheGround() {
    if (wheels.empty() || !wheels.front().collider) return;
    bd::RigidBody* body = wheels.front().collider->attachedRigidbody();
    if (!body) return;
    // Pushes along the body's own down axis, not the world's, so the force tilts with the bus. At
    // 20 m/s the default gives 2000 N.
    body->addForce(-body->transform().up() * downForce * glm::length(body->velocity()));
}

void VELK_CarController::ManageSpeed() {
    if (!_rgbd) return;
    const bd::Vec3 v = _rgbd->velocity();
    const float speed = glm::length(v);
    const float factor = unitFactor();
    // Exactly at the cap is left alone.
    if (speed * factor > topSpeed) _rgbd->setVelocity(v / speed * (topSpeed / factor));
}

void VELK_CarController::VisualizeWheel(const Wheel& wheel) {
    if (!wheel.mesh || !wheel.collider) return;
    const bd::Placement pose = wheel.collider->worldPose();
    wheel.mesh->transform().setPosition(pose.position);
    wheel.mesh->transform().setRotation(pose.rotation);
}

void VELK_CarController::resetLoc() {
    if (resetPan) resetPan->setActive(false);
    changRen();
    managergolValues::showClk = 1;
}

void VELK_CarController::changRen() {
    // The reset point is empty until some controller's start has set one; the bus then stays where
    // it is.
    if (!transformRod) return;
    transform().setPosition(transformRod->position);
    transform().setRotation(transformRod->rotation);
    // The bus stands at the reset point: it must not slide on with the speed it had elsewhere.
    if (_rgbd) {
        _rgbd->setVelocity(bd::Vec3(0.0f));
        _rgbd->setAngularVelocity(bd::Vec3(0.0f));
    }
}
