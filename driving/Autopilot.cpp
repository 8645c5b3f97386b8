// Autopilot: halts in order, the speed plan toward the next place to stand, pedals and wheel.
#include "driving/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "driving/AutopilotControls.h"
#include "driving/VELK_CarController.h"
#include "driving/VELK_VButton.h"
#include "driving/steeringwhl.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"

namespace {
// Average speed over a trip, stops included, for the fuel estimate, m/s.
constexpr float kTripSpeed = 9.0f;
// Seconds one bus stop costs, for the fuel estimate.
constexpr float kStopSeconds = 25.0f;
// Length of the bus, metres (the gap to a vehicle ahead is counted bumper to bumper).
constexpr float kBusLength = 12.0f;
// A standing bus: below this speed the stop counts it as still (1 km/h), m/s, with a margin.
constexpr float kStandingSpeed = 0.15f;
}  // namespace

void Autopilot::start() {
    follower_.setPath(path);
    follower_.locate(transform().position());
    if (controls && controls->night() && !controls->headLampsOn()) controls->setHeadLamps(true);
}

bool Autopilot::playerTouches() const {
    auto* events = scene().findService<bd::EventSystem>();
    if (!events) return false;
    for (const bd::SceneObject* o : playerControls)
        if (o && events->isHeld(*o)) return true;
    return false;
}

// Hooked after the first frame's start routines, since a pedal gives its control a fresh handler
// list when it starts.
void Autopilot::listenToPlayerControls() {
    listening_ = true;
    for (bd::SceneObject* o : playerControls) {
        if (!o) continue;
        auto* trigger = o->getComponent<bd::EventTrigger>();
        if (!trigger) trigger = &o->addComponent<bd::EventTrigger>();
        trigger->add(bd::EventTrigger::EventType::PointerDown, [this](bd::PointerEventData&) { takeOver(); });
    }
}

void Autopilot::update() {
    if (!listening_) listenToPlayerControls();
    if (driving_ && playerTouches()) takeOver();
}

void Autopilot::takeOver() {
    if (!driving_) return;
    driving_ = false;
    auto* events = scene().findService<bd::EventSystem>();
    for (VELK_VButton* b : {accelerator, brake, handbrake})
        if (b && !(events && events->isHeld(b->object()))) b->OnButtonUp();
    if (wheel && !(events && events->isHeld(wheel->object()))) wheel->wheelBeingHeld = false;
    log().line("autopilot: the player drives");
}

void Autopilot::handBack() {
    if (driving_) return;
    driving_ = true;
    // Found again from scratch: the player may have driven anywhere along the route. Halts
    // behind the bus count as passed.
    follower_.setPath(path);
    follower_.locateAnywhere(transform().position());
    const float here = follower_.progress();
    while (next_ < halts.size() && halts[next_].at < here - 10.0f) ++next_;
    state_ = State::Driving;
    timer_ = 0.0f;
    // Never off with the door open.
    if (controls && controls->doorOpen()) controls->setDoor(false);
    log().line("autopilot: driving");
}

// Metres along the path where the bus must stand next, or -1 when nowhere ahead.
float Autopilot::standAt() const {
    for (std::size_t i = next_; i < halts.size(); ++i) {
        const Halt& h = halts[i];
        if (h.kind == HaltKind::GasStation && !(int(i) == decidedGas_ && stopForGas_)) continue;
        return h.at;
    }
    return -1.0f;
}

// Whether the tank would run low before the terminal, seen from `from` metres along the path.
bool Autopilot::wantsFuel(float from) const {
    if (!controls) return false;
    int stops = 0;
    for (std::size_t i = next_; i < halts.size(); ++i) stops += halts[i].kind == HaltKind::BusStop;
    const float seconds = std::max(0.0f, follower_.length() - from) / kTripSpeed + float(stops) * kStopSeconds;
    return controls->fuel() < seconds / 60.0f + fuelReserve;
}

// How far left of the lane's middle the bus drives at `s`: pulled in around the next stop.
float Autopilot::sidewaysAt(float s) const {
    for (std::size_t i = next_; i < halts.size(); ++i) {
        const Halt& h = halts[i];
        if (h.kind != HaltKind::BusStop) continue;
        const float d = s - h.at;
        if (d < -70.0f) break;
        if (d > 25.0f) continue;
        // Full pull-in from 20 m before the stop; eased in over the 50 m before that and out after.
        const float in = std::clamp((d + 70.0f) / 50.0f, 0.0f, 1.0f);
        const float out = std::clamp(1.0f - (d - 5.0f) / 20.0f, 0.0f, 1.0f);
        const float t = std::min(in, out);
        return pullIn * t * t * (3.0f - 2.0f * t);
    }
    return 0.0f;
}

void Autopilot::steer(float input) {
    if (!wheel) return;
    if (VELK_CarController::steerRoun != 1 && controls) controls->showWheel();
    // Held at an angle like a hand on the wheel; the wheel publishes the value it stands at.
    wheel->wheelBeingHeld = true;
    wheel->wheelAngle = std::clamp(input, -1.0f, 1.0f) * wheel->maximumSteeringAngle;
    steeringwhl::steerVal = wheel->wheelAngle / wheel->maximumSteeringAngle;
}

void Autopilot::pedals(bool accelerate, bool brakePedal, bool handBrake) {
    auto set = [](VELK_VButton* b, bool down) {
        if (!b || b->value == down) return;
        if (down)
            b->OnButtonDown();
        else
            b->OnButtonUp();
    };
    set(accelerator, accelerate);
    set(brake, brakePedal);
    set(handbrake, handBrake);
}

void Autopilot::driveOn() {
    ++next_;
    timer_ = 0.0f;
    state_ = State::PullingOut;
    if (controls) controls->indicate(1);
    indicated_ = 1;
}

void Autopilot::fixedUpdate() {
    if (!driving_ || !controller || !follower_.hasPath()) return;
    if (playerTouches()) {
        takeOver();
        return;
    }
    const float dt = time().fixedDeltaTime();
    clock_ += dt;
    timer_ += dt;
    follower_.locate(transform().position());
    const bd::RigidBody* body = controller->_rgbd;
    const bd::Vec3 velocity = body ? body->velocity() : bd::Vec3(0.0f);
    const float speed = glm::length(velocity);
    const float forward = glm::dot(velocity, transform().forward());
    const float here = follower_.progress();

    if (controls) {
        if (controls->night() && !controls->headLampsOn()) controls->setHeadLamps(true);
        // A refuel panel that opens on the way through a station is closed, unless fuel is wanted there.
        const bool fuelHere = stopForGas_ && next_ < halts.size() && int(next_) == decidedGas_;
        if (controls->refuelPanelShown() && state_ != State::Refuelling && !fuelHere) controls->closeRefuelPanel();
        if (indicatorOffAt_ >= 0.0f && clock_ >= indicatorOffAt_) {
            controls->indicate(0);
            indicated_ = 0;
            indicatorOffAt_ = -1.0f;
        }
    }

    // Steering: pursue a point ahead on the lane, moved left where the bus pulls into a stop.
    const float look = PathFollower::lookahead(speed);
    const float aim = here + look;
    float ahead = 0.0f;
    const bd::Vec3 target = follower_.pointAt(aim) + follower_.leftAt(aim) * sidewaysAt(aim);
    const float steering = PathFollower::pursue(transform(), target, wheelbase, controller->maxSteerAngle, &ahead);

    switch (state_) {
        case State::Boarding: {
            pedals(false, false, true);
            const Halt& h = halts[next_];
            const bool aboard = controls && controls->stopServed(h.id);
            if ((aboard && timer_ >= boardingSeconds) || timer_ >= boardingLimit) {
                if (aboard)
                    ++served_;
                else {
                    ++missed_;
                    log().line("autopilot: nobody boarded at stop " + std::to_string(h.id));
                }
                if (controls) controls->setDoor(false);
                driveOn();
            }
            return;
        }
        case State::Refuelling: {
            pedals(false, false, true);
            if (timer_ < 0.5f) return;
            if (controls && controls->refuelPanelShown()) {
                if (controls->buyFuel()) ++fuelStops_;
                controls->closeRefuelPanel();
            } else if (timer_ < 3.0f) {
                return;  // the panel opens as the bus stands in the station
            } else {
                log().line("autopilot: no refuel panel at the filling station");
            }
            driveOn();
            return;
        }
        case State::PullingOut:
            pedals(false, false, true);
            if (timer_ >= pullOutSeconds) {
                state_ = State::Driving;
                indicatorOffAt_ = clock_ + 4.0f;
            }
            return;
        case State::Arrived: pedals(false, false, true); return;
        case State::Driving: break;
    }

    // Halts left behind (a station not needed, a stop overshot) are passed.
    while (next_ < halts.size()) {
        const Halt& h = halts[next_];
        if (h.kind == HaltKind::GasStation) {
            if (decidedGas_ != int(next_) && h.at - here < 250.0f) {
                decidedGas_ = int(next_);
                stopForGas_ = wantsFuel(here);
            }
            if (decidedGas_ == int(next_) && !stopForGas_ && here > h.at) {
                ++next_;
                continue;
            }
        }
        if (here > h.at + 9.0f) {
            if (h.kind == HaltKind::BusStop) {
                ++missed_;
                log().line("autopilot: drove past stop " + std::to_string(h.id));
            }
            ++next_;
            continue;
        }
        break;
    }

    const float stand = standAt();
    const PathFollower::SpeedLimits limits{
        .cruise = cruiseSpeed / 3.6f, .curveGrip = curveGrip, .curveBraking = curveBraking, .stopBraking = stopBraking};
    float wanted = follower_.plannedSpeed(speed, limits, stand);
    wanted = std::min(wanted, follower_.followingLimit(transform(), traffic, stopBraking, kBusLength));
    if (ahead < 0.0f) wanted = std::min(wanted, 3.0f);  // facing away from the path: creep round
    if (clock_ < startDelay) wanted = 0.0f;
    // The wheel turns the road wheels less the faster the bus goes (as for a player), so the
    // angle wanted at the road wheels is held on the wheel scaled up by that share.
    steer(steering / controller->steerShare(speed));

    // Indicate left while pulling in to the next place to stand.
    if (stand >= 0.0f && stand - here < 90.0f && indicated_ != -1 && controls) {
        controls->indicate(-1);
        indicated_ = -1;
        indicatorOffAt_ = -1.0f;
    }

    // At the place to stand: hold the hand brake until the bus is still, then the halt's business.
    const bool atStand = stand >= 0.0f && here >= stand - 2.0f;
    if (atStand) {
        pedals(false, false, true);
        if (speed > kStandingSpeed) return;
        timer_ = 0.0f;
        const Halt& h = halts[next_];
        if (h.kind == HaltKind::Terminal) {
            state_ = State::Arrived;
            if (controls) controls->indicate(0);
            indicated_ = 0;
            log().line("autopilot: standing in the terminal's bay");
        } else if (h.kind == HaltKind::BusStop) {
            state_ = State::Boarding;
            if (controls) controls->setDoor(true);
        } else {
            state_ = State::Refuelling;
        }
        return;
    }

    // Pedals: the accelerator below the plan; above it the brake pedal (a reverse torque, so only
    // while rolling forwards), and the hand brake when well above it on a straight or near the stand.
    const float excess = forward - wanted;
    const bool accelerate = forward < wanted - 0.3f || forward < -0.3f;
    const bool straight = std::abs(steering) < 0.35f;
    const bool handBrake = forward > 0.5f && ((excess > 1.2f && straight) || excess > 3.5f);
    const bool brakePedal = !handBrake && excess > 0.4f && forward > 0.6f;
    pedals(accelerate && !handBrake, brakePedal, handBrake);
}
