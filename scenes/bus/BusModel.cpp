// Building the route bus from its model, wheels and its controller, with the values of the bus file.
#include "scenes/bus/BusModel.h"

#include "driving/VELK_BrakeLight.h"
#include "driving/VELK_CarController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/bus/BusLooks.h"
#include "scenes/bus/BusNightLamps.h"
#include "scenes/bus/PartBox.h"
#include "world/BusLoader.h"

namespace scenes {

namespace {

// Assembles the drivable bus from the tuning that world::gameBus gives: the rigid body first, then
// the shell, wheels, lamps and finally the controller's driving values. Everything hangs under one
// "bus" object, and the BusModel returned holds pointers to the parts that a scene needs later.
// Each wheel is two objects, a collider and a shown wheel, which meet in the controller's wheel
// list. Lamps that show by night are built dark and handed to BusNightLamps, which switches their
// renderers.
bd::SceneObject& part(bd::Scene& scene, bd::SceneObject& parent, const char* name, bd::Vec3 at, bd::Vec3 size,
                      const bd::MaterialPtr& material) {
    return addPartBox(scene, parent, name, at, size, material).object();
}

}  // namespace

BusModel buildBus(bd::Scene& scene, const bd::Placement& start) {
    // Filled only when the bus file cannot be used. That is a warning, not a failure: building
    // goes on with the tuning returned.
    std::string unusable;
    const world::BusTuning& t = world::gameBus(&unusable);
    if (!unusable.empty()) scene.engine().log().warn("bus: " + unusable);

    BusModel m;
    auto& bus = scene.createObject("bus");
    bus.tag = "busrodh";
    bus.transform().setPosition(start.position);
    bus.transform().setRotation(start.rotation);
    m.bus = &bus;

    bus.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = t.body.mass,
                                                     .boxes = {{t.body.boxCentre, t.body.boxHalfSize}},
                                                     .centerOfMass = t.body.centreOfMass,
                                                     .friction = t.body.friction,
                                                     .angularDamping = t.body.angularDamping,
                                                     .airDragArea = t.body.airDragArea});
    // The same point goes to the rigid body as a number and to the controller as this object's
    // transform. Both must come from the one tuning value, or the two would disagree about where
    // the weight sits.
    auto& com = scene.createObject("centerOfMass", &bus);
    com.transform().setLocalPosition(t.body.centreOfMass);
    m.centerOfMass = &com;

    // The body, saloon and cockpit: the same model the garage's bus wears.
    m.shell = buildBusShell(scene, bus);
    auto lamp = bd::makeMaterial("brakeLamp", {0.9f, 0.05f, 0.05f, 1}, {1.0f, 0.1f, 0.1f});

    // Wheels: the collider objects sit at the suspension tops; the shown wheels follow their poses.
    const struct {
        // The row index also picks the suspension top and the slot in each wheel array of
        // BusModel, so the rows must keep the order front left, front right, rear left, rear
        // right.
        const char* collider;
        const char* shown;
        VELK_CarController::WheelType type;
    } corners[4] = {
        {"wheelColliderFL", "wheelFL", VELK_CarController::WheelType::FrontLeft},
        {"wheelColliderFR", "wheelFR", VELK_CarController::WheelType::FrontRight},
        {"wheelColliderRL", "wheelRL", VELK_CarController::WheelType::RearLeft},
        {"wheelColliderRR", "wheelRR", VELK_CarController::WheelType::RearRight},
    };
    const world::BusTuning::Wheels& w = t.wheels;
    // One definition serves all four wheels, so front and rear share springs and grip. Only the
    // suspension top and the wheel type differ by corner.
    const bd::WheelColliderDef wheelDef{.radius = w.radius,
                                        .suspensionRestLength = w.suspensionRestLength,
                                        .suspensionStiffness = w.suspensionStiffness,
                                        .dampingCompression = w.dampingCompression,
                                        .dampingRelaxation = w.dampingRelaxation,
                                        .maxSuspensionTravel = w.maxSuspensionTravel,
                                        .maxSuspensionForce = w.maxSuspensionForce,
                                        .frictionSlip = w.frictionSlip,
                                        .rollInfluence = w.rollInfluence,
                                        .rollingResistance = w.rollingResistance};
    auto& controller = bus.addComponent<VELK_CarController>();
    m.controller = &controller;
    // Each call to wheelDesigns makes new materials, so the steel look is taken once, before the
    // loop, and the four rims share it.
    const auto steel = wheelDesigns().front();
    for (std::size_t i = 0; i < 4; ++i) {
        auto& c = scene.createObject(corners[i].collider, &bus);
        c.transform().setLocalPosition(w.tops[i]);
        m.wheelColliders[i] = &c.addComponent<bd::WheelCollider>(wheelDef);
        // The same wheel as the garage's: a black tyre round a rim in the wheel design, hung
        // 0.4 m under its suspension top.
        bd::MeshRenderer& rim = buildWheel(scene, bus, corners[i].shown, w.tops[i] - bd::Vec3(0, 0.4f, 0), steel);
        // buildWheel gives back the rim's renderer, but the object to move is the tyre above it.
        // Moving the parent carries the rim along; moving the rim would leave the tyre behind.
        bd::SceneObject& shown = *rim.object().parent();
        m.shownWheels[i] = &shown;
        m.wheelRims[i] = &rim;
        controller.wheels[i] = {m.wheelColliders[i], &shown, corners[i].type};
    }

    // The tail lamps glow dimly in the brake lamps' places, a little inside them: braking, the
    // brake lamp's brighter lens covers its tail lamp.
    auto tail = bd::makeMaterial("tailLamp", {0.55f, 0.04f, 0.04f, 1}, {0.45f, 0.03f, 0.03f});
    // Its head-lamp control is left null here, so the bus follows the night until a scene sets
    // one. From then on the tail lamps follow that control and the lenses stay dark.
    auto& night = bus.addComponent<BusNightLamps>();
    m.nightLamps = &night;
    auto unlitPart = [&](const char* name, const world::BusTuning::Lamp& place, bd::Vec3 size,
                         const bd::MaterialPtr& look) {
        auto* r = part(scene, bus, name, place.at, size, look).getComponent<bd::MeshRenderer>();
        // The renderer is disabled, not the object, because BusNightLamps switches this same flag.
        // An inactive object would stay hidden whatever the flag said.
        r->enabled = false;
        r->castShadows = false;
        return r;
    };
    // Only the first entry names std::pair: the list's type is deduced from it, and the second can
    // then be bare braces. The first name is both the key of the lamp's place in the tuning and
    // the name of the brake lamp's object.
    for (const auto& [brake, name] :
         {std::pair{"brakeLampLeft", "tailLampLeft"}, {"brakeLampRight", "tailLampRight"}}) {
        const world::BusTuning::Lamp& place = t.lamp(brake);
        auto& l = part(scene, bus, brake, place.at, place.size, lamp);
        l.addComponent<VELK_BrakeLight>();
        m.brakeLamps.push_back(&l);
        // Shrinking about the same centre leaves the tail lamp 1 cm inside the brake lamp at each
        // side, top and bottom, and 6 mm at front and back, so no faces coincide. A brake lamp
        // must therefore be larger than 0.02 by 0.02 by 0.012.
        night.tailLamps.push_back(unlitPart(name, place, place.size - bd::Vec3(0.02f, 0.02f, 0.012f), tail));
    }
    // Lit head-lamp lenses, shown by night on a bus whose lamps no control switches (the rival).
    auto head = bd::makeMaterial("headLampLens", {1.0f, 0.98f, 0.85f, 1}, {1.6f, 1.57f, 1.36f});
    // Here the tuning key and the object name differ, and the lens takes the lamp's full size
    // because no other lamp is built around it.
    for (const auto& [place, name] :
         {std::pair{"headLampLeft", "headLampLensLeft"}, {"headLampRight", "headLampLensRight"}}) {
        const world::BusTuning::Lamp& at = t.lamp(place);
        night.headLampLenses.push_back(unlitPart(name, at, at.size, head));
    }

    // Bus-like driving values (docs/handling.md), in km/h.
    const world::BusTuning::Controller& tune = t.controller;
    // Must match the tuning, whose top speed is in km/h.
    controller.speedUnit = VELK_CarController::SpeedUnit::Metric;
    controller.topSpeed = tune.topSpeedKph;
    controller.maxTorque = tune.maxTorque;
    controller.maxReverse = tune.maxReverse;
    controller.maxBrakeTorque = tune.maxBrakeTorque;
    controller.maxSteerAngle = tune.maxSteerAngle;
    controller.serviceBrakeTorque = tune.serviceBrakeTorque;
    controller.fullLockSpeed = tune.fullLockSpeed;
    controller.minSteerShare = tune.minSteerShare;
    controller.downForce = tune.downForce;
    controller.steerTurnRate = tune.steerTurnRate;
    controller.steerRateHalfSpeed = tune.steerRateHalfSpeed;
    controller.steerReturnRate = tune.steerReturnRate;
    controller.centerOfMass = &com.transform();
    return m;
}

}  // namespace scenes
