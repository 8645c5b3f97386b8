// Trip recorder: distance, pose hash and collisions of the player's bus.
#include "driving/TripRecorder.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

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
    // Where the other one stood seen from the bus's centre, and how fast both went: enough to tell
    // a bend cut across the middle line from a vehicle run into from behind.
    const bd::Vec3 p = transform().position();
    const bd::Vec3 d = other.transform().position() - p;
    auto speedOf = [](const bd::SceneObject& o) {
        const auto* b = o.getComponent<bd::RigidBody>();
        return b ? glm::length(b->velocity()) : 0.0f;
    };
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << "trip: the bus hit " << other.name << " at (" << int(p.x) << ", "
         << int(p.z) << "), " << glm::dot(d, transform().right()) << " m right and "
         << glm::dot(d, transform().forward()) << " m ahead of its centre; bus " << speedOf(object()) << " m/s, it "
         << speedOf(other) << " m/s";
    log().line(line.str());
}
