// A light: the scene's main directional light (sun or moon), or spot and point lights (head lamps).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

class Light : public Component {
public:
    enum class Type { Directional, Point, Spot };

    Type type = Type::Directional;
    Vec3 color{1.0f};
    // Brightness factor: 1.7 reads as bright day, 0.4 as night for the main light.
    float intensity = 1.0f;
    // Reach of point and spot lights, metres.
    float range = 20.0f;
    // Full cone angle of a spot light, degrees.
    float spotAngle = 45.0f;
    // The light shines along its object's forward (+Z) axis.
    bool castShadows = false;
};

}  // namespace bd
