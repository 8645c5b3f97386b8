// Presses on-screen controls for the keyboard and the gamepad the way a finger would: pointer down
// at the control's centre when an input goes down, pointer up when it is released, and drags round
// the steering wheel's centre for steering. Each input has its own pointer id, so keys, pad and
// fingers never take each other's presses. Knows no SDL: the window hands it input names.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/ControlBindings.h"

namespace bd {

class Scene;
class SceneObject;

class ControlPresser {
public:
    // Pointer id of the steering-wheel drag made by keys or stick.
    static constexpr int kWheelPointer = 90;
    // Pointer ids of key and pad presses start here (fingers use 0..89).
    static constexpr int kFirstInputPointer = 100;
    // Wheel angle of full lock, degrees (the on-screen wheel's own limit). Keys and pad turn the
    // wheel toward it, and back, at the scene's SteeringRates.
    static constexpr float kWheelFullTurn = 200.0f;

    // Presses what `bindings` name; with none, no input presses anything.
    explicit ControlPresser(std::vector<Binding> bindings = {});

    const std::vector<Binding>& bindings() const { return bindings_; }

    // An input went down: presses the first shown control of its binding. False when no binding
    // has the input or none of its controls is shown.
    bool inputDown(Scene& scene, const std::string& input);
    // The input was released: lifts what it pressed. False when it held nothing.
    bool inputUp(Scene& scene, const std::string& input);
    // An analog input moved: "pad:leftx" (-1..1) steers, proportionally on the wheel; the triggers
    // ("pad:lefttrigger", "pad:righttrigger", 0..1) press their controls past a threshold.
    void axis(Scene& scene, const std::string& input, float value);
    // Per frame: turns a wheel steered by keys or stick toward its target at the scene's turn rate;
    // once no input steers, turns it back to the middle at the return rate, then lets it go.
    void update(Scene& scene, float dt);
    // Lifts every pointer this presser holds (focus lost, scene left).
    void releaseAll(Scene& scene);
    // True while any key or pad input holds a control.
    bool holdsAnything() const { return !held_.empty() || wheel_.down; }

    // The first shown control of that name that has a rectangle on screen, or null.
    static SceneObject* findControl(Scene& scene, const std::string& name);
    // Screen centre of a control's rectangle, pixels.
    static Vec2 controlCentre(const SceneObject& control);

private:
    struct Held {
        int pointer = 0;
        Vec2 position{0.0f};
        bool steersWheel = false;
        int direction = 0;
    };
    struct Wheel {
        bool down = false;
        Vec2 centre{0.0f};
        float radius = 40.0f;
        // Where the pointer sits round the centre, degrees clockwise from straight up.
        float angle = 0.0f;
        int left = 0;
        int right = 0;
        float stick = 0.0f;
    };
    void sync(Scene& scene);
    int pointerFor(const std::string& input) const;
    const Binding* bindingFor(const std::string& input) const;
    Vec2 wheelPoint() const;

    std::vector<Binding> bindings_;
    // The control the steering targets turn; the stick drags it while it is shown.
    std::string wheelControl_;
    std::map<std::string, Held> held_;
    Wheel wheel_;
    const Scene* scene_ = nullptr;
};

}  // namespace bd
