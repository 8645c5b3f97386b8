// Switches roadside texts on and off by their distance from the bus.
#include "scenes/island/NearbyTexts.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/TextMesh.h"

namespace scenes {

void NearbyTexts::showNear(const std::vector<bd::Vec3>& starts) {
    for (bd::TextMesh* t : texts) {
        const bd::Vec3 p = t->transform().position();
        t->enabled = std::any_of(starts.begin(), starts.end(), [&](const bd::Vec3& s) {
            const bd::Vec3 d = p - s;
            return glm::dot(d, d) < kReach * kReach;
        });
    }
}

void NearbyTexts::start() { refresh(); }

void NearbyTexts::update() {
    // The writing is only ever looked at: with nobody watching it stays as it was shown at the start.
    if (engine().config().nobodyWatches) return;
    if (++frame_ % kEvery == 0) refresh();
}

void NearbyTexts::refresh() {
    if (!bus) return;
    const bd::Vec3 at = bus->transform().position();
    for (bd::TextMesh* t : texts) {
        const bd::Vec3 d = t->transform().position() - at;
        t->enabled = glm::dot(d, d) < kReach * kReach;
    }
}

}  // namespace scenes
