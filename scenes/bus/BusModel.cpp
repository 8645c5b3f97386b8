// Building the route bus from its model, wheels and its controller.
#include "scenes/bus/BusModel.h"

#include "driving/VELK_BrakeLight.h"
#include "driving/VELK_CarController.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/bus/BusLooks.h"

namespace scenes {

namespace {

bd::SceneObject& part(bd::Scene& scene, bd::SceneObject& parent, const char* name, bd::Vec3 at, bd::Vec3 size,
                      const bd::MaterialPtr& material) {
    auto& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.addComponent<bd::MeshRenderer>(bd::meshes::box(size), material);
    return o;
}

}  // namespace

BusModel buildBus(bd::Scene& scene, const bd::Placement& start) {
    BusModel m;
    auto& bus = scene.createObject("bus");
    bus.tag = "busrodh";
    bus.transform().setPosition(start.position);
    bus.transform().setRotation(start.rotation);
    m.bus = &bus;

    // Body 2.5 m wide, 3 m tall, 12 m long, 0.4 m above the road; the mass sits low, over the floor.
    const bd::Vec3 comLocal{0.0f, 0.8f, 0.2f};
    bus.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = BusModel::kMass,
                                                     .boxes = {{{0, 1.9f, 0}, {1.25f, 1.5f, 6.0f}}},
                                                     .centerOfMass = comLocal,
                                                     .friction = 0.6f,
                                                     .angularDamping = 0.1f,
                                                     .airDragArea = BusModel::kAirDragArea});
    auto& com = scene.createObject("centerOfMass", &bus);
    com.transform().setLocalPosition(comLocal);
    m.centerOfMass = &com;

    // The body, saloon and cockpit: the same model the garage's bus wears.
    m.shell = buildBusShell(scene, bus);
    auto lamp = bd::makeMaterial("brakeLamp", {0.9f, 0.05f, 0.05f, 1}, {1.0f, 0.1f, 0.1f});

    // Wheels: the collider objects sit at the suspension tops; the shown wheels follow their poses.
    const struct {
        const char* collider;
        const char* shown;
        bd::Vec3 top;
        VELK_CarController::WheelType type;
    } corners[4] = {
        {"wheelColliderFL", "wheelFL", {-1.0f, 0.9f, 4.2f}, VELK_CarController::WheelType::FrontLeft},
        {"wheelColliderFR", "wheelFR", {1.0f, 0.9f, 4.2f}, VELK_CarController::WheelType::FrontRight},
        {"wheelColliderRL", "wheelRL", {-1.0f, 0.9f, -3.6f}, VELK_CarController::WheelType::RearLeft},
        {"wheelColliderRR", "wheelRR", {1.0f, 0.9f, -3.6f}, VELK_CarController::WheelType::RearRight},
    };
    const bd::WheelColliderDef wheelDef{.radius = BusModel::kWheelRadius,
                                        .suspensionRestLength = 0.5f,
                                        .suspensionStiffness = 25.0f,
                                        .dampingCompression = 2.5f,
                                        .dampingRelaxation = 3.5f,
                                        .maxSuspensionTravel = 0.3f,
                                        .maxSuspensionForce = 1.0e6f,
                                        .frictionSlip = 1.2f,
                                        .rollInfluence = 0.1f,
                                        .rollingResistance = 0.01f};
    auto& controller = bus.addComponent<VELK_CarController>();
    m.controller = &controller;
    const auto steel = wheelDesigns().front();
    for (int i = 0; i < 4; ++i) {
        auto& c = scene.createObject(corners[i].collider, &bus);
        c.transform().setLocalPosition(corners[i].top);
        m.wheelColliders[std::size_t(i)] = &c.addComponent<bd::WheelCollider>(wheelDef);
        // The same wheel as the garage's: a black tyre round a rim in the wheel design.
        bd::MeshRenderer& rim = buildWheel(scene, bus, corners[i].shown, corners[i].top - bd::Vec3(0, 0.4f, 0), steel);
        bd::SceneObject& shown = *rim.object().parent();
        m.shownWheels[std::size_t(i)] = &shown;
        m.wheelRims[std::size_t(i)] = &rim;
        controller.wheels[std::size_t(i)] = {m.wheelColliders[std::size_t(i)], &shown, corners[i].type};
    }

    for (float x : {-0.9f, 0.9f}) {
        auto& l = part(scene, bus, x < 0 ? "brakeLampLeft" : "brakeLampRight", {x, 1.0f, -6.07f}, {0.35f, 0.2f, 0.04f}, lamp);
        l.addComponent<VELK_BrakeLight>();
        m.brakeLamps.push_back(&l);
    }

    // Bus-like driving values (docs/handling.md): 0-50 km/h in about 10 s, capped at 90 km/h, a
    // service brake that stops it from 50 km/h in under 20 m, the brake pedal reverses at a gentler
    // torque once stopped, a turning circle near a real coach's, and steering that gets gentler
    // above town speeds so that full lock asks no more grip than the tyres have.
    controller.speedUnit = VELK_CarController::SpeedUnit::Metric;
    controller.topSpeed = 90.0f;
    controller.maxTorque = 9000.0f;
    controller.maxReverse = 4000.0f;
    controller.maxBrakeTorque = 600.0f;
    controller.maxSteerAngle = 45.0f;
    controller.serviceBrakeTorque = 8000.0f;
    controller.fullLockSpeed = 7.0f;
    controller.minSteerShare = 0.12f;
    controller.downForce = 100.0f;
    controller.centerOfMass = &com.transform();
    return m;
}

}  // namespace scenes
