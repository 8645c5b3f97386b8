// Screenshot moments of a watched drive: when each happens, and the camera set for its picture.
#include "scenes/driving/ShotMoments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "driving/Autopilot.h"
#include "driving/AutopilotControls.h"
#include "driving/OpponentDriver.h"
#include "driving/TrafficDriver.h"
#include "driving/VELK_CarController.h"
#include "driving/gamecontrolerh.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "scenes/island/IslandCache.h"
#include "world/BusLoader.h"

namespace scenes {

namespace {
// Real metres above the sea from which a road counts as the hill country (the climb to it included).
constexpr double kHillCountry = 600.0;
// Metres from a town's centre within which the bus is in the town, and beyond which it is on the
// open road between towns (the island's places lie a few hundred metres apart).
constexpr float kInTown = 300.0f;
constexpr float kOutOfTown = 150.0f;
// Metres from the shoreline within which the road is the coast road.
constexpr float kOnCoast = 150.0f;
// Traffic vehicles within kBusyReach metres before the bus that make a busy stretch.
constexpr int kBusyCount = 5;
constexpr float kBusyReach = 120.0f;
// Seconds the door stands open before the stop's pictures (the passengers are on their way).
constexpr double kBoardingSeconds = 1.0;
// Seconds into the drive before the driver's-seat picture, and the speed it wants (speed unit).
constexpr double kCockpitAfter = 25.0;
constexpr float kMoving = 12.0f;
// An overtaking vehicle is level with the three-wheeler within kLevel metres along their way, kBeside
// metres to its right at most (in the lane beside), and at least kPassing m/s faster. Passes are seen
// up to kPassReach metres from the bus: traffic runs within a kilometre of it, and the camera goes
// to the pass.
constexpr float kLevel = 4.0f, kBesideMin = 1.8f, kBesideMax = 6.0f, kPassing = 1.0f, kPassReach = 900.0f;

float distanceToSegment(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
    const glm::dvec2 ab = b - a;
    const double len2 = glm::dot(ab, ab);
    const double t = len2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return float(glm::length(p - (a + ab * t)));
}
}  // namespace

ShotMoments::ShotMoments(bd::Scene& scene, const Autopilot* autopilot, bool night)
    : scene_(scene), autopilot_(autopilot), island_(loadedIsland()), night_(night) {
    cockpit_ = scene.findFirstActive<gamecontrolerh>();
    orbitPivot_ = scene.find("orbitCamera");
    orbitLens_ = scene.find("orbitCameraLens");
    for (const TrafficDriver* t : scene.findAll<TrafficDriver>()) traffic_.push_back(t);
    if (const OpponentDriver* rival = scene.findFirstActive<OpponentDriver>()) rival_ = &rival->object();
    const View chase{}, seat{.camera = 1};
    const View doorSide{.camera = 2, .yaw = 140.0f, .distance = 15.0f, .height = 3.5f};
    const View front{.camera = 2, .yaw = 180.0f, .distance = 11.0f, .height = 2.6f};
    const View behindRight{.camera = 2, .yaw = -30.0f, .distance = 28.0f, .height = 7.0f};
    // High behind the bus: the road ahead shows over its roof.
    const View overTheRoof{.camera = 2, .yaw = 0.0f, .distance = 24.0f, .height = 11.0f};
    // Behind the pass and a little above it, so both vehicles show side by side.
    const View atThePass{.camera = 2, .yaw = 0.0f, .distance = 13.0f, .height = 4.0f, .atSubject = true};
    moments_ = {{"stop-passengers", doorSide},
                {"route-board-front", front},
                {"traffic-waiting-behind-bus-at-stop", behindRight},
                {"cockpit", seat},
                {"busy-town", overTheRoof},
                {"three-wheeler-overtaken", atThePass}};
    if (night)
        moments_.push_back({"town-by-night-head-lamps", chase});
    else {
        moments_.push_back({"coast-road-day", chase});
        moments_.push_back({"hill-country-day", chase});
    }
}

std::string ShotMoments::afterFrame(double gameTime) {
    now_ = gameTime;
    if (start_ < 0.0) start_ = gameTime;
    const bool doorOpen = autopilot_ && autopilot_->controls && autopilot_->controls->doorOpen();
    doorOpenSince_ = doorOpen ? (doorOpenSince_ < 0.0 ? gameTime : doorOpenSince_) : -1.0;
    if (shooting_) {  // the frame just drawn held the picture; the next frame is the player's again
        shooting_ = false;
        pending_->taken = true;
        pending_ = nullptr;
        restoreView();
        return "";
    }
    if (pending_) {
        // The pass goes on while the picture settles: the camera keeps up with it.
        if (pending_->view.atSubject) aimAtSubject(pending_->view);
        if (gameTime - pendingSince_ < settleSeconds) return "";
        shooting_ = true;
        return pending_->name;
    }
    if (Moment* m = due()) {
        pending_ = m;
        pendingSince_ = gameTime;
        setView(m->view);
    }
    return "";
}

std::vector<std::string> ShotMoments::missing() const {
    std::vector<std::string> names;
    for (const Moment& m : moments_)
        if (!m.taken) names.push_back(m.name);
    return names;
}

ShotMoments::Moment* ShotMoments::due() {
    for (Moment& m : moments_)
        if (!m.taken && happening(m.name)) return &m;
    return nullptr;
}

bool ShotMoments::happening(const std::string& name) {
    if (!autopilot_) return false;
    const bool boarding = doorOpenSince_ >= 0.0 && now_ - doorOpenSince_ >= kBoardingSeconds &&
                          autopilot_->state() == Autopilot::State::Boarding;
    const bool moving = autopilot_->controller && autopilot_->controller->CurrentSpeed() > kMoving;
    if (name == "stop-passengers" || name == "route-board-front") return boarding;
    if (name == "traffic-waiting-behind-bus-at-stop")
        return doorOpenSince_ >= 0.0 && autopilot_->state() == Autopilot::State::Boarding && trafficWaitingBehind();
    if (name == "cockpit") return now_ - start_ > kCockpitAfter && moving;
    if (name == "busy-town") return trafficAhead(kBusyReach) >= kBusyCount && distanceToTown() < kInTown;
    if (name == "three-wheeler-overtaken") return threeWheelerBeingOvertaken();
    if (name == "town-by-night-head-lamps")
        return moving && autopilot_->controls && autopilot_->controls->headLampsOn() && distanceToTown() < kInTown;
    if (name == "coast-road-day") return moving && distanceToCoast() < kOnCoast && distanceToTown() > kOutOfTown;
    if (name == "hill-country-day")
        return moving && island_ && busPosition().y / elevationScale(island_->world) > kHillCountry &&
               distanceToTown() > kOutOfTown;
    return false;
}

void ShotMoments::setView(const View& view) {
    if (!cockpit_) return;
    cameraBefore_ = 0;
    for (std::size_t i = 0; i < cockpit_->camera.size(); ++i)
        if (cockpit_->camera[i] && cockpit_->camera[i]->activeSelf()) cameraBefore_ = int(i);
    if (view.camera == 2 && orbitPivot_ && orbitLens_) {
        pivotBefore_ = orbitPivot_->transform().localRotation();
        lensBefore_ = orbitLens_->transform().localPosition();
        lensRotationBefore_ = orbitLens_->transform().localRotation();
        orbitPivot_->transform().setLocalRotation(bd::euler(0.0f, view.yaw, 0.0f));
        orbitLens_->transform().setLocalPosition({0.0f, view.height, -view.distance});
        // Looks at the middle of the bus's side, about 1.5 m up.
        const float pitch = float(std::atan2(view.height - 1.5f, view.distance) * 180.0 / 3.14159265358979);
        orbitLens_->transform().setLocalRotation(bd::euler(pitch, 0.0f, 0.0f));
        if (view.atSubject) aimAtSubject(view);
    }
    cockpit_->cam(view.camera);
}

void ShotMoments::restoreView() {
    if (!cockpit_) return;
    if (orbitPivot_ && orbitLens_) {
        orbitPivot_->transform().setLocalRotation(pivotBefore_);
        orbitLens_->transform().setLocalPosition(lensBefore_);
        orbitLens_->transform().setLocalRotation(lensRotationBefore_);
    }
    cockpit_->cam(cameraBefore_);
}

bd::Vec3 ShotMoments::busPosition() const {
    return autopilot_ && autopilot_->controller ? autopilot_->controller->transform().position() : bd::Vec3(0.0f);
}

float ShotMoments::distanceToTown() const {
    if (!island_) return std::numeric_limits<float>::max();
    const bd::Vec3 p = busPosition();
    float best = std::numeric_limits<float>::max();
    for (const world::Place& place : island_->world.places)
        if (place.kind == "town" || place.kind == "small town" || place.kind == "bus stand")
            best = std::min(best, float(glm::length(glm::dvec2(place.position.x - p.x, place.position.z - p.z))));
    return best;
}

float ShotMoments::distanceToCoast() const {
    if (!island_) return std::numeric_limits<float>::max();
    const std::vector<glm::dvec2>& coast = island_->terrain.coast;
    const bd::Vec3 p = busPosition();
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < coast.size(); ++i)
        best = std::min(best, distanceToSegment({p.x, p.z}, coast[i], coast[i + 1]));
    return best;
}

// A vehicle (traffic, the rival or the bus) going the three-wheeler's way draws level with it in
// the lane on its right, faster than it: it is overtaking the three-wheeler.
bool ShotMoments::threeWheelerBeingOvertaken() {
    const bd::Vec3 bus = busPosition();
    struct Mover {
        const bd::SceneObject* object;
        float speed;  // m/s along its heading
    };
    std::vector<Mover> movers;
    auto bodySpeed = [](const bd::SceneObject& o) {
        const auto* body = o.getComponent<bd::RigidBody>();
        return body ? glm::dot(body->velocity(), o.transform().forward()) : 0.0f;
    };
    for (const TrafficDriver* t : traffic_)
        if (t->object().activeInHierarchy()) movers.push_back({&t->object(), t->speed()});
    if (rival_ && rival_->activeInHierarchy()) movers.push_back({rival_, bodySpeed(*rival_)});
    if (autopilot_->controller)
        movers.push_back({&autopilot_->controller->object(), bodySpeed(autopilot_->controller->object())});
    for (const TrafficDriver* w : traffic_) {
        if (w->kind->id != TrafficKind::Id::ThreeWheeler || !w->object().activeInHierarchy()) continue;
        const bd::Transform& at = w->object().transform();
        const bd::Vec3 ahead = at.forward(), right = at.right();
        if (glm::distance(at.position(), bus) > kPassReach) continue;
        for (const Mover& m : movers) {
            if (m.object == &w->object()) continue;
            const bd::Vec3 d = m.object->transform().position() - at.position();
            const float along = glm::dot(d, ahead), across = glm::dot(d, right);
            const bool sameWay = glm::dot(m.object->transform().forward(), ahead) > 0.8f;
            if (sameWay && std::abs(along) < kLevel && across > kBesideMin && across < kBesideMax &&
                m.speed > w->speed() + kPassing) {
                passed_ = &w->object();
                passer_ = m.object;
                return true;
            }
        }
    }
    return false;
}

// Behind the pair along the three-wheeler's way, a little to its left (the kerb side, away from
// the passing vehicle), kept above the ground, out of solids between it and the pair, and out of
// the bus's body.
void ShotMoments::aimAtSubject(const View& view) {
    if (!orbitLens_ || !passed_ || !passer_) return;
    const bd::Transform& slow = passed_->transform();
    const bd::Vec3 middle = (slow.position() + passer_->transform().position()) * 0.5f + bd::Vec3(0, 1.0f, 0);
    bd::Vec3 eye = slow.position() - slow.forward() * view.distance - slow.right() * 1.5f + bd::Vec3(0, view.height, 0);
    if (const auto* physics = scene_.findService<bd::PhysicsWorld>()) {
        bd::RaycastHit hit;
        if (physics->raycast(eye + bd::Vec3(0, 40, 0), eye - bd::Vec3(0, 40, 0), hit) && hit.point.y > eye.y - 2.5f)
            eye.y = hit.point.y + 2.5f;
        if (physics->sphereCast(middle, eye, 0.4f, hit)) eye = middle + glm::normalize(eye - middle) * hit.distance;
    }
    if (autopilot_->controller) {
        const bd::Transform& bus = autopilot_->controller->transform();
        const world::BusTuning::Body& body = world::gameBus().body;
        const bd::Vec3 local = bus.inverseTransformPoint(eye) - body.boxCentre;
        const bd::Vec3 reach = body.boxHalfSize + bd::Vec3(0.5f);
        if (std::abs(local.x) < reach.x && std::abs(local.y) < reach.y && std::abs(local.z) < reach.z)
            eye = bus.transformPoint(body.boxCentre + bd::Vec3(local.x, reach.y + 1.0f, local.z));
    }
    orbitLens_->transform().setPosition(eye);
    orbitLens_->transform().lookAt(middle);
}

// A traffic vehicle standing (or all but) in the bus's lane up to 35 m behind it.
bool ShotMoments::trafficWaitingBehind() const {
    const VELK_CarController* bus = autopilot_->controller;
    if (!bus) return false;
    const bd::Vec3 ahead = bus->transform().forward(), right = bus->transform().right();
    for (const TrafficDriver* t : traffic_) {
        if (!t->object().activeInHierarchy()) continue;
        const bd::Vec3 d = t->object().transform().position() - bus->transform().position();
        const float along = glm::dot(d, ahead), across = glm::dot(d, right);
        if (along < -6.0f && along > -35.0f && std::abs(across) < 2.5f && std::abs(t->speed()) < 1.5f) return true;
    }
    return false;
}

// Traffic vehicles within `metres` of the bus and before it (the chase camera sees them).
int ShotMoments::trafficAhead(float metres) const {
    const bd::Vec3 bus = busPosition();
    const bd::Vec3 ahead = autopilot_->controller ? autopilot_->controller->transform().forward() : bd::Vec3(0, 0, 1);
    int n = 0;
    for (const TrafficDriver* t : traffic_) {
        if (!t->object().activeInHierarchy()) continue;
        const bd::Vec3 d = t->object().transform().position() - bus;
        const float dist = glm::length(d);
        if (dist > 6.0f && dist < metres && glm::dot(d / dist, ahead) > 0.5f) ++n;
    }
    return n;
}

}  // namespace scenes
