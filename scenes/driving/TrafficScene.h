// Traffic in the driving scene: the island's lanes, the exits at the road ends, the pool of
// vehicles of every kind and the spawner that keeps the player's stretch of road busy.
#pragma once

#include "platform/audio/AudioMixer.h"

namespace bd {
class Scene;
class SceneObject;
}  // namespace bd
class TrafficSpawner;

namespace scenes {
struct Island;
namespace parts {
struct IslandObjects;
}

// Vehicles in the pool: enough for the heaviest density.
inline constexpr int kTrafficPool = 56;

// Builds the traffic of the driving scene round the player's bus `bus`; its sounds go through the
// mixer group `sounds` (none: straight to the output).
TrafficSpawner& addTraffic(bd::Scene& scene, const Island& island, const parts::IslandObjects& sections,
                           bd::SceneObject& bus, const bd::AudioMixerGroupPtr& sounds);

}  // namespace scenes
