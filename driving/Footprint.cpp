// Footprint: the body's boxes turned into the frame of a direction on the road.
#include "driving/Footprint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

Footprint Footprint::of(const bd::RigidBody& body, bd::Vec3 heading) {
    glm::vec2 h(heading.x, heading.z);
    h = glm::length(h) > 1e-4f ? glm::normalize(h) : glm::vec2(0.0f, 1.0f);
    const glm::vec2 left(-h.y, h.x);
    const bd::Vec3 f3 = body.transform().forward(), r3 = body.transform().right();
    glm::vec2 f(f3.x, f3.z), r(r3.x, r3.z);
    f = glm::length(f) > 1e-4f ? glm::normalize(f) : h;
    r = glm::length(r) > 1e-4f ? glm::normalize(r) : glm::vec2(f.y, -f.x);
    Footprint out;
    for (const bd::BoxPart& box : body.definition().boxes) {
        // Every corner of the box's footprint, measured from the body's centre.
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const glm::vec2 corner =
                    r * (box.center.x + sx * box.halfExtents.x) + f * (box.center.z + sz * box.halfExtents.z);
                out.across = std::max(out.across, std::abs(glm::dot(corner, left)));
                out.along = std::max(out.along, std::abs(glm::dot(corner, h)));
            }
    }
    return out;
}
