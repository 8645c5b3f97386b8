// The player bus's vehicle controller: pedals and steering into wheel torques and steer angles at
// every physics step, speed-dependent downforce, a speed cap, the speed on screen and the shown
// wheels once a frame, and the reset point the bus can be sent back to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace bd {
class RigidBody;
class SceneObject;
class Text;
class WheelCollider;
}  // namespace bd
class VELK_VButton;

class VELK_CarController : public bd::Component {
public:
    enum class WheelType : std::int32_t { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };
    enum class SpeedUnit : std::int32_t { Imperial = 0, Metric = 1 };

    struct Wheel {
        // The wheel collider that carries the wheel's physics.
        bd::WheelCollider* collider = nullptr;
        // The object that shows the wheel; moved to the collider's pose.
        bd::SceneObject* mesh = nullptr;
        WheelType wheelType = WheelType::FrontLeft;
    };

    static constexpr float kMetresPerSecondToMph = 2.2369363f;
    static constexpr float kMetresPerSecondToKph = 3.6f;

    std::vector<Wheel> wheels = std::vector<Wheel>(4);
    // Total forward motor torque at full accelerator, N·m.
    float maxTorque = 2000.0f;
    // Hand-brake base value; each rear wheel gets 20 times this, N·m.
    float maxBrakeTorque = 500.0f;
    // Front wheels' steer angle at full steering input, degrees.
    float maxSteerAngle = 30.0f;
    // Total motor torque at full negative input (brake pedal), N·m.
    float maxReverse = 700.0f;
    // Number of gears; nothing reads it.
    static inline std::int32_t NoOfGears = 5;
    // Downforce per unit of speed, N per m/s.
    float downForce = 100.0f;
    SpeedUnit speedUnit = SpeedUnit::Imperial;
    // Speed cap, in speedUnit.
    float topSpeed = 140.0f;
    // Optional: its local position becomes the body's centre of mass.
    bd::Transform* centerOfMass = nullptr;
    // Optional: shows the speed.
    bd::Text* speedText = nullptr;
    float speedval = 0.0f;
    // Steering mode: 1 the on-screen wheel, any other value the side buttons.
    static inline std::int32_t steerRoun = 0;
    // Side-button steering input, right positive, nominally -1..1.
    static inline float turnAngle = 0.0f;
    bd::SceneObject* resetRod = nullptr;
    // The reset panel; hidden when the reset is carried out.
    bd::SceneObject* resetPan = nullptr;
    // The first entry's placement is the reset point at scene start.
    std::vector<bd::SceneObject*> locatSml;
    // Copy of the stored "routsml" taken at start.
    std::int32_t routVal = 0;
    // The reset point. Held as a placement value rather than a reference to an object, because it
    // outlives the scene whose object set it.
    static inline std::optional<bd::Placement> transformRod;
    VELK_VButton* accelerateButton = nullptr;
    // Brake pedal; also drives the bus backwards.
    VELK_VButton* brakeButton = nullptr;
    VELK_VButton* handBrakeButton = nullptr;
    // The last non-zero motor input was positive.
    bool Accelerating = false;
    // The last non-zero motor input was negative.
    bool Deccelerating = false;
    // The hand brake was applied in the last physics step.
    bool HandBrake = false;
    // The bus's rigid body, found at start on the same object.
    bd::RigidBody* _rgbd = nullptr;
    std::string imp = " MPH";
    std::string met = " KPH";
    // Steering input of this bus alone, right positive, -1..1. When set it is used instead of the
    // class-wide steering values, which belong to the player's wheel and side buttons.
    std::optional<float> steerOverride;
    // This bus's speed is the player's (published to conbush::sped every frame); off for other buses.
    bool publishesSpeed = true;

    // Steering feel of the player's controls (not of steerOverride, which is a driver's exact
    // demand). Up to this speed full input gives maxSteerAngle; above it the angle full input gives
    // falls with the square of the speed, so full lock asks the same sideways pull at any speed,
    // m/s.
    float fullLockSpeed = 10.0f;
    // The smallest share of maxSteerAngle full input gives, at any speed.
    float minSteerShare = 0.2f;
    // Keys, pad and side buttons turn the steering at this rate at a standstill, full locks per second.
    float steerTurnRate = 0.85f;
    // Speed at which that rate has fallen to half, m/s.
    float steerRateHalfSpeed = 25.0f;
    // Return rate of keys, pad and side buttons once released, full locks per second.
    float steerReturnRate = 1.25f;

    // Service brake: while the brake pedal is pressed and the bus still rolls forward, every wheel
    // gets this brake torque and no motor torque; the pedal reverses only once the bus has stopped.
    // 0 leaves the brake pedal as a plain reverse torque, N·m per wheel.
    float serviceBrakeTorque = 0.0f;

    // Share of maxSteerAngle that full steering input gives at `speed` m/s (1 when slow).
    float steerShare(float speed) const;
    // Rate at which keys and buttons turn the steering at `speed` m/s, full locks per second.
    float steerRate(float speed) const;

    // Speed in speedUnit, never negative.
    float CurrentSpeed() const;
    // Moves the wheel's shown object to its collider's pose.
    void VisualizeWheel(const Wheel& wheel);
    // One step of controls on all wheels, then downforce and the speed cap; inputs clamped to -1..1.
    void Move(float motorInput, float steerInput, bool handBrake);
    // Presses the bus down in proportion to its speed.
    void StickToTheGround();
    // Caps the length of the velocity at topSpeed.
    void ManageSpeed();
    // The player's reset: hides the reset panel and sends the bus to the reset point.
    void resetLoc();
    // Places the bus at the reset point, at rest.
    void changRen();

    // Scene start: body, centre of mass, wheel poses, "routsml", reset point.
    void start() override;
    // Per frame: speed text, the published speed and the shown wheels.
    void update() override;
    // Physics step: read the controls and Move.
    void fixedUpdate() override;

private:
    float unitFactor() const;
    // What was last written into speedText, and from what: the text is made again only when the
    // whole speed or the unit changes (or someone else wrote into it).
    std::string shown_, shownUnit_;
    long long shownSpeed_ = -1;
};
