// The ten route objects: each holds its bus stops (shelter, waiting passengers, trigger volume and
// reset placement), checkpoints with their place-name boards, filling stations, bus-stand bays and
// map volumes. Volumes are plain trigger objects here; the assembly attaches the route components.
#include "platform/core/Scene.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/island/IslandProps.h"
#include "scenes/island/PropColliders.h"

namespace scenes::parts {

namespace {

struct Models {
    bd::MeshPtr shelter = shelterModel();
    bd::MeshPtr passengers = passengersModel();
    bd::MeshPtr station = fillingStationModel();
    bd::MeshPtr stand = busStandModel();
    bd::MeshPtr sign = signBoardModel();
    bd::MaterialPtr material = bd::makeMaterial("roadside", {1, 1, 1, 1});
};

bd::SceneObject& placed(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const world::Placement& p) {
    auto& o = scene.createObject(name, &parent);
    o.transform().setPosition(p.position);
    o.transform().setRotation(p.rotation);
    return o;
}

bd::SceneObject& volume(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const world::Volume& v,
                        const char* tag) {
    auto& o = placed(scene, parent, name, world::Placement{v.centre, v.rotation});
    o.tag = tag;
    o.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = v.size * 0.5f});
    return o;
}

void model(bd::SceneObject& o, const Models& m, const bd::MeshPtr& mesh, bool isStatic = true) {
    auto& r = o.addComponent<bd::MeshRenderer>(mesh, m.material);
    r.isStatic = isStatic;
}

void board(bd::Scene& scene, bd::SceneObject& parent, const Models& m, const world::Placement& at, const std::string& text) {
    auto& sign = placed(scene, parent, "placeSign", at);
    model(sign, m, m.sign);
    addModelCollider(sign, "sign_board");
    auto& label = scene.createObject("placeName", &sign);
    label.transform().setLocalPosition({0, 2.6f, -0.12f});
    auto& t = label.addComponent<bd::TextMesh>();
    t.text = text;
    t.characterSize = 0.42f;
    t.color = {1, 1, 1, 1};
    t.emissive = false;
}

}  // namespace

std::vector<RouteContents> buildRouteObjects(bd::Scene& scene, const Island& island) {
    const world::World& w = island.world;
    const Models m;
    std::vector<RouteContents> out;
    for (const world::RouteObject& ro : w.whelRod) {
        RouteContents rc;
        auto& root = scene.createObject("whelRod" + std::to_string(ro.index));
        rc.object = &root;
        for (const world::BusStop& s : ro.busStops) {
            RouteStop stop;
            stop.name = s.name;
            stop.volume = &volume(scene, root, "stop", s.volume, "busStop");
            auto& shelter = placed(scene, root, "shelter", s.shelter);
            model(shelter, m, m.shelter);
            addModelCollider(shelter, "shelter");
            // The people waiting are not batched: they leave when the stop is served.
            stop.passengers = &placed(scene, *stop.volume, "busraod", s.shelter);
            model(*stop.passengers, m, m.passengers, false);
            stop.resetPlacement = &placed(scene, *stop.volume, "transformMod", s.transformMod);
            rc.stops.push_back(stop);
        }
        for (const world::Checkpoint& c : ro.checkpoints) {
            rc.checkpoints.push_back({&volume(scene, root, "checkpoint", c.volume, "checkpoint"), c.locatBus});
            board(scene, root, m, c.sign, c.locatBus);
        }
        for (const world::GasStation& g : ro.gasStations) {
            rc.gasStations.push_back(&volume(scene, root, "gasStation", g.volume, "gasStation"));
            auto& station = placed(scene, root, "fillingStation", g.forecourt);
            model(station, m, m.station);
        }
        for (const world::Terminal& t : ro.terminals) {
            const std::string place = t.place >= 0 ? w.places[std::size_t(t.place)].name : t.id;
            rc.destinations.push_back({&volume(scene, root, "destination", t.volume, "destination"), place});
            // The stand's roof over the bay's kerb side (the bay lies left of the travel direction).
            world::Placement standAt = t.bay;
            standAt.position += standAt.rotation * glm::vec3(-2.6f, 0.0f, 0.0f);
            auto& stand = placed(scene, root, "busStand", standAt);
            model(stand, m, m.stand);
            world::Placement boardAt = t.bay;
            boardAt.position += boardAt.rotation * glm::vec3(-4.5f, 0.0f, -16.0f);
            board(scene, root, m, boardAt, place + " bus stand");
        }
        for (const world::MapVolume& mv : ro.mapVolumes) rc.mapVolumes.push_back(&volume(scene, root, "mapVolume", mv.volume, "mapVolume"));
        root.setActive(false);
        out.push_back(std::move(rc));
    }
    return out;
}

}  // namespace scenes::parts
