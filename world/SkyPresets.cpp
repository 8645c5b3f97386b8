// The built-in skies: the values data/sky.json ships with (a test holds the two equal).
#include "world/SkyPresets.h"

namespace world {

const SkyPresets& SkyPresets::builtIn() {
    // A warm, hazy tropical day: deep blue overhead, pale at the horizon, fog that hides the far end
    // of the island. By night a cool moon and a bright blue ambient keep the road readable without
    // head lamps; the moon stands low in the north-north-east, where a driver sees it over the road. The depot is dim
    // and grey, its fog close.
    static const SkyPresets presets{
        .day = {.look = {.top = {0.22f, 0.47f, 0.85f},
                         .horizon = {0.75f, 0.84f, 0.92f},
                         .fog = {0.75f, 0.84f, 0.92f},
                         .ambient = {0.38f, 0.40f, 0.42f}},
                .fogStart = 250.0f,
                .fogEnd = 1400.0f,
                .sunPitch = 48.0f,
                .sunYaw = 35.0f,
                .sunIntensity = 1.7f,
                .sunColor = {1.0f, 0.97f, 0.90f}},
        .night = {.look = {.top = {0.08f, 0.12f, 0.25f},
                           .horizon = {0.25f, 0.30f, 0.42f},
                           .fog = {0.25f, 0.30f, 0.42f},
                           .ambient = {1.5f, 1.7f, 2.2f}},
                  .moonColor = {1.0f, 1.15f, 1.5f},
                  .moonPitch = 12.0f,
                  .moonYaw = 200.0f},
        .depot = {.look = {.top = {0.10f, 0.11f, 0.13f},
                           .horizon = {0.18f, 0.18f, 0.20f},
                           .fog = {0.16f, 0.16f, 0.18f},
                           .ambient = {0.42f, 0.42f, 0.44f}},
                  // Past the room's far corner from every view of the menu (52 m at most): the
                  // fog never shows inside, and the renderer works none out per pixel there.
                  .fogStart = 60.0f,
                  .fogEnd = 120.0f},
    };
    return presets;
}

}  // namespace world
