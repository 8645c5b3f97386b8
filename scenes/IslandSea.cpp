// Sea swell: the sea object's height follows a slow sine of game time.
#include "scenes/IslandSea.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace scenes {

void IslandSea::update() {
    const double phase = time().time() * 2.0 * 3.14159265358979 / double(period);
    bd::Vec3 p = transform().localPosition();
    p.y = amplitude * float(std::sin(phase));
    transform().setLocalPosition(p);
}

}  // namespace scenes
