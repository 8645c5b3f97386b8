// A camera: draws the world from its object's pose, looking along +Z. The first camera on a shown
// object (by `depth`, then creation order) is the one the scene shows.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

class Camera : public Component {
public:
    // Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 3000.0f;
    // Higher depth wins when several cameras are shown.
    int depth = 0;

    // View matrix (world to camera, left-handed: +Z into the screen).
    glm::mat4 view() const;
    // Projection for a viewport of `aspect` width/height (depth -1..1).
    glm::mat4 projection(float aspect) const;
    // Screen pixel position (origin bottom-left, y up) of a world point in a viewport of
    // `width` x `height`; z is the distance in front of the camera (negative: behind it).
    Vec3 worldToScreenPoint(Vec3 world, float width, float height) const;
};

// The camera the scene shows: highest depth among enabled cameras on shown objects, or null.
Camera* activeCamera(class Scene& scene);

}  // namespace bd
