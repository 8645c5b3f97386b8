// The route bus's own model: a 12 m Sri Lankan inter-city bus body with rounded roof edges, a split
// windscreen, side windows between pillars, wheel arches, bumpers and arm mirrors, the livery panels
// that take the paint designs, and the saloon and cockpit inside (seats, dashboard with its two
// dials, the steering wheel and the gauge needle). tools/make_models writes it to
// data/models/bus_shell.gltf, which the game loads; an artist may replace that file.
#pragma once

#include <array>
#include <string>

#include "platform/render/Model.h"

namespace scenes {

// The model's file name (without ".gltf").
inline constexpr const char* kBusShellName = "bus_shell";

// Part names. The body parts are in bus coordinates (origin on the road under the middle of the
// bus, +Z ahead); the steering wheel and the needle are each about their own pivot, the wheel's
// axis along +Z and the needle pointing up from its pivot along +Y.
inline constexpr const char* kBusBodyPart = "busBody";
inline constexpr const char* kBusGlassPart = "busGlass";
inline constexpr const char* kBusTrimPart = "busTrim";
inline constexpr const char* kBusInteriorPart = "busInterior";
inline constexpr const char* kSteeringWheelPart = "steeringWheel";
inline constexpr const char* kGaugeNeedlePart = "gaugeNeedle";

// The nine livery panels, by name, in the order the paint components hold them.
inline constexpr std::array<const char*, 9> kLiveryPanels = {"liveryStripeLeft", "liveryStripeRight", "liveryRoofLeft",
                                                             "liveryRoofRight",  "liveryFront",       "liveryRear",
                                                             "liverySkirtLeft",  "liverySkirtRight",  "liveryRoofTop"};

// Where the cockpit's moving parts sit in the bus: the steering wheel's hub (its axis tilted down
// ahead by kSteeringTilt degrees, the wheel lying back as a bus's does), and the speedometer's and fuel gauge's needle
// pivots on the dashboard's dials, which face the driver.
inline constexpr float kSteeringTilt = 50.0f;
inline const bd::Vec3 kSteeringHub{0.62f, 1.84f, 5.2f};
inline const bd::Vec3 kSpeedDial{0.44f, 2.0f, 5.555f};
inline const bd::Vec3 kFuelDial{0.84f, 2.0f, 5.555f};
// The two dashboard indicator arrows, left and right.
inline const bd::Vec3 kDashSignalLeft{0.59f, 2.13f, 5.555f};
inline const bd::Vec3 kDashSignalRight{0.69f, 2.13f, 5.555f};

// The bus model as the game makes it.
bd::Model makeBusShellModel();

}  // namespace scenes
