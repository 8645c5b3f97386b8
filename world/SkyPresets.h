// The looks of the sky as plain values: the island by day (with its sun and fog), the island by
// night (with the moon), and the bus depot behind the menu. The game reads them from data/sky.json
// (world/SkyLoader); the values built in here are the same and serve when that file is missing or
// broken. Colours are linear RGB; the ambient and moon colours may go above 1 (they are light).
#pragma once

#include <glm/vec3.hpp>

namespace world {

struct SkyPresets {
    // The colours every sky has: overhead, at the horizon, of the fog, and the ambient light.
    struct Look {
        glm::vec3 top;
        glm::vec3 horizon;
        glm::vec3 fog;
        glm::vec3 ambient;

        bool operator==(const Look&) const = default;
    };
    struct Day {
        Look look;
        float fogStart;  // metres
        float fogEnd;
        float sunPitch;  // degrees below the horizon the sunlight points
        float sunYaw;    // degrees from +Z toward +X
        float sunIntensity;
        glm::vec3 sunColor;

        bool operator==(const Day&) const = default;
    };
    struct Night {
        Look look;
        glm::vec3 moonColor;  // the main light's colour by night
        float moonPitch;      // degrees above the horizon the moon stands (its light points down as much)
        float moonYaw;        // degrees from +Z toward +X of the direction the moonlight travels

        bool operator==(const Night&) const = default;
    };
    struct Depot {
        Look look;
        float fogStart;
        float fogEnd;

        bool operator==(const Depot&) const = default;
    };

    Day day;
    Night night;
    Depot depot;

    // The values the game was lit with.
    static const SkyPresets& builtIn();

    bool operator==(const SkyPresets&) const = default;
};

}  // namespace world
