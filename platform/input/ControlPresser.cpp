// Key and pad presses turned into pointer events on the scene's event system.
#include "platform/input/ControlPresser.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/input/SteeringRates.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace bd {

namespace {
// Turns input names into pointer events: a plain press is a pointer down and up at the control's
// centre, while steering drags one shared pointer round the wheel. Key-like inputs enter through
// inputDown and inputUp; axis passes analog values on to those two or stores the stick's position
// for the wheel. held_ remembers what each input pressed, and the left and right counts in wheel_
// must match its steering entries. update has to run every frame, because the input calls give it
// no time and so can grab or let go of the wheel but not turn it.
constexpr float kStickDeadZone = 0.15f;
// The gap between the down and up thresholds stops a trigger resting near one of them from
// pressing and lifting over and over: at 0.3 it stays as it was.
constexpr float kTriggerDown = 0.35f;
constexpr float kTriggerUp = 0.2f;
constexpr float kStickDigitalDown = 0.5f;
constexpr float kStickDigitalUp = 0.3f;
// Largest step of the wheel pointer per drag event, degrees, so the wheel follows every part of
// the turn.
constexpr float kMaxDragStep = 12.0f;
}  // namespace

ControlPresser::ControlPresser(std::vector<Binding> bindings)
    : bindings_(std::move(bindings)), wheelControl_(steeringWheelControl(bindings_)) {}

SceneObject* ControlPresser::findControl(Scene& scene, const std::string& name) {
    for (auto& o : scene.objects())
        if (o->name == name && o->activeInHierarchy() && o->getComponent<RectTransform>()) return o.get();
    return nullptr;
}

Vec2 ControlPresser::controlCentre(const SceneObject& control) {
    auto* rect = control.getComponent<RectTransform>();
    if (!rect) return Vec2(0.0f);
    auto c = rect->screenCorners();
    return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

void ControlPresser::sync(Scene& scene) {
    if (scene_ == &scene) return;
    // A new scene has a new event system: whatever we held went with the old one.
    held_.clear();
    // Reset together with held_, since a count left with no entry to lower it would keep the wheel
    // turning.
    wheel_ = Wheel{};
    scene_ = &scene;
}

const Binding* ControlPresser::bindingFor(const std::string& input) const {
    for (const Binding& b : bindings_)
        if (std::find(b.inputs.begin(), b.inputs.end(), input) != b.inputs.end()) return &b;
    return nullptr;
}

// Numbers inputs by their place in the whole table, so an id needs no storage: if the first
// binding has two inputs they get 100 and 101, and the next binding starts at 102. An input listed
// twice gets its first place, in the binding bindingFor finds.
int ControlPresser::pointerFor(const std::string& input) const {
    int id = kFirstInputPointer;
    for (const Binding& b : bindings_) {
        for (const std::string& in : b.inputs) {
            if (in == input) return id;
            ++id;
        }
    }
    return id;
}

bool ControlPresser::inputDown(Scene& scene, const std::string& input) {
    sync(scene);
    if (held_.count(input)) return true;  // key repeat or a second report
    const Binding* binding = bindingFor(input);
    if (!binding) return false;
    for (const ControlTarget& target : binding->targets) {
        SceneObject* control = findControl(scene, target.control);
        if (!control) continue;
        Held h;
        h.pointer = pointerFor(input);
        if (target.action == ControlAction::Press) {
            h.position = controlCentre(*control);
            scene.service<EventSystem>().pointerDown(h.pointer, h.position);
        } else {
            h.steersWheel = true;
            h.direction = target.action == ControlAction::SteerLeft ? -1 : 1;
            (h.direction < 0 ? wheel_.left : wheel_.right)++;
            // The count is raised first so that update sees steering as active and puts the
            // pointer down at once.
            update(scene, 0.0f);
        }
        held_[input] = h;
        return true;
    }
    return false;
}

bool ControlPresser::inputUp(Scene& scene, const std::string& input) {
    sync(scene);
    auto it = held_.find(input);
    if (it == held_.end()) return false;
    Held h = it->second;
    held_.erase(it);
    if (h.steersWheel) {
        (h.direction < 0 ? wheel_.left : wheel_.right)--;
        update(scene, 0.0f);
    } else {
        scene.service<EventSystem>().pointerUp(h.pointer, h.position);
    }
    return true;
}

void ControlPresser::axis(Scene& scene, const std::string& input, float value) {
    sync(scene);
    bool held = held_.count(input) > 0;
    if (input == "pad:lefttrigger" || input == "pad:righttrigger") {
        if (!held && value > kTriggerDown) inputDown(scene, input);
        if (held && value < kTriggerUp) inputUp(scene, input);
        return;
    }
    if (input != "pad:leftx") return;
    // A wheel already held keeps the stick even if its control gets hidden, so the drag can still
    // be finished.
    if (wheel_.down || (!wheelControl_.empty() && findControl(scene, wheelControl_))) {
        wheel_.stick = value;
        update(scene, 0.0f);
        return;
    }
    // No wheel on screen: the stick presses the side buttons.
    bool leftHeld = held_.count("pad:leftx-") > 0, rightHeld = held_.count("pad:leftx+") > 0;
    // With no wheel, -0.6 presses left, -0.4 keeps it held and -0.2 lifts it.
    if (!leftHeld && value < -kStickDigitalDown) inputDown(scene, "pad:leftx-");
    if (leftHeld && value > -kStickDigitalUp) inputUp(scene, "pad:leftx-");
    if (!rightHeld && value > kStickDigitalDown) inputDown(scene, "pad:leftx+");
    if (rightHeld && value < kStickDigitalUp) inputUp(scene, "pad:leftx+");
}

Vec2 ControlPresser::wheelPoint() const {
    float a = glm::radians(wheel_.angle);
    return wheel_.centre + wheel_.radius * Vec2(std::sin(a), std::cos(a));
}

void ControlPresser::update(Scene& scene, float dt) {
    sync(scene);
    bool byStick = std::abs(wheel_.stick) > kStickDeadZone;
    bool active = byStick || wheel_.left > 0 || wheel_.right > 0;
    EventSystem& events = scene.service<EventSystem>();
    if (!active && !wheel_.down) return;
    if (!wheel_.down) {
        SceneObject* wheel = wheelControl_.empty() ? nullptr : findControl(scene, wheelControl_);
        if (!wheel) return;
        auto c = wheel->getComponent<RectTransform>()->screenCorners();
        float side = std::min(glm::length(c[1] - c[0]), glm::length(c[3] - c[0]));
        wheel_.centre = controlCentre(*wheel);
        // Well outside the wheel's dead zone round its centre, inside its rim.
        wheel_.radius = std::max(30.0f, side * 0.4f);
        wheel_.angle = 0.0f;
        wheel_.down = true;
        events.pointerDown(kWheelPointer, wheelPoint());
    }
    // The target is a share of full lock, left negative. A stick at 0.5 asks for 100 degrees and
    // outranks the keys. Keys compare counts: two left inputs against one right give -1, and equal
    // counts give 0 while the wheel stays held.
    float target = 0.0f;
    if (byStick)
        target = std::clamp(wheel_.stick, -1.0f, 1.0f);
    else if (active)
        target = float(wheel_.right > wheel_.left) - float(wheel_.left > wheel_.right);
    const float from = wheel_.angle;
    const float to = scene.service<SteeringRates>().step(from / kWheelFullTurn, target, dt) * kWheelFullTurn;
    // Small steps, so the wheel follows every part of the turn.
    const int steps = int(std::ceil(std::abs(to - from) / kMaxDragStep));
    // A turn of 30 degrees takes three steps of 10. The last step lands on `to` itself, not on a
    // rounded sum, so the exact test for zero below can succeed.
    for (int i = 1; i <= steps; ++i) {
        wheel_.angle = i == steps ? to : from + (to - from) * float(i) / float(steps);
        events.pointerMove(kWheelPointer, wheelPoint());
    }
    if (!active && wheel_.angle == 0.0f) {
        events.pointerUp(kWheelPointer, wheelPoint());
        wheel_.down = false;
    }
}

void ControlPresser::releaseAll(Scene& scene) {
    sync(scene);
    EventSystem& events = scene.service<EventSystem>();
    // Steering entries are skipped because they share the wheel's pointer, which is lifted once
    // below.
    for (auto& [input, h] : held_)
        if (!h.steersWheel) events.pointerUp(h.pointer, h.position);
    held_.clear();
    wheel_.left = wheel_.right = 0;
    wheel_.stick = 0.0f;
    // Let go at once: the wheel springs back by itself.
    if (wheel_.down) events.pointerUp(kWheelPointer, wheelPoint());
    wheel_.down = false;
    wheel_.angle = 0.0f;
}

}  // namespace bd
