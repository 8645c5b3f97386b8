// The built-in bus: the values data/bus.json ships with (a test holds the two equal), and the
// look-ups of a lamp or light by name.
#include "world/BusTuning.h"

#include "platform/core/Assert.h"

namespace world {

namespace {

// Builds the bus that serves as the fallback and as the model for the loader, which takes the
// names and order of lamps and lights from it. The values are put together once, at the first call
// of builtIn, and shared as a constant from then on. The look-ups by name work on whichever bus
// they are called on, built-in or loaded, and search its lists from the front. Renaming, adding or
// removing a lamp or light here thus changes which bus files are accepted.
BusTuning makeBuiltIn() {
    // The box is given by centre and half size: 1.9 - 1.5 puts its underside at 0.4 m and 1.9 +
    // 1.5 its roof at 3.4 m. The designated initialisers must keep the order in which the fields
    // are declared.
    BusTuning t;
    // Body 2.5 m wide, 3 m tall, 12 m long, 0.4 m above the road; the mass sits low, over the floor.
    t.body = {.mass = 12000.0f,
              .boxCentre = {0.0f, 1.9f, 0.0f},
              .boxHalfSize = {1.25f, 1.5f, 6.0f},
              .centreOfMass = {0.0f, 0.8f, 0.2f},
              .friction = 0.6f,
              .angularDamping = 0.1f,
              .airDragArea = 6.0f};
    // From a top at 0.9, a rest length of 0.5 and a radius of 0.5 put the lowest point of the
    // wheel at -0.1, so the springs are already pressed in by 0.1 when the bus's origin is at road
    // level.
    t.wheels = {.radius = 0.5f,
                .suspensionRestLength = 0.5f,
                .suspensionStiffness = 25.0f,
                .dampingCompression = 2.5f,
                .dampingRelaxation = 3.5f,
                .maxSuspensionTravel = 0.3f,
                .maxSuspensionForce = 1.0e6f,
                .frictionSlip = 1.2f,
                .rollInfluence = 0.1f,
                .rollingResistance = 0.01f,
                .tops = {{{-1.0f, 0.9f, 4.2f}, {1.0f, 0.9f, 4.2f}, {-1.0f, 0.9f, -3.6f}, {1.0f, 0.9f, -3.6f}}}};
    // Subtracted in double and then narrowed, as the loader does it, so that both give the same
    // float and compare equal. It isn't derived from tops, so a change to the z values above has
    // to be repeated here.
    t.wheelbase = static_cast<float>(4.2 - -3.6);
    // 0-50 km/h in about 10 s, capped at 90 km/h, a service brake that stops it from 50 km/h in
    // under 20 m, a gentler reverse once stopped, a turning circle near a real coach's, and
    // steering that gets gentler above town speeds.
    t.controller = {.topSpeedKph = 90.0f,
                    .maxTorque = 9000.0f,
                    .maxReverse = 4000.0f,
                    .maxBrakeTorque = 600.0f,
                    .maxSteerAngle = 45.0f,
                    .serviceBrakeTorque = 8000.0f,
                    .fullLockSpeed = 7.0f,
                    .minSteerShare = 0.12f,
                    .downForce = 100.0f,
                    .steerTurnRate = 0.85f,
                    .steerRateHalfSpeed = 25.0f,
                    .steerReturnRate = 1.25f};
    // The body ends at 6 m, so a lamp 0.04 deep centred at 6.03 reaches from 6.01 to 6.05 and
    // stands just clear of the panel.
    const float front = 6.03f, rear = -6.03f;
    // Lamps that lie over others are set further out: the fog lamp housing ends at 6.08 + 0.02 =
    // 6.10, where the fog lamps begin at 6.11 - 0.01.
    t.lamps = {
        {"headLampLeft", {-0.85f, 0.95f, front}, {0.45f, 0.25f, 0.04f}},
        {"headLampRight", {0.85f, 0.95f, front}, {0.45f, 0.25f, 0.04f}},
        {"mainLamp", {0.0f, 3.3f, 6.0f}, {1.2f, 0.08f, 0.06f}},
        {"signalFrontLeft", {-1.15f, 0.95f, front}, {0.16f, 0.2f, 0.04f}},
        {"signalFrontRight", {1.15f, 0.95f, front}, {0.16f, 0.2f, 0.04f}},
        {"fogLampHousing", {0.0f, 0.45f, 6.08f}, {1.9f, 0.08f, 0.04f}},
        {"radiatorLeft", {-0.35f, 1.35f, front}, {0.5f, 0.35f, 0.03f}},
        {"radiatorRight", {0.35f, 1.35f, front}, {0.5f, 0.35f, 0.03f}},
        {"signalSideLeft", {-1.27f, 1.2f, 4.5f}, {0.04f, 0.12f, 0.3f}},
        {"signalSideRight", {1.27f, 1.2f, 4.5f}, {0.04f, 0.12f, 0.3f}},
        {"rearLampLeft", {-1.0f, 1.35f, rear}, {0.3f, 0.3f, 0.04f}},
        {"rearLampRight", {1.0f, 1.35f, rear}, {0.3f, 0.3f, 0.04f}},
        {"slowLampLeft1", {-1.0f, 1.65f, rear}, {0.22f, 0.14f, 0.04f}},
        {"slowLampRight1", {1.0f, 1.65f, rear}, {0.22f, 0.14f, 0.04f}},
        {"slowLampLeft2", {-0.65f, 1.65f, rear}, {0.22f, 0.14f, 0.04f}},
        {"slowLampRight2", {0.65f, 1.65f, rear}, {0.22f, 0.14f, 0.04f}},
        {"signalRearLeft", {-1.15f, 0.9f, rear}, {0.16f, 0.16f, 0.04f}},
        {"signalRearRight", {1.15f, 0.9f, rear}, {0.16f, 0.16f, 0.04f}},
        {"signalRoofLeft", {-1.1f, 3.3f, -6.0f}, {0.14f, 0.1f, 0.06f}},
        {"signalRoofRight", {1.1f, 3.3f, -6.0f}, {0.14f, 0.1f, 0.06f}},
        {"slowLampStrip", {0.0f, 3.3f, -6.0f}, {1.4f, 0.07f, 0.06f}},
        {"mainLampGlowLeft", {-0.5f, 3.3f, 6.04f}, {0.2f, 0.1f, 0.02f}},
        {"mainLampGlowRight", {0.5f, 3.3f, 6.04f}, {0.2f, 0.1f, 0.02f}},
        {"fogLampLeft", {-0.7f, 0.45f, 6.11f}, {0.25f, 0.12f, 0.02f}},
        {"fogLampRight", {0.7f, 0.45f, 6.11f}, {0.25f, 0.12f, 0.02f}},
        {"rearFogLamp", {0.45f, 0.55f, -6.08f}, {0.2f, 0.1f, 0.02f}},
        {"brakeLampLeft", {-0.9f, 1.0f, -6.07f}, {0.35f, 0.2f, 0.04f}},
        {"brakeLampRight", {0.9f, 1.0f, -6.07f}, {0.35f, 0.2f, 0.04f}},
    };
    // Each light sits a little outside its lamp: the head lights at 6.2 are 0.15 m ahead of the
    // head lamps' front face at 6.05.
    t.lights = {
        {"headLightLeft", {-0.85f, 0.95f, 6.2f}},
        {"headLightRight", {0.85f, 0.95f, 6.2f}},
        {"sideLightLeft", {-1.4f, 1.2f, 4.5f}},
        {"sideLightRight", {1.4f, 1.2f, 4.5f}},
    };
    return t;
}

}  // namespace

const BusTuning& BusTuning::builtIn() {
    // A function-local static is initialised once even when several threads call at the same time,
    // and the reference stays good until the program ends.
    static const BusTuning t = makeBuiltIn();
    return t;
}

// The name must match exactly, including case. The reference points into the lamps list, so it is
// good only as long as this bus lives and its list isn't changed.
const BusTuning::Lamp& BusTuning::lamp(std::string_view name) const {
    for (const Lamp& l : lamps)
        if (l.name == name) return l;
    BD_ASSERT(false, "every bus lamp the scenes build is in the bus tuning");
    return lamps.front();
}

const BusTuning::Light& BusTuning::light(std::string_view name) const {
    for (const Light& l : lights)
        if (l.name == name) return l;
    // Lamps and lights have separate lists and names: headLightLeft is found here, headLampLeft
    // only through lamp.
    BD_ASSERT(false, "every bus light the scenes build is in the bus tuning");
    return lights.front();
}

}  // namespace world
