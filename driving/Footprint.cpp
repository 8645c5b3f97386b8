// Footprint: the body's boxes turned into the frame of a direction on the road.
#include "driving/Footprint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace {

glm::vec2 levelHeading(bd::Vec3 heading) {
    const glm::vec2 h(heading.x, heading.z);
    return glm::length(h) > 1e-4f ? glm::normalize(h) : glm::vec2(0.0f, 1.0f);
}

// Every corner of the boxes' footprint, measured from the body's centre along its level axes.
template <class Visit>
void eachCorner(const bd::RigidBody& body, glm::vec2 f, glm::vec2 r, Visit visit) {
    for (const bd::BoxPart& box : body.definition().boxes)
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                visit(r * (box.center.x + sx * box.halfExtents.x) + f * (box.center.z + sz * box.halfExtents.z));
}

void measure(Footprint& out, glm::vec2 corner, glm::vec2 h, glm::vec2 left) {
    out.across = std::max(out.across, std::abs(glm::dot(corner, left)));
    out.along = std::max(out.along, std::abs(glm::dot(corner, h)));
}

}  // namespace

Footprint Footprint::of(const bd::RigidBody& body, bd::Vec3 heading) {
    const glm::vec2 h = levelHeading(heading);
    const glm::vec2 left(-h.y, h.x);
    const bd::Vec3 f3 = body.transform().forward(), r3 = body.transform().right();
    glm::vec2 f(f3.x, f3.z), r(r3.x, r3.z);
    f = glm::length(f) > 1e-4f ? glm::normalize(f) : h;
    r = glm::length(r) > 1e-4f ? glm::normalize(r) : glm::vec2(f.y, -f.x);
    Footprint out;
    eachCorner(body, f, r, [&](glm::vec2 corner) { measure(out, corner, h, left); });
    return out;
}

bool Footprint::corners(const bd::RigidBody& body, std::vector<glm::vec2>& out) {
    const bd::Vec3 f3 = body.transform().forward(), r3 = body.transform().right();
    glm::vec2 f(f3.x, f3.z), r(r3.x, r3.z);
    // Standing on its end, its axes on the level come from the heading it is seen along.
    if (!(glm::length(f) > 1e-4f) || !(glm::length(r) > 1e-4f)) return false;
    f = glm::normalize(f);
    r = glm::normalize(r);
    eachCorner(body, f, r, [&](glm::vec2 corner) { out.push_back(corner); });
    return true;
}

Footprint Footprint::ofCorners(const glm::vec2* corners, std::size_t count, bd::Vec3 heading) {
    const glm::vec2 h = levelHeading(heading);
    const glm::vec2 left(-h.y, h.x);
    Footprint out;
    for (std::size_t i = 0; i < count; ++i) measure(out, corners[i], h, left);
    return out;
}
