// The chase camera both driving scenes put behind the player's bus.
#pragma once

class VELK_Follow;
namespace bd {
class Transform;
}

namespace scenes {

// Sets `follow` to chase `bus`: 14 m behind, 5 m up, quick enough to keep the bus's heading on
// bends, looking at a point ahead of the bus so the road it turns onto stays in view.
void chaseBus(VELK_Follow& follow, bd::Transform& bus);

}  // namespace scenes
