// Screenshot moments of a watched drive: when each happens, and the camera set for its picture.
#include "scenes/driving/ShotMoments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "driving/Autopilot.h"
#include "driving/AutopilotControls.h"
#include "driving/TrafficDriver.h"
#include "driving/VELK_CarController.h"
#include "driving/gamecontrolerh.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "scenes/island/IslandCache.h"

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
    const View chase{}, seat{.camera = 1};
    const View doorSide{.camera = 2, .yaw = 140.0f, .distance = 15.0f, .height = 3.5f};
    const View front{.camera = 2, .yaw = 180.0f, .distance = 11.0f, .height = 2.6f};
    const View behindRight{.camera = 2, .yaw = -30.0f, .distance = 28.0f, .height = 7.0f};
    const View behindLeft{.camera = 2, .yaw = 30.0f, .distance = 18.0f, .height = 6.0f};
    // High behind the bus: the road ahead shows over its roof.
    const View overTheRoof{.camera = 2, .yaw = 0.0f, .distance = 24.0f, .height = 11.0f};
    const View atTheVehicles{.camera = 2, .yaw = 0.0f, .distance = 20.0f, .height = 9.0f, .atSubject = true};
    moments_ = {{"stop-passengers", doorSide},
                {"route-board-front", front},
                {"traffic-waiting-behind-bus-at-stop", behindRight},
                {"cockpit", seat},
                {"busy-town", overTheRoof},
                {"three-wheeler-overtaken", atTheVehicles},
                {"bus-overtaking-three-wheeler", behindLeft}};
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
    if (name == "three-wheeler-overtaken") return threeWheelerOvertakenAhead();
    if (name == "bus-overtaking-three-wheeler") return moving && threeWheelerBesideBus();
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
        if (view.atSubject) orbitLens_->transform().lookAt(subject_);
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

// A traffic vehicle draws level with a three-wheeler it overtakes, 15 to 80 m ahead of the bus;
// the subject is the point between them.
bool ShotMoments::threeWheelerOvertakenAhead() {
    const bd::Vec3 bus = busPosition();
    const bd::Vec3 ahead = autopilot_->controller ? autopilot_->controller->transform().forward() : bd::Vec3(0, 0, 1);
    auto inFront = [&](bd::Vec3 p) {
        const bd::Vec3 d = p - bus;
        const float dist = glm::length(d);
        return dist > 15.0f && dist < 80.0f && glm::dot(d / dist, ahead) > 0.7f;
    };
    for (const TrafficDriver* t : traffic_) {
        const bd::RigidBody* slow = t->overtaking();
        if (!slow || !t->object().activeInHierarchy()) continue;
        const TrafficDriver* other = slow->object().getComponent<TrafficDriver>();
        const bd::Vec3 passing = t->object().transform().position(), passed = slow->object().transform().position();
        // Caught as the overtaker draws level: side by side, within a car's length.
        const bool level = glm::distance(passing, passed) < 9.0f;
        if (other && other->kind->id == TrafficKind::Id::ThreeWheeler && level && inFront(passing) && inFront(passed)) {
            subject_ = (passing + passed) * 0.5f;
            return true;
        }
    }
    return false;
}

// A three-wheeler going the bus's way beside it on its left, slower than the bus: the bus passes it.
bool ShotMoments::threeWheelerBesideBus() const {
    const VELK_CarController* bus = autopilot_->controller;
    if (!bus) return false;
    const bd::Vec3 ahead = bus->transform().forward(), right = bus->transform().right();
    for (const TrafficDriver* t : traffic_) {
        if (!t->object().activeInHierarchy() || t->kind->id != TrafficKind::Id::ThreeWheeler) continue;
        const bd::Vec3 d = t->object().transform().position() - bus->transform().position();
        const bool sameWay = glm::dot(t->object().transform().forward(), ahead) > 0.8f;
        if (sameWay && std::abs(glm::dot(d, ahead)) < 6.0f && glm::dot(d, right) < -2.0f && glm::dot(d, right) > -6.0f)
            return true;
    }
    return false;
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
