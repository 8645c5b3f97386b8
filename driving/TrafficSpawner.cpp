// Traffic spawner: density, entering out of sight, leaving far behind, exits at the road ends.
#include "driving/TrafficSpawner.h"

#include <algorithm>
#include <cmath>

#include "driving/TrafficDriver.h"
#include "driving/TrafficSound.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "progress/ProgressKeys.h"

namespace {
// Seconds between looks at the traffic round the player.
constexpr float kTick = 0.25f;
// Beyond this distance from the player a vehicle out of sight goes back to the pool, metres.
constexpr float kLeaveBeyond = 1250.0f;
// Metres from the player kept free when the road is filled at the start.
constexpr float kStartClear = 60.0f;
// Speed a vehicle enters at, as a share of its top speed.
constexpr float kEnterSpeed = 0.6f;
}  // namespace

int TrafficSpawner::vehiclesFor(int density) {
    static constexpr int kVehicles[4] = {0, 12, 30, 50};
    return kVehicles[std::clamp(density, 0, 3)];
}

unsigned TrafficSpawner::next() {
    seed_ = seed_ * 1103515245u + 12345u;
    return seed_ >> 8;
}

void TrafficSpawner::start() {
    sounds_.clear();
    for (TrafficDriver* v : vehicles) {
        if (v) v->neighbours = &neighbours;
        sounds_.push_back(v ? v->object().getComponent<TrafficSound>() : nullptr);
    }
    followStore_ = density < 0;
    if (followStore_)
        density = progress::getOr(prefs(), progress::keys::trafficDensity, progress::kDefaultTrafficDensity);
    density = std::clamp(density, 0, 3);
    network.measure();
    for (const Exit& e : exits)
        if (e.volume) e.volume->setActive(false);
    // The pool woke with the scene (so the bodies joined the world); it waits hidden.
    for (TrafficDriver* v : vehicles)
        if (v) v->object().setActive(false);
}

const bd::Transform* TrafficSpawner::camera() const {
    if (viewer) return viewer;
    const bd::Camera* c = bd::activeCamera(scene());
    return c ? &c->transform() : nullptr;
}

// Out of sight with room to spare (75° off the view's middle), so that a vehicle that enters does
// not drive into view at once.
bool TrafficSpawner::hidden(bd::Vec3 p) const { return !TrafficDriver::seenFrom(camera(), p, 0.26f); }

void TrafficSpawner::listStanding() {
    standing_.clear();
    for (const bd::RigidBody* b : bodies)
        if (b && b->object().activeInHierarchy()) standing_.push_back({b->transform().position(), b->velocity()});
}

bool TrafficSpawner::clearAt(bd::Vec3 p, float radius, glm::vec2 heading, float speed) const {
    for (const Standing& b : standing_) {
        const bd::Vec3 at = b.at;
        const glm::vec2 d(at.x - p.x, at.z - p.z);
        const float dist = glm::length(d);
        if (dist < radius) return false;
        // One on the lane's line coming at it (an overtaker in that lane) must have the room to stop.
        if (std::abs(d.x * heading.y - d.y * heading.x) > 2.5f) continue;
        const glm::vec2 closingVelocity = glm::vec2(b.velocity.x, b.velocity.z) - heading * speed;
        const float closing = std::max(0.0f, -glm::dot(closingVelocity, d) / dist);
        if (dist < radius + 1.5f * closing + closing * closing / 16.0f) return false;
    }
    return true;
}

// A rival bus standing in an exit's area (waiting at its start stand) would be taken off the road
// by it: the rival carries a remover of its own for its bay at the end of the route.
bool TrafficSpawner::busInside(const Exit& e) const {
    if (!e.volume) return false;
    const bd::Vec3 c = e.volume->transform().position();
    for (const bd::RigidBody* b : bodies) {
        if (!b || b->object().tag != kRivalTag || !b->object().activeInHierarchy()) continue;
        const bd::Vec3 d = b->transform().position() - c;
        if (std::abs(d.x) < kExitBusReach && std::abs(d.z) < kExitBusReach) return true;
    }
    return false;
}

// An exit is open where one of its lanes is open and no open road carries on from it, once no rival
// bus stands in it.
void TrafficSpawner::openExits() {
    for (const Exit& e : exits) {
        bool open = false;
        for (int lane : e.lanes) open = open || (network.open(lane) && network.openNext(lane).empty());
        open = open && !busInside(e);
        if (e.volume && e.volume->activeSelf() != open) e.volume->setActive(open);
    }
}

int TrafficSpawner::activeCount() const {
    int n = 0;
    for (const TrafficDriver* v : vehicles) n += v && v->object().activeSelf();
    return n;
}

bool TrafficSpawner::isNear(bd::Vec3 p) const {
    if (!player) return true;
    const bd::Vec3 d = p - player->position();
    return d.x * d.x + d.z * d.z <= nearRadius * nearRadius;
}

int TrafficSpawner::nearCountOnRoad() const {
    if (!player) return nearCount();
    // As isNear, with the player's place taken once.
    const bd::Vec3 centre = player->position();
    const float reach2 = nearRadius * nearRadius;
    int n = 0;
    for (const TrafficNeighbour& e : neighbours.all()) {
        if (!e.driver || !e.driver->object().activeSelf()) continue;
        const bd::Vec3 d = e.driver->transform().position() - centre;
        n += d.x * d.x + d.z * d.z <= reach2;
    }
    return n;
}

int TrafficSpawner::nearCount() const {
    if (!player) return activeCount();
    int n = 0;
    for (const TrafficDriver* v : vehicles)
        if (v && v->object().activeSelf()) n += isNear(v->transform().position());
    return n;
}

// Lane points every 10 m between `nearest` metres and `nearRadius` from the player, where a
// vehicle may enter; every lane's start at a road end is among them when in reach.
void TrafficSpawner::findPlaces(float nearest) {
    if (lanePlaces_.size() != network.lanes.size()) listLanePlaces();
    places_.clear();
    const bd::Vec3 centre = player ? player->position() : bd::Vec3(0.0f);
    auto inReach = [&](bd::Vec3 p) {
        const bd::Vec3 d = p - centre;
        const float dist2 = d.x * d.x + d.z * d.z;
        return !player || (dist2 <= nearRadius * nearRadius && dist2 >= nearest * nearest);
    };
    for (std::size_t i = 0; i < network.lanes.size(); ++i) {
        const LanePlaces& lane = lanePlaces_[i];
        if (lane.places.empty() || !network.open(int(i))) continue;
        // A lane that lies wholly beyond reach (a metre to spare) has no place in it.
        if (player) {
            const glm::vec2 c(centre.x, centre.z);
            const glm::vec2 gap = glm::max(glm::vec2(0.0f), glm::max(lane.low - c, c - lane.high));
            if (glm::length(gap) > nearRadius + 1.0f) continue;
        }
        for (const Place& p : lane.places)
            if (inReach(p.at)) places_.push_back(p);
    }
}

// Every lane point where a vehicle may enter, whatever the player's place: every 10 m from 20 m
// after the lane's start to 30 m before its junction.
void TrafficSpawner::listLanePlaces() {
    lanePlaces_.assign(network.lanes.size(), {});
    for (std::size_t i = 0; i < network.lanes.size(); ++i) {
        const TrafficLane& l = network.lanes[i];
        LanePlaces& out = lanePlaces_[i];
        float run = 0.0f;
        for (std::size_t k = 1; k < l.points.size(); k += 2) {
            const bd::Vec3 d = l.points[k] - l.points[k - 1];
            run += glm::length(glm::vec2(d.x, d.z));
            if (k + 1 < l.points.size()) {
                const bd::Vec3 e = l.points[k + 1] - l.points[k];
                run += glm::length(glm::vec2(e.x, e.z));
            }
            if (run < 20.0f || run > l.length - l.junctionRadius - 30.0f) continue;
            const bd::Vec3 at = l.points[std::min(k + 1, l.points.size() - 1)];
            const bd::Vec3 step = at - l.points[k - 1];
            const glm::vec2 heading = glm::length(glm::vec2(step.x, step.z)) > 1e-3f
                                          ? glm::normalize(glm::vec2(step.x, step.z))
                                          : glm::vec2(0.0f, 1.0f);
            const glm::vec2 flat(at.x, at.z);
            out.low = out.places.empty() ? flat : glm::min(out.low, flat);
            out.high = out.places.empty() ? flat : glm::max(out.high, flat);
            out.places.push_back({int(i), run, at, heading});
        }
    }
}

bool TrafficSpawner::spawnOne(bool anywhere) {
    std::vector<TrafficDriver*>& free = free_;
    free.clear();
    for (TrafficDriver* v : vehicles)
        if (v && !v->object().activeSelf()) free.push_back(v);
    if (free.empty() || places_.empty()) return false;
    TrafficDriver* v = free[next() % free.size()];
    listStanding();
    for (int attempt = 0; attempt < 12; ++attempt) {
        const Place& p = places_[next() % places_.size()];
        if ((!anywhere && !hidden(p.at)) ||
            !clearAt(p.at, v->kind->length + 14.0f, p.heading, v->kind->topSpeed * kEnterSpeed))
            continue;
        v->viewer = camera();
        v->place(p.lane, p.along, v->kind->topSpeed * kEnterSpeed);
        enteredSinceListed_ = true;
        return true;
    }
    return false;
}

// Only the pool's vehicles (tagged "traffic") come back on the road, and only here (place() is
// called by this spawner); the buses stay listed whatever they do, and the drivers still pass over
// what is hidden.
void TrafficSpawner::listOnRoad() {
    onRoad.clear();
    // Which bodies are the pool's is looked up once (the list is made with the scene).
    if (pooled_.size() != bodies.size()) {
        pooled_.clear();
        driverOf_.assign(bodies.size(), nullptr);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const bd::RigidBody* b = bodies[i];
            pooled_.push_back(b && b->object().tag == "traffic");
            for (TrafficDriver* v : vehicles)
                if (b && v && &v->object() == &b->object()) driverOf_[i] = v;
        }
    }
    onRoadDrivers_.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const bd::RigidBody* b = bodies[i];
        if (b && (!pooled_[i] || b->object().activeSelf())) {
            onRoad.push_back(b);
            onRoadDrivers_.push_back(driverOf_[i]);
        }
    }
    // The bodies move only in the physics step: what the drivers look at in this one is taken once.
    neighbours.rebuild(onRoad);
    enteredSinceListed_ = false;
}

void TrafficSpawner::fixedUpdate() {
    enterAndLeave();
    listOnRoad();
    markDistant();
}

// How far each vehicle on the road is from the nearest bus decides how closely it is driven.
void TrafficSpawner::markDistant() {
    busesAt_.clear();
    for (const TrafficNeighbour* n : neighbours.buses())
        if (n->body->object().activeInHierarchy()) busesAt_.push_back({n->position.x, n->position.z});
    // The vehicles on the road, where they stand this step (taken a moment ago with the road's list).
    const std::vector<TrafficNeighbour>& standing = neighbours.all();
    for (std::size_t k = 0; k < standing.size() && k < onRoadDrivers_.size(); ++k) {
        TrafficDriver* v = onRoadDrivers_[k];
        if (!v || !v->object().activeSelf()) continue;
        const bd::Vec3 p = standing[k].position;
        float nearest2 = 1e30f;
        for (const glm::vec2 bus : busesAt_) {
            const float dx = bus.x - p.x, dz = bus.y - p.z;
            nearest2 = std::min(nearest2, dx * dx + dz * dz);
        }
        const float edge = v->distant ? nearBus : distantBeyond;
        v->distant = nearest2 > edge * edge;
        const float remote = v->remote ? nearerThanRemote : remoteBeyond;
        v->remote = v->distant && nearest2 > remote * remote;
    }
}

void TrafficSpawner::enterAndLeave() {
    const float dt = time().fixedDeltaTime();
    clock_ += dt;
    if (clock_ - exitsCheckedAt_ >= 5.0f) {
        openExits();
        exitsCheckedAt_ = clock_;
    }
    const int target = vehiclesFor(density);
    if (!started_) {
        // The first step, before the player has seen the road: it is busy already, in view too.
        started_ = true;
        findPlaces(kStartClear);
        for (int tries = 0; tries < target * 4 && nearCount() < target; ++tries) spawnOne(true);
    }
    if ((enteredSinceListed_ ? nearCount() : nearCountOnRoad()) < target / 2) {
        // At the start (once the route has opened its roads) or after a jump of the bus (a reset):
        // the stretch is filled at once, out of sight as always.
        findPlaces(enterBeyond);
        for (int tries = 0; tries < target * 4 && nearCount() < target; ++tries) spawnOne();
    }
    tick_ += dt;
    if (tick_ < kTick) return;
    tick_ = 0.0f;
    // The settings panel may change the density on the road.
    if (followStore_)
        density = std::clamp(progress::getOr(prefs(), progress::keys::trafficDensity, progress::kDefaultTrafficDensity),
                             0, 3);
    const bd::Transform* view = camera();
    // Kept as vehicles go rather than counted again for each one.
    int near = nearCount();
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        TrafficDriver* v = vehicles[i];
        if (!v) continue;
        TrafficSound* sound = i < sounds_.size() ? sounds_[i] : nullptr;
        if (!v->object().activeSelf()) {
            // Gone from the road (an exit, stuck, far behind): its engine stops with it.
            if (sound) sound->silence();
            continue;
        }
        v->viewer = view;
        if (sound) sound->listener = view;
        const bd::Vec3 p = v->transform().position();
        const bd::Vec3 d = player ? p - player->position() : bd::Vec3(0.0f);
        const bool far = d.x * d.x + d.z * d.z > kLeaveBeyond * kLeaveBeyond;
        // Far behind, or one too many after the density was lowered: gone where nobody sees it.
        if ((far || near > target) && hidden(p)) {
            v->object().setActive(false);
            near -= isNear(p);
        }
    }
    if (nearCount() < target) {
        findPlaces(enterBeyond);
        for (int i = 0; i < 2 && nearCount() < target; ++i) spawnOne();
    }
}
