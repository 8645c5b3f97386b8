// The far hills on the horizon, beyond where the land is drawn: two ranges of hills seen from one
// point, a nearer and a farther, each as the tangent of its top's elevation above the level of the
// eye at equal steps of compass bearing. The scene fills it in; the renderer draws the ranges as
// hazy silhouettes round the camera, behind everything else and in front of the sky.
#pragma once

#include <array>

#include "platform/core/Math.h"
#include "platform/core/Services.h"

namespace bd {

class Scene;

class HorizonRidges : public SceneService {
public:
    HorizonRidges() = default;
    explicit HorizonRidges(Scene&) {}

    // Bearings round the horizon; bearing k looks toward +Z turned k * 360 / kBearings degrees
    // toward +X.
    static constexpr int kBearings = 128;
    // Tangent of each range's top above the eye's level; kNone where no hill stands.
    static constexpr float kNone = -1.0f;
    std::array<float, kBearings> nearRange{}, farRange{};
    // Shown only once filled in.
    bool shown = false;
};

}  // namespace bd
