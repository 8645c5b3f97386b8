// The ten route objects: each holds its bus stops (shelter, waiting passengers and the people who
// board, the bay painted on the road with "BUS STOP", the stop sign, trigger volume and reset placement), checkpoints
// with their place-name boards, filling stations, bus-stand bays and map volumes. Volumes are plain trigger objects
// here; the assembly attaches the route components.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Scene.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/driving/StopBoarding.h"
#include "scenes/island/IslandProps.h"
#include "scenes/island/NearbyTexts.h"
#include "scenes/island/PropColliders.h"
#include "scenes/island/PropLibrary.h"
#include "scenes/island/PropModels.h"

namespace scenes::parts {

namespace {

struct Models {
    bd::MeshPtr shelter = shelterModel();
    bd::MeshPtr passengers = passengersModel();
    bd::MeshPtr station = fillingStationModel();
    bd::MeshPtr stand = busStandModel();
    bd::MeshPtr sign = signBoardModel();
    bd::MeshPtr stopSign = PropLibrary::shared().solidMesh("bus_stop_sign");
    std::vector<bd::MeshPtr> people = [] {
        std::vector<bd::MeshPtr> out;
        for (int i = 0; i < kPassengerFigures; ++i)
            out.push_back(PropLibrary::shared().solidMesh("passenger_" + std::to_string(i)));
        return out;
    }();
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

void board(bd::Scene& scene, bd::SceneObject& parent, const Models& m, const world::Placement& at,
           const std::string& text) {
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

bd::TextMesh& writing(bd::Scene& scene, bd::SceneObject& parent, const char* name, const std::string& text,
                      float letter) {
    auto& o = scene.createObject(name, &parent);
    auto& t = o.addComponent<bd::TextMesh>();
    t.text = text;
    t.characterSize = letter;
    t.color = {1, 1, 1, 1};
    t.emissive = false;
    return t;
}

// The stop's bay painted on its lane: a yellow outline along the road's curve, and "BUS STOP"
// written on it for the driver coming in, as one static mesh.
bd::MeshPtr bayLines(const world::World& w, const world::BusStop& s) {
    auto mesh = std::make_shared<bd::Mesh>();
    mesh->name = "stopBay";
    const bd::Vec4 paint(0.96f, 0.80f, 0.12f, 1);
    const double half = w.volumes.busStop.z * 0.5, inner = 0.45, outer = w.profile.shoulderOuter() - 0.4;
    auto at = [&](double along, double left) {
        return glm::vec3(w.roadPosition(world::RoadPoint{s.where.road, s.where.at + along * s.where.dir, s.where.dir},
                                        left)) +
               glm::vec3(0, 0.03f, 0);
    };
    auto stripe = [&](glm::vec3 a, glm::vec3 b) {
        const glm::vec3 d = b - a;
        const float length = glm::length(d);
        if (length < 0.01f) return;
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) *
                            glm::mat4_cast(glm::rotation(glm::vec3(0, 0, 1), d / length));
        addBox(*mesh, m, {0.16f, 0.02f, length + 0.16f}, paint);
    };
    const int pieces = 8;
    for (int k = 0; k < pieces; ++k) {
        const double a = -half + 2.0 * half * k / pieces, b = -half + 2.0 * half * (k + 1) / pieces;
        stripe(at(a, inner), at(b, inner));
        stripe(at(a, outer), at(b, outer));
    }
    stripe(at(-half, inner), at(-half, outer));
    stripe(at(half, inner), at(half, outer));
    mesh->pack();  // untextured: 20 bytes a vertex while it waits, in another route, to be shown
    return mesh;
}

void stopFurniture(bd::Scene& scene, bd::SceneObject& root, const Models& m, const world::World& w,
                   const world::BusStop& s, NearbyTexts& nearby) {
    auto& bay = scene.createObject("stopBay", &root);
    auto& paint = bay.addComponent<bd::MeshRenderer>(bayLines(w, s), m.material);
    paint.isStatic = true;
    paint.castShadows = false;
    paint.batchOwnsMesh = true;  // made for this bay alone: once batched it lives on the GPU only
    // The words lie on the road, stretched along it as road writing is, at the bay's near end.
    const world::Placement word = w.roadPlacement(
        world::RoadPoint{s.where.road, s.where.at - w.volumes.busStop.z * 0.3 * s.where.dir, s.where.dir},
        (0.45 + w.profile.shoulderOuter() - 0.4) * 0.5);
    auto& text = writing(scene, root, "stopMarking", "BUS STOP", 0.42f);
    text.color = {0.96f, 0.80f, 0.12f, 1};
    text.transform().setPosition(word.position + glm::vec3(0, 0.05f, 0));
    text.transform().setRotation(word.rotation * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    text.transform().setLocalScale({1.0f, 2.4f, 1.0f});
    nearby.texts.push_back(&text);
    // The stop sign on the verge before the shelter, its face to the traffic coming in.
    const world::Placement at = w.roadPlacement(
        world::RoadPoint{s.where.road, s.where.at - (w.volumes.busStop.z * 0.5 + 2.0) * s.where.dir, s.where.dir},
        w.profile.shoulderOuter() + 1.6);
    auto& sign = placed(scene, root, "busStopSign", at);
    model(sign, m, m.stopSign);
    addModelCollider(sign, "bus_stop_sign");
    auto& label = writing(scene, sign, "busStopSignText", "බස් නැවතුම\nபேருந்து நிறுத்தம்\nBUS STOP", 0.13f);
    label.maxWidth = 1.25f;
    label.transform().setLocalPosition({0, kBusStopSignTextHeight, -0.06f});
    nearby.texts.push_back(&label);
}

// The stop's people, one object each at their place in the waiting group, hidden until they board.
void boardingPeople(bd::Scene& scene, bd::SceneObject& volume, const Models& m, const world::BusStop& s) {
    auto& group = placed(scene, volume, "boarding", s.shelter);
    auto& boarding = group.addComponent<StopBoarding>();
    for (int i = 0; i < kPassengerFigures; ++i) {
        auto& person = scene.createObject("passenger", &group);
        person.transform().setLocalPosition(passengerSpot(i));
        model(person, m, m.people[std::size_t(i)], false);
        boarding.people.push_back(&person);
    }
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
        auto& nearby = root.addComponent<NearbyTexts>();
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
            boardingPeople(scene, *stop.volume, m, s);
            stopFurniture(scene, root, m, w, s, nearby);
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
            // People waiting on the stand's platform for the next buses, facing the bay.
            for (float along : {-7.0f, 5.0f}) {
                auto& waiting = scene.createObject("standPassengers", &stand);
                waiting.transform().setLocalPosition({-0.9f, 0.2f, along});
                waiting.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
                model(waiting, m, m.passengers);
            }
            world::Placement boardAt = t.bay;
            boardAt.position += boardAt.rotation * glm::vec3(-4.5f, 0.0f, -16.0f);
            board(scene, root, m, boardAt, place + " bus stand");
        }
        for (const world::MapVolume& mv : ro.mapVolumes)
            rc.mapVolumes.push_back(&volume(scene, root, "mapVolume", mv.volume, "mapVolume"));
        root.setActive(false);
        out.push_back(std::move(rc));
    }
    return out;
}

}  // namespace scenes::parts
