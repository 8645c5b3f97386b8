// The hills on the horizon: from the island's land grid, the tops of the land seen from the camera
// beyond where the land is drawn, round the whole horizon, in two ranges (700 m to 2.5 km and on to
// 9 km) for the renderer's hazy silhouettes (bd::HorizonRidges). Worked out again whenever the
// camera has moved some way, which costs a few thousand height look-ups.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/HorizonRidges.h"
#include "scenes/island/IslandTerrain.h"

namespace scenes {

class FarHills : public bd::Component {
public:
    const IslandTerrain* terrain = nullptr;
    // Metres the camera moves before the ranges are worked out again.
    float redoAfter = 100.0f;
    // Where the ranges begin and end, metres from the eye.
    float nearFrom = 700.0f, farFrom = 2500.0f, farTo = 9000.0f;
    // How much taller each range stands than the land it follows: distant ranges seen through the
    // haze loom larger than their angle (and the island's scale shrinks them).
    float nearLift = 1.3f, farLift = 1.8f;

    void update() override;

    // The two ranges seen from `eye` over `terrain`, into `out`.
    void ranges(const IslandTerrain& land, bd::Vec3 eye, bd::HorizonRidges& out) const;

private:
    bd::Vec3 seenFrom_{1e9f};
};

}  // namespace scenes
