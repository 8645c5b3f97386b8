// A sky preset's colours (world/SkyPresets) put into a scene's render settings: the colours
// overhead and at the horizon, the fog's colour and the ambient light.
#pragma once

#include "world/SkyPresets.h"

namespace bd {
class RenderSettings;
}

namespace scenes {

void applySkyLook(bd::RenderSettings& sky, const world::SkyPresets::Look& look);

}  // namespace scenes
