// Surf on the beaches: a band of white foam where the sea meets the sand, along the whole coast.
// Breakers roll in toward the beach in lines, one after another, and leave a wash of foam at the
// water's edge. The band lies just over the sea at rest and rides the swell with it (its object is
// a child of the sea), so the wash runs up and down the beach as the water rises and falls.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include "scenes/island/IslandTerrain.h"

namespace scenes {

// The band's mesh: rows of vertices across it from the beach (u = 0) out to sea (u = 1), each
// vertex's uv holding (u, metres along the shore). Follows the land's waterline at the sea's rest
// level within `nearCoast` metres of the coastline (so the mouths of rivers take surf too, and no
// hollow inland does). White, with the foam's strength in the colours' alpha.
bd::MeshPtr surfBand(const IslandTerrain& terrain, float nearCoast = 300.0f);

// Side of the cells the band is cut into, metres.
constexpr float kSurfCell = 1500.0f;

class IslandSurf : public bd::Component {
public:
    // Seconds between breakers, and how far from the camera the foam moves (farther it holds).
    float period = 5.5f;
    float movingWithin = 1500.0f;
    // Seconds between redraws of the moving foam: its lines travel a few metres a second, so fifteen
    // a second look smooth, and every frame would cost the CPU and an upload of each piece.
    float redrawEvery = 1.0f / 15.0f;

    // The band's pieces, each a mesh of surfBand cut into cells (found on the child renderers).
    void start() override;
    void update() override;

    // Foam strength (alpha) at `u` across the band and `along` the shore, at `time` seconds.
    float foamAt(float u, float along, double time) const;

private:
    std::vector<bd::MeshPtr> pieces_;
    std::vector<bd::Vec3> centres_;
    double redrawnAt_ = -1e9;
};

}  // namespace scenes
