// Traffic wiring: lanes from the roads, exits at the road ends, the vehicle pool, the spawner.
#include "scenes/driving/TrafficScene.h"

#include <map>
#include <string>

#include "driving/TrafficDriver.h"
#include "driving/TrafficSound.h"
#include "driving/TrafficSpawner.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerVolume.h"
#include "route/cartravh.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/driving/SoundLibrary.h"
#include "scenes/driving/TrafficModels.h"
#include "scenes/island/IslandCache.h"

namespace scenes {

namespace {

// Metres between lane points.
constexpr double kLaneStep = 5.0;
// Metres a traffic body floats above the road (its wheels are drawn below it).
constexpr float kClearance = 0.3f;

// Lanes of every road, both directions, with where each one leads.
TrafficNetwork buildLanes(const world::World& w, const parts::IslandObjects& sections, std::vector<int>& laneEndPlace,
                          std::vector<int>& laneStartPlace) {
    TrafficNetwork net;
    net.laneWidth = float(w.profile.laneWidth);
    std::map<std::string, const bd::SceneObject*> sectionObject;
    for (std::size_t i = 0; i < world::kRoadSections.size(); ++i)
        sectionObject[world::kRoadSections[i]] = sections.sections[i];
    std::map<int, int> roadsAt;  // place -> road ends there
    for (std::size_t r = 0; r < w.roads.size(); ++r) {
        const world::Road& road = w.roads[r];
        if (road.controlPlace.empty()) continue;
        roadsAt[road.controlPlace.front()]++;
        roadsAt[road.controlPlace.back()]++;
    }
    std::vector<int> laneRoad;
    for (std::size_t r = 0; r < w.roads.size(); ++r) {
        const world::Road& road = w.roads[r];
        const double length = road.line.length();
        if (length < 20.0 || road.controlPlace.empty()) continue;
        for (int dir : {1, -1}) {
            TrafficLane lane;
            lane.road = road.alwaysOpen() ? sections.openRoads : sectionObject[road.section];
            for (double s = 0.0; s < length + kLaneStep * 0.5; s += kLaneStep) {
                const double at = dir > 0 ? std::min(s, length) : std::max(0.0, length - s);
                lane.points.push_back(bd::Vec3(w.roadPosition({int(r), at, dir}, w.profile.laneWidth * 0.5)));
            }
            const int from = dir > 0 ? road.controlPlace.front() : road.controlPlace.back();
            const int to = dir > 0 ? road.controlPlace.back() : road.controlPlace.front();
            if (to >= 0) {
                lane.endPlace = bd::Vec3(w.places.at(std::size_t(to)).position);
                lane.endPlace.y = lane.points.back().y;
                lane.giveWay = roadsAt[to] >= 3;
            } else {
                lane.endPlace = lane.points.back();
            }
            lane.junctionRadius = float(w.profile.junctionSetback);
            net.lanes.push_back(std::move(lane));
            laneRoad.push_back(int(r));
            laneStartPlace.push_back(from);
            laneEndPlace.push_back(to);
        }
    }
    // A lane leads on to every lane of another road that starts where it ends.
    for (std::size_t a = 0; a < net.lanes.size(); ++a)
        for (std::size_t b = 0; b < net.lanes.size(); ++b)
            if (laneRoad[a] != laneRoad[b] && laneEndPlace[a] >= 0 && laneEndPlace[a] == laneStartPlace[b])
                net.lanes[a].next.push_back(int(b));
    net.measure();
    return net;
}

// The horns traffic sounds: the air horn for lorries and buses, a small beep for the rest.
bd::AudioClipPtr carHornFor(bool big) {
    static const bd::AudioClipPtr air = makeAirHorn(), beep = makeCarHorn();
    return big ? air : beep;
}

}  // namespace

TrafficSpawner& addTraffic(bd::Scene& scene, const Island& island, const parts::IslandObjects& sections,
                           bd::SceneObject& bus, const bd::AudioMixerGroupPtr& sounds) {
    const world::World& w = island.world;
    auto& root = scene.createObject("traffic");
    auto& spawner = root.addComponent<TrafficSpawner>();
    root.addComponent<TrafficLampsAtNight>();
    std::vector<int> endPlace, startPlace;
    spawner.network = buildLanes(w, sections, endPlace, startPlace);
    spawner.player = &bus.transform();

    // An exit at every place a lane ends: shown where the lane can go no further on this route.
    std::map<int, TrafficSpawner::Exit> exits;
    for (std::size_t i = 0; i < spawner.network.lanes.size(); ++i) {
        if (endPlace[i] >= 0) exits[endPlace[i]].lanes.push_back(int(i));
    }
    for (auto& [place, exit] : exits) {
        auto& o = scene.createObject("trafficExit", &root);
        o.tag = "busstonh";
        bd::Vec3 at(w.places.at(std::size_t(place)).position);
        at.y = spawner.network.lanes[std::size_t(exit.lanes.front())].points.back().y + 1.5f;
        o.transform().setPosition(at);
        o.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = {9.0f, 3.0f, 9.0f}, .meetsShyBodies = true});
        exit.volume = &o;
        spawner.exits.push_back(exit);
    }

    // The pool, in the kinds' shares, each vehicle woken with the scene and then kept hidden.
    spawner.bodies.push_back(bus.getComponent<bd::RigidBody>());
    for (bd::RigidBody* b : scene.findAll<bd::RigidBody>())
        if (b->object().tag == "cardetl") spawner.bodies.push_back(b);
    int made = 0;
    for (const TrafficKind& kind : TrafficKind::all()) {
        const int count =
            kind.id == TrafficKind::Id::PrivateBus ? kTrafficPool - made : kTrafficPool * kind.share / 100;
        for (int k = 0; k < count; ++k, ++made) {
            // On its own, not under the traffic object: its pose is read often and costs nothing then.
            auto& v = scene.createObject(std::string("traffic_") + std::string(kind.name));
            v.tag = "traffic";
            v.transform().setPosition({float(made) * 30.0f, -400.0f, 0.0f});
            const float h = kind.height - kClearance;
            auto& body = v.addComponent<bd::RigidBody>(bd::RigidBodyDef{
                .mass = kind.mass,
                .boxes = {{{0.0f, kClearance + h * 0.5f, 0.0f}, {kind.width * 0.5f, h * 0.5f, kind.length * 0.5f}}},
                .centerOfMass = {0.0f, kClearance + h * 0.4f, 0.0f},
                .friction = 0.3f,
                .angularDamping = 0.6f,
                // The driver holds it over the lane: it meets the other vehicles, not the road;
                // of the volumes on the road only the exits, which take it out (its cartravh).
                .meetsStatic = false,
                .shyOfTriggers = true});
            buildTrafficLooks(scene, v, kind, k);
            auto& driver = v.addComponent<TrafficDriver>();
            driver.kind = &kind;
            driver.network = &spawner.network;
            driver.others = &spawner.onRoad;
            driver.seed = 7919u * unsigned(made + 1);
            driver.rank = made;
            v.addComponent<cartravh>();
            auto& engine = v.addComponent<bd::AudioSource>();
            engine.clip = trafficEngine(kind.id);
            engine.outputAudioMixerGroup = sounds;
            auto& horn = v.addComponent<bd::AudioSource>();
            horn.clip = kind.id == TrafficKind::Id::Lorry || kind.id == TrafficKind::Id::PrivateBus ? carHornFor(true)
                                                                                                    : carHornFor(false);
            horn.outputAudioMixerGroup = sounds;
            auto& sound = v.addComponent<TrafficSound>();
            sound.driver = &driver;
            sound.engine = &engine;
            sound.horn = &horn;
            // The big diesels are heard furthest, the motorcycle least.
            const bool big = kind.id == TrafficKind::Id::Lorry || kind.id == TrafficKind::Id::PrivateBus;
            sound.loudness = big ? 0.8f : kind.id == TrafficKind::Id::Motorcycle ? 0.45f : 0.6f;
            spawner.vehicles.push_back(&driver);
            spawner.bodies.push_back(&body);
        }
    }
    return spawner;
}

}  // namespace scenes
