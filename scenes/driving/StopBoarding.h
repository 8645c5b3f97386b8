// Passengers seen boarding at a bus stop: once the stop is served (the bus stands in it with the
// door open, and the fare is paid), the waiting group gives way to its people one by one, who walk
// from the shelter to the bus's front door (round its nose when it stands the other way) and get
// in. They walk only while the door is open and the bus stands; a bus that drives off leaves the
// rest waiting at the shelter. The people have no colliders, so they never push or stop the bus.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class SceneObject;
class Transform;
}  // namespace bd
class conbush;

namespace scenes {

class StopBoarding : public bd::Component {
public:
    // Walking pace, metres per second, and the time between one person setting off and the next.
    static constexpr float kWalkSpeed = 1.8f;
    static constexpr float kSetOffGap = 0.7f;
    // How far a walker rises with each step, metres.
    static constexpr float kStepRise = 0.05f;
    // Where the people step in: beside the doorway on the bus's left, in the bus's own space.
    static constexpr bd::Vec3 kDoorStep{-1.75f, 0.0f, 5.35f};
    // Beyond this distance from the shelter the bus has left the stop, metres.
    static constexpr float kBusGone = 30.0f;

    // The served stop (read: conbush::busloadh) and the player bus whose door they walk to.
    conbush* stop = nullptr;
    bd::SceneObject* bus = nullptr;
    // The people, hidden until boarding starts; each stands at its own place of the group.
    std::vector<bd::SceneObject*> people;

    void start() override;
    void update() override;
    // How many have got in so far.
    int boarded() const { return boarded_; }

    // Where a walker at `at` heads next, in the bus's space: the door step, or a corner in front
    // of the bus for one who stands on its far side (a bus that came in facing the other way).
    static bd::Vec3 waypoint(const bd::Transform& bus, bd::Vec3 at);

private:
    struct Walker {
        bd::Vec3 home{0.0f};  // world position at the shelter
        float setOff = 0.0f;  // seconds of walking before this one starts
        bool in = false;
    };
    std::vector<Walker> walkers_;
    bool boarding_ = false;
    float walked_ = 0.0f;  // seconds the door has stood open for them
    bool atHome_ = false;  // everyone not in stands at the shelter, as put back there
    int boarded_ = 0;
};

}  // namespace scenes
