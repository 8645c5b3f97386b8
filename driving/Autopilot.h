// The autopilot of the player's bus: drives a route end to end the way a player does, and only
// through the controls a player uses. The accelerator, brake and hand-brake pedals are pressed and
// released, the steering wheel is held at an angle, and the door, indicators, head lamps and the
// refuel panel are pressed through AutopilotControls; the body and the wheels are never touched.
// It keeps the left lane, slows for bends and for a vehicle ahead, pulls into each bus stop, stands,
// opens the door until the passengers are aboard, closes it, indicates and pulls out, buys fuel when
// the tank would not last, lights the head lamps by night and stops in the terminal's bay. A touch
// on a pedal or the wheel by the player takes over; handBack() gives the bus back.
#pragma once

#include <cstdint>
#include <vector>

#include "driving/PathFollower.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class RigidBody;
class SceneObject;
}  // namespace bd
class AutopilotControls;
class VELK_CarController;
class VELK_VButton;
class steeringwhl;

class Autopilot : public bd::Component {
public:
    enum class HaltKind : std::int32_t { BusStop, GasStation, Terminal };
    // A place on the route where the bus may stand, in driving order.
    struct Halt {
        HaltKind kind = HaltKind::BusStop;
        // Metres along the path where the bus's centre stands.
        float at = 0.0f;
        // The stop's number for AutopilotControls::stopServed.
        int id = -1;
    };
    enum class State : std::int32_t { Driving, Boarding, Refuelling, PullingOut, Arrived };

    // The player bus's controller, pedals and wheel.
    VELK_CarController* controller = nullptr;
    VELK_VButton* accelerator = nullptr;
    VELK_VButton* brake = nullptr;
    VELK_VButton* handbrake = nullptr;
    steeringwhl* wheel = nullptr;
    // Door, indicators, lamps, fuel and panels.
    AutopilotControls* controls = nullptr;
    // The route's path on the left lane, ending in the terminal's bay, and its halts.
    std::vector<bd::Vec3> path;
    std::vector<Halt> halts;
    // Other vehicles on the road, kept at a following distance.
    std::vector<const bd::RigidBody*> traffic;
    // The on-screen controls whose touch by the player takes over (pedals, wheel).
    std::vector<bd::SceneObject*> playerControls;

    // Speed on the open road, km/h.
    float cruiseSpeed = 55.0f;
    // Sideways acceleration allowed in bends, m/s².
    float curveGrip = 2.2f;
    // Deceleration planned for bends (brake pedal), m/s².
    float curveBraking = 0.55f;
    // Deceleration planned for a stop (brake pedal and hand brake), m/s².
    float stopBraking = 1.4f;
    // Metres from the front to the rear axle.
    float wheelbase = 7.8f;
    // How far the bus pulls left of the lane's middle at a bus stop, metres.
    float pullIn = 1.0f;
    // Least time the door stays open at a stop, seconds.
    float boardingSeconds = 2.0f;
    // Longest wait for passengers before driving on, seconds.
    float boardingLimit = 12.0f;
    // Seconds with the right indicator on before pulling out.
    float pullOutSeconds = 1.0f;
    // Fuel units kept in hand beyond the estimate of what the rest of the trip burns.
    float fuelReserve = 3.0f;
    // Seconds of game time to wait before moving off.
    float startDelay = 1.0f;

    // Scene start: the path, the lamps.
    void start() override;
    // Per frame: a touch on a pedal or the wheel takes over (a press caught by the controls' own
    // pointer handlers, so even a tap within one frame counts).
    void update() override;
    // Physics step: pedals, wheel and the halts.
    void fixedUpdate() override;

    // The player takes the bus: every pedal the autopilot holds is let go, the wheel springs back.
    void takeOver();
    // The autopilot takes the bus again from where it stands.
    void handBack();
    // True while the autopilot drives.
    bool driving() const { return driving_; }
    State state() const { return state_; }
    // True once the bus stands in the terminal's bay.
    bool arrived() const { return state_ == State::Arrived; }
    // Halts passed so far, and of them the stops served and missed, and the fuel bought.
    std::size_t nextHalt() const { return next_; }
    int stopsServed() const { return served_; }
    int stopsMissed() const { return missed_; }
    int fuelStops() const { return fuelStops_; }
    const PathFollower& follower() const { return follower_; }

private:
    float standAt() const;
    bool wantsFuel(float from) const;
    float sidewaysAt(float s) const;
    void steer(float input);
    void pedals(bool accelerate, bool brakePedal, bool handBrake);
    void driveOn();
    bool playerTouches() const;
    void listenToPlayerControls();

    PathFollower follower_;
    State state_ = State::Driving;
    std::size_t next_ = 0;
    float timer_ = 0.0f;
    float clock_ = 0.0f;
    float indicatorOffAt_ = -1.0f;
    int indicated_ = 0;
    int served_ = 0;
    int missed_ = 0;
    int fuelStops_ = 0;
    int decidedGas_ = -1;  // halt whose fuel decision was taken
    bool stopForGas_ = false;
    bool driving_ = true;
    bool listening_ = false;
};
