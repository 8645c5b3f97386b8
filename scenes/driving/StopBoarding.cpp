// Boarding: the people walk in turn from the shelter to the door while it stands open.
#include "scenes/driving/StopBoarding.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "route/conbush.h"

namespace scenes {

bd::Vec3 StopBoarding::waypoint(const bd::Transform& bus, bd::Vec3 at) {
    // The walking line beside the door side, and the lines just ahead of the nose and behind the tail.
    const float side = kDoorStep.x, nose = kDoorStep.z + 1.8f, tail = -kDoorStep.z - 1.8f;
    const bd::Vec3 local = bus.inverseTransformPoint(at);
    if (local.x < side + 0.3f) return kDoorStep;             // on the door side: straight there
    if (local.z > nose - 0.3f) return {side, 0.0f, nose};    // ahead of the bus: round its nose
    if (local.x > -side - 0.3f) return {-side, 0.0f, nose};  // beside its far side: to the front
    return {side, 0.0f, tail};                               // behind it: round its tail
}

void StopBoarding::start() {
    if (!stop && object().parent()) stop = object().parent()->getComponent<conbush>();
    walkers_.clear();
    for (std::size_t i = 0; i < people.size(); ++i) {
        Walker w;
        w.home = people[i]->transform().position();
        w.setOff = kSetOffGap * float(i);
        walkers_.push_back(w);
        people[i]->setActive(false);
    }
}

void StopBoarding::update() {
    if (!stop || !bus || boarded_ == int(walkers_.size())) return;
    if (!boarding_) {
        if (stop->busloadh != 1) return;
        // The stop has just been served: its waiting group is gone, its people take over.
        boarding_ = true;
        for (bd::SceneObject* p : people) p->setActive(true);
    }
    const bd::Transform& busAt = bus->transform();
    const bd::Vec3 door = busAt.transformPoint(kDoorStep);
    const bd::Vec3 shelter = walkers_.front().home;
    const bool gone = glm::distance(bd::Vec3(busAt.position()), shelter) > kBusGone;
    if (gone) {
        // Left behind: back to their places at the shelter, facing the road as before (once: they
        // stay there until a bus comes back for them).
        if (!atHome_)
            for (std::size_t i = 0; i < people.size(); ++i) {
                if (walkers_[i].in) continue;
                people[i]->transform().setPosition(walkers_[i].home);
                people[i]->transform().setRotation(object().transform().rotation());
            }
        atHome_ = true;
        walked_ = 0.0f;
        return;
    }
    if (conbush::doorOpen != 1 || !(std::abs(conbush::sped) < 1.0f)) return;
    walked_ += time().deltaTime();
    for (std::size_t i = 0; i < people.size(); ++i) {
        Walker& w = walkers_[i];
        if (w.in || walked_ <= w.setOff) continue;
        bd::Transform& t = people[i]->transform();
        const bd::Vec3 at = t.position();
        const bd::Vec3 aim = waypoint(busAt, at);
        const bool atDoor = aim == kDoorStep;
        bd::Vec3 to = busAt.transformPoint(aim) - at;
        to.y = 0.0f;
        const float left = glm::length(to);
        const float step = kWalkSpeed * time().deltaTime();
        if (atDoor && left <= std::max(step, 0.15f)) {
            w.in = true;
            ++boarded_;
            people[i]->setActive(false);
            continue;
        }
        const bd::Vec3 heading = to / left;
        bd::Vec3 next = at + heading * step;
        // The ground between the shelter and the road: from the shelter's height to the door's.
        const float fromHome = glm::length(glm::vec2(next.x - w.home.x, next.z - w.home.z));
        const float share = std::clamp(fromHome / std::max(fromHome + left - step, 0.01f), 0.0f, 1.0f);
        // A step's rise and fall, about one step every 0.7 m.
        next.y = w.home.y + (door.y - w.home.y) * share + kStepRise * std::abs(std::sin(fromHome * 4.5f));
        t.setPosition(next);
        t.setRotation(glm::angleAxis(std::atan2(heading.x, heading.z), bd::Vec3(0, 1, 0)));
        atHome_ = false;
    }
}

}  // namespace scenes
