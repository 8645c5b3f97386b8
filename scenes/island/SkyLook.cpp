// Sky colours into the render settings.
#include "scenes/island/SkyLook.h"

#include "platform/render/RenderSettings.h"

namespace scenes {

void applySkyLook(bd::RenderSettings& sky, const world::SkyPresets::Look& look) {
    sky.skyTop = look.top;
    sky.skyHorizon = look.horizon;
    sky.fogColor = look.fog;
    sky.ambient = look.ambient;
}

}  // namespace scenes
