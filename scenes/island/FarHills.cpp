// A range's top at a bearing is the highest elevation angle of the land along that bearing within
// its distances, sampled every 80 m; the land off the grid is open sea. A bearing whose land stays
// at the sea or below the eye's level by more than its distance's worth shows no hill there.
#include "scenes/island/FarHills.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace scenes {

void FarHills::ranges(const IslandTerrain& land, bd::Vec3 eye, bd::HorizonRidges& out) const {
    constexpr int n = bd::HorizonRidges::kBearings;
    constexpr float kStep = 80.0f;
    const glm::vec2 lo = land.origin,
                    hi = land.origin + glm::vec2(float(land.columns - 1), float(land.rows - 1)) * land.cell;
    for (int k = 0; k < n; ++k) {
        const float a = float(k) * 6.2831853f / float(n);
        const glm::vec2 dir(std::sin(a), std::cos(a));
        float nearTop = bd::HorizonRidges::kNone, farTop = bd::HorizonRidges::kNone;
        for (float d = nearFrom; d <= farTo; d += kStep) {
            const glm::vec2 p = glm::vec2(eye.x, eye.z) + dir * d;
            if (p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y) break;
            const float h = land.heightAt(p.x, p.y);
            // Land at the sea's level is no hill: the sea's own horizon is the sky's.
            if (h < IslandTerrain::kSeaLevel + 2.0f) continue;
            const bool nearer = d < farFrom;
            float& top = nearer ? nearTop : farTop;
            top = std::max(top, (h - eye.y) * (nearer ? nearLift : farLift) / d);
        }
        out.nearRange[std::size_t(k)] = nearTop;
        out.farRange[std::size_t(k)] = farTop;
    }
    out.shown = true;
}

void FarHills::update() {
    if (!terrain || terrain->columns < 2 || engine().config().nobodyWatches) return;
    const bd::Camera* camera = bd::activeCamera(scene());
    if (!camera) return;
    const bd::Vec3 eye = camera->transform().position();
    if (glm::distance(eye, seenFrom_) < redoAfter) return;
    seenFrom_ = eye;
    ranges(*terrain, eye, scene().service<bd::HorizonRidges>());
}

}  // namespace scenes
