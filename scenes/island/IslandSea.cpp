// Sea swell: the sea object's height follows a slow sine of game time; the swells are two crossed
// travelling waves over the vertex colours (the mesh is small, a few thousand vertices).
#include "scenes/island/IslandSea.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/MeshRenderer.h"

namespace scenes {

void IslandSea::start() {
    if (auto* r = object().getComponent<bd::MeshRenderer>();
        r && r->mesh && r->mesh->colors.size() == r->mesh->positions.size()) {
        mesh_ = r->mesh;
        rest_ = mesh_->colors;
    }
}

void IslandSea::update() {
    const double t = time().time();
    const double phase = t * 2.0 * 3.14159265358979 / double(period);
    bd::Vec3 p = transform().localPosition();
    p.y = amplitude * float(std::sin(phase));
    transform().setLocalPosition(p);
    if (!mesh_ || engine().config().nobodyWatches) return;  // the shimmer is only seen
    // The level may move the swells' colours less often than every frame: they drift by far less
    // than a colour step a frame, and each update sends the whole sea mesh to the driver again.
    const auto* quality = engine().findService<bd::QualitySettings>();
    const double interval = quality ? double(quality->level().slowAnimationSeconds) : 0.0;
    if (shimmeredAt_ >= 0.0 && t >= shimmeredAt_ && t - shimmeredAt_ < interval) return;
    shimmeredAt_ = t;
    // Swells from the south-west some 400 m apart at about 9 m/s, crossed by a longer, slower set;
    // both far longer than the sea grid's spacing, so they roll smoothly. The open water beyond
    // the grid keeps its colour.
    for (std::size_t i = 0; i < rest_.size(); ++i) {
        const bd::Vec3& v = mesh_->positions[i];
        if (std::abs(v.x) > 15000.0f || std::abs(v.z) > 15000.0f) continue;
        const float wave = 0.6f * std::sin(0.011f * (v.x + v.z) - 0.14f * float(t)) +
                           0.4f * std::sin(0.007f * v.x - 0.009f * v.z - 0.08f * float(t));
        const float k = 1.0f + shimmer * wave;
        mesh_->colors[i] = bd::Vec4(bd::Vec3(rest_[i]) * k, rest_[i].a);
    }
    ++mesh_->version;
}

}  // namespace scenes
