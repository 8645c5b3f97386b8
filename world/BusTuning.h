// The route bus's tuning and shape as plain values: its body and mass, the wheel layout and
// suspension, the controller's torques, top speed, steering and brakes, and where each lamp sits.
// The game reads them from data/bus.json (world/BusLoader); the values built in here are the same
// and serve when that file is missing or broken. Metres in the bus's own frame (+Z forward, +Y up).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace world {

struct BusTuning {
    struct Body {
        float mass;           // kilograms
        glm::vec3 boxCentre;  // the collision box
        glm::vec3 boxHalfSize;
        glm::vec3 centreOfMass;
        float friction;
        float angularDamping;
        float airDragArea;  // drag coefficient times frontal area, m²

        bool operator==(const Body&) const = default;
    };
    struct Wheels {
        float radius;
        float suspensionRestLength;
        float suspensionStiffness;
        float dampingCompression;
        float dampingRelaxation;
        float maxSuspensionTravel;  // metres
        float maxSuspensionForce;   // newtons
        float frictionSlip;
        float rollInfluence;
        float rollingResistance;
        // Suspension tops: front left, front right, rear left, rear right.
        std::array<glm::vec3, 4> tops;

        bool operator==(const Wheels&) const = default;
    };
    // The vehicle controller's values (driving/VELK_CarController names each one).
    struct Controller {
        float topSpeedKph;
        float maxTorque;
        float maxReverse;
        float maxBrakeTorque;
        float maxSteerAngle;
        float serviceBrakeTorque;
        float fullLockSpeed;
        float minSteerShare;
        float downForce;
        float steerTurnRate;
        float steerRateHalfSpeed;
        float steerReturnRate;

        bool operator==(const Controller&) const = default;
    };
    // A lamp's box: its centre and full size.
    struct Lamp {
        std::string name;
        glm::vec3 at;
        glm::vec3 size;

        bool operator==(const Lamp&) const = default;
    };
    // A light a lamp casts: where it sits.
    struct Light {
        std::string name;
        glm::vec3 at;

        bool operator==(const Light&) const = default;
    };

    Body body;
    Wheels wheels;
    Controller controller;
    std::vector<Lamp> lamps;
    std::vector<Light> lights;
    // Front axle to rear axle, from the wheel tops (worked out in double from the numbers given).
    float wheelbase = 0.0f;

    // The box of lamp `name`; every built-in lamp is there (the loader refuses a file without one).
    const Lamp& lamp(std::string_view name) const;
    const Light& light(std::string_view name) const;

    // The values the game was tuned with (docs/handling.md).
    static const BusTuning& builtIn();

    bool operator==(const BusTuning&) const = default;
};

}  // namespace world
