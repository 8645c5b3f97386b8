// Keeps the roads round the player filled with traffic to the chosen density: vehicles from a
// pool enter on the open lanes near the player (from 20 m after a road's end on), never in the
// player's view and never inside another body, and those left far behind out of sight go back to
// the pool. The exits at the road ends ("busstonh" volumes) are shown where an open lane ends with
// no open road to carry on; the `cartravh` on each vehicle takes it out there.
#pragma once

#include <vector>

#include "driving/TrafficNeighbours.h"
#include "driving/TrafficNetwork.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class RigidBody;
class SceneObject;
class Transform;
}  // namespace bd
class TrafficDriver;
class TrafficSound;

class TrafficSpawner : public bd::Component {
public:
    // A "busstonh" volume at a road end and the lanes that run into it.
    struct Exit {
        bd::SceneObject* volume = nullptr;
        std::vector<int> lanes;
    };

    TrafficNetwork network;
    // The pool of vehicles, hidden until placed.
    std::vector<TrafficDriver*> vehicles;
    // Every body on the road traffic keeps clear of: the pool's and the buses'.
    std::vector<const bd::RigidBody*> bodies;
    // Of `bodies`, the buses and the pool's vehicles on the road, made again at every step after
    // vehicles entered and left: what the drivers look at (they pass over the hidden pool then).
    std::vector<const bd::RigidBody*> onRoad;
    // The same bodies as they stand at the start of each step, shared by every driver.
    TrafficNeighbours neighbours;
    std::vector<Exit> exits;
    // The player's bus; the camera is the scene's active one unless `viewer` is set.
    const bd::Transform* player = nullptr;
    const bd::Transform* viewer = nullptr;
    // 0 off, 1 light, 2 normal, 3 heavy; below 0 the stored setting is read at start.
    int density = -1;
    // Metres round the player that are kept filled, and the least distance to enter at.
    float nearRadius = 1000.0f;
    float enterBeyond = 220.0f;
    // Vehicles further than this from every bus are distant (see TrafficDriver::distant), metres;
    // one comes near again within `nearBus` (the difference keeps one at the edge from flapping).
    float distantBeyond = 150.0f;
    float nearBus = 120.0f;
    // Distant vehicles further than this from every bus are remote (see TrafficDriver::remote),
    // metres; one is no longer remote within `nearerThanRemote`.
    float remoteBeyond = 300.0f;
    float nearerThanRemote = 270.0f;

    // Vehicles kept within `nearRadius` of the player at each density.
    static int vehiclesFor(int density);

    void start() override;
    // Physics step: every quarter second, vehicles out and in.
    void fixedUpdate() override;

    // Vehicles on the road, and of them within `nearRadius` of the player.
    int activeCount() const;
    int nearCount() const;
    // Tries to put one vehicle on the road near the player (or at a road end) out of the camera's
    // sight, or `anywhere` (as the scene starts); true when one went.
    bool spawnOne(bool anywhere = false);

private:
    struct Place {
        int lane = -1;
        float along = 0.0f;
        bd::Vec3 at{0.0f};
        glm::vec2 heading{0.0f, 1.0f};  // level direction of the lane there
    };
    void findPlaces(float nearest);
    void listLanePlaces();
    // No body within `radius` metres of `p`, nor one on the lane's line coming at a vehicle that
    // enters there along `heading` at `speed` m/s within the room it needs to stop short of it.
    // (Looks at the bodies listed by listStanding.)
    bool clearAt(bd::Vec3 p, float radius, glm::vec2 heading = {0.0f, 1.0f}, float speed = 0.0f) const;
    // The bodies on the road as they stand now, for clearAt.
    void listStanding();
    bool hidden(bd::Vec3 p) const;
    const bd::Transform* camera() const;
    void openExits();
    bool busInside(const Exit& e) const;
    void enterAndLeave();
    void listOnRoad();
    void markDistant();
    // Within `nearRadius` of the player (everywhere without one).
    bool isNear(bd::Vec3 p) const;
    // nearCount() while no vehicle entered since the last listOnRoad: the pool's vehicles on the
    // road are all in that list.
    int nearCountOnRoad() const;
    unsigned next();

    std::vector<Place> places_;
    // Each lane's places to enter at, and the box round them (level x, z).
    struct LanePlaces {
        std::vector<Place> places;
        glm::vec2 low{0.0f}, high{0.0f};
    };
    std::vector<LanePlaces> lanePlaces_;
    std::vector<glm::vec2> busesAt_;  // level, this step
    struct Standing {
        bd::Vec3 at{0.0f}, velocity{0.0f};
    };
    std::vector<Standing> standing_;  // see listStanding
    std::vector<TrafficDriver*> free_;
    std::vector<TrafficSound*> sounds_;  // of each of `vehicles` (or null), looked up at start
    std::vector<char> pooled_;        // of `bodies`, the pool's vehicles
    std::vector<TrafficDriver*> driverOf_;      // of `bodies`, the one of `vehicles` it carries (or null)
    std::vector<TrafficDriver*> onRoadDrivers_;  // of `onRoad`, the same
    float clock_ = 0.0f;
    float tick_ = 0.0f;
    float exitsCheckedAt_ = -1e9f;
    // Half the side of the square round an exit in which a rival bus keeps it shut, metres (the
    // exit's own half side and half a bus), and the rival's collider tag.
    static constexpr float kExitBusReach = 16.0f;
    static constexpr const char* kRivalTag = "cardetl";
    unsigned seed_ = 12345u;
    bool followStore_ = false;
    bool started_ = false;
    bool enteredSinceListed_ = true;  // a vehicle entered since the last listOnRoad (or none yet)
};
