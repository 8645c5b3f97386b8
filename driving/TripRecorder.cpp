// Trip recorder: distance, pose hash and collisions of the player's bus.
#include "driving/TripRecorder.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

void TripRecorder::mix(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        hash_ ^= (bits >> (8 * i)) & 0xffu;
        hash_ *= 1099511628211ull;
    }
}

void TripRecorder::fixedUpdate() {
    const bd::Vec3 p = transform().position();
    const bd::Quat q = transform().rotation();
    if (hasLast_) distance_ += glm::length(glm::vec2(p.x - last_.x, p.z - last_.z));
    last_ = p;
    hasLast_ = true;
    ++steps_;
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(v);
}

void TripRecorder::onCollisionEnter(bd::SceneObject& other) {
    const bool solid = std::find(solids.begin(), solids.end(), other.name) != solids.end();
    for (const bd::SceneObject* o = &other; o && !solid; o = o->parent())
        for (const bd::SceneObject* r : road)
            if (o == r) return;
    ++collisions_;
    if (firstHit_.empty()) firstHit_ = other.name;
    const bd::Vec3 p = transform().position();
    log().line("trip: the bus hit " + other.name + " at (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.z)) + ")");
}
