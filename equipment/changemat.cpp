// Garage designs onto the driving bus and the day or night brightness of the main light.
#include "equipment/changemat.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"

namespace {

constexpr std::size_t kBodyRenderers = 9;
constexpr std::size_t kWindowRenderers = 1;
constexpr std::size_t kWheelRenderers = 4;

constexpr float kDayIntensity = 1.7f;
constexpr float kNightIntensity = 0.4f;

// Gives the first `count` renderers of `renderers` the look at `choice` of `looks`. A choice with no
// entry (a key changed outside the game, a scene with a shorter list) leaves them as they are.
void dress(bd::Log& log, const char* what, const std::vector<bd::MaterialPtr>& looks, std::int32_t choice,
           const std::vector<bd::MeshRenderer*>& renderers, std::size_t count) {
    if (choice < 0 || std::size_t(choice) >= looks.size()) {
        log.line(std::string("changemat: ") + what + " " + std::to_string(choice) + " has no material (" +
                 std::to_string(looks.size()) + " in the list); left as the scene set it");
        return;
    }
    for (std::size_t i = 0; i < count && i < renderers.size(); ++i)
        if (renderers[i]) renderers[i]->sharedMaterial = looks[std::size_t(choice)];
}

}  // namespace

void changemat::start() {
    using namespace progress;
    const std::int32_t body = get(prefs(), keys::lver);
    const std::int32_t window = get(prefs(), keys::wndw);
    const std::int32_t wheel = get(prefs(), keys::whelmat);
    dress(log(), "body design", coverMat, body, coverRen, kBodyRenderers);
    dress(log(), "window design", stckMat, window, stckRen, kWindowRenderers);
    dress(log(), "wheel design", wheelMat, wheel, wheelRen, kWheelRenderers);

    const std::int32_t day = get(prefs(), keys::daytext);
    if (textLab) textLab->text = std::to_string(day);
    if (!dayLght) return;
    // 0 (never chosen) counts as day; any value other than 0, 1 and 2 keeps the scene's brightness.
    if (day == 0 || day == 1)
        dayLght->intensity = kDayIntensity;
    else if (day == 2)
        dayLght->intensity = kNightIntensity;
}
