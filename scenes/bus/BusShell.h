// The one bus body the driving bus and the garage bus both wear: the bus model loaded once from
// data/models/bus_shell.gltf (the game's own model stands in for a file, or a part of it, that
// cannot be used), and the renderers that put it on a bus object, with the cockpit's moving parts
// (steering wheel, speedometer and fuel gauge needles) on their pivots.
#pragma once

#include <string>
#include <vector>

#include "platform/render/Model.h"

namespace bd {
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes {

struct BusShell {
    bd::SceneObject* shell = nullptr;
    // Turns about its local Z (the steering axis) with the steering.
    bd::SceneObject* steeringWheel = nullptr;
    // Turn about their local Z, pointing up at rest.
    bd::SceneObject* speedNeedle = nullptr;
    bd::SceneObject* fuelNeedle = nullptr;
};

// The bus model in `folder`/bus_shell.gltf; every part the game needs that the file lacks (or the
// whole model, when the file cannot be used) is the game's own, with a line in `problems` saying so.
bd::Model loadBusShellModel(const std::string& folder, std::vector<std::string>& problems);
// The bus model from the game's data folder, loaded on first use (safe from several threads).
const bd::Model& busShellModel();
// What went wrong loading that model; empty when the file was used whole.
const std::vector<std::string>& busShellProblems();
// The mesh of the shared model's part `name`; asserts the part exists.
bd::MeshPtr busShellPart(const std::string& name);

// Puts the body, glass, trim, saloon and cockpit on `bus` (under a "busShell" child).
BusShell buildBusShell(bd::Scene& scene, bd::SceneObject& bus);

}  // namespace scenes
