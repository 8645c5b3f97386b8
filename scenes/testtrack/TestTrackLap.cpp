// The lap driver: a pursuit of the centre line turned into finger moves on the steering wheel, and
// a target speed turned into pedal presses.
#include "scenes/testtrack/TestTrackLap.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "driving/VELK_CarController.h"
#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneList.h"
#include "scenes/testtrack/HandlingTrial.h"
#include "scenes/testtrack/LapGate.h"
#include "scenes/testtrack/TestTrackPath.h"
#include "world/BusLoader.h"

namespace scenes {

// Drives the bus round the loop with two simulated fingers, one on the steering wheel and one on
// the pedals. Each frame reads the bus's position and speed, finds the nearest sample of the path,
// aims the wheel at a point further on and picks a pedal from the curvature ahead; only then does
// the engine step. The second crossing of the start line switches the drive to a hand brake stop,
// and the handling trials follow once the lap is over.
std::optional<bd::Vec2> controlCentre(bd::Scene& scene, const std::string& name) {
    bd::SceneObject* o = scene.find(name);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    auto* rect = o->getComponent<bd::RectTransform>();
    if (!rect) return std::nullopt;
    return rect->screenPivot();
}

bool pressControl(bd::Scene& scene, int pointer, const std::string& name) {
    auto at = controlCentre(scene, name);
    if (!at) return false;
    scene.service<bd::EventSystem>().pointerDown(pointer, *at);
    return true;
}

// Looks the position up again, so the control must still be shown: if it has been hidden since the
// press, no pointer event is sent and the result is false.
bool releaseControl(bd::Scene& scene, int pointer, const std::string& name) {
    auto at = controlCentre(scene, name);
    if (!at) return false;
    scene.service<bd::EventSystem>().pointerUp(pointer, *at);
    return true;
}

namespace {

constexpr int kPedalFinger = 0;
constexpr int kWheelFinger = 1;
constexpr float kGripRadius = 100.0f;  // pixels from the wheel's centre

// Holds at most one pedal with one finger, switching only when asked for another.
class PedalFoot {
public:
    explicit PedalFoot(bd::Scene& scene) : scene_(scene) {}
    // Can be called every frame, since repeating the same name sends nothing. The old pedal is
    // released before the new one is pressed because both use the same finger; an empty name just
    // lets go.
    void hold(const std::string& pedal) {
        if (pedal == held_) return;
        if (!held_.empty()) releaseControl(scene_, kPedalFinger, held_);
        held_ = pedal;
        if (!held_.empty()) pressControl(scene_, kPedalFinger, held_);
    }

private:
    bd::Scene& scene_;
    std::string held_;
};

void printPosition(std::ostream& out, bd::Vec3 p) { out << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

}  // namespace

int runTestTrackLap(std::ostream& out, const std::string& dataDir) {
    bd::Engine engine(bd::EngineConfig{.dataDir = dataDir, .echoLog = false});
    registerScenes(engine.scenes());
    if (!engine.loadSceneNow(kTestTrackScene)) return 1;
    bd::Scene& scene = engine.scene();
    auto* cc = scene.findFirstActive<VELK_CarController>();
    auto* gate = scene.findFirstActive<LapGate>();
    // Read once and used by fingerAt for the whole lap, so the steering wheel must keep its place
    // on screen.
    auto wheelCentre = controlCentre(scene, "steerwheel");
    if (!cc || !gate || !wheelCentre) {
        out << "test track is missing its bus, start line or steering wheel\n";
        return 1;
    }
    const TestTrackPath& path = TestTrackPath::get();
    bd::Transform& bus = cc->transform();
    const double frame = 1.0 / 60.0;
    out << std::fixed << std::setprecision(1);
    out << "test track lap: " << path.length << " m loop, " << TestTrackPath::kStraight << " m straights, "
        << TestTrackPath::kRadius << " m curves\n";

    engine.frame(frame);  // start routines run
    // The wheel finger goes down level with the centre on the right and stays on the right half.
    bd::EventSystem& ui = scene.service<bd::EventSystem>();
    auto fingerAt = [&](float wheelAngle) {
        // Zero wheel angle puts the finger at (100, 0) from the centre, and 90 degrees at (0,
        // -100).
        const float a = glm::radians(90.0f + wheelAngle);
        return *wheelCentre + kGripRadius * bd::Vec2(std::sin(a), std::cos(a));
    };
    ui.pointerDown(kWheelFinger, fingerAt(0.0f));
    PedalFoot foot(scene);

    float travelled = 0.0f, maxSpeed = 0.0f, maxOffset = 0.0f, stopFrom = 0.0f, brakeSpeed = 0.0f;
    bd::Vec3 last = bus.position();
    double nextReport = 0.0;
    bool finishing = false, stopped = false;
    const double limit = 300.0;
    while (engine.time().time() < limit) {
        const bd::Vec3 p = bus.position();
        // Adds up the distance moved in each frame, so weaving about the centre line makes this
        // longer than the loop.
        travelled += glm::length(p - last);
        last = p;
        const float kph = cc->CurrentSpeed();
        const float mps = kph / 3.6f;
        maxSpeed = std::max(maxSpeed, kph);
        maxOffset = std::max(maxOffset, std::abs(path.lateralOffset(p)));
        const std::size_t here = path.nearest(p);

        if (engine.time().time() >= nextReport) {
            out << "t " << std::setw(5) << engine.time().time() << " s  speed " << std::setw(5) << kph
                << " km/h  distance " << std::setw(6) << travelled << " m  position ";
            printPosition(out, p);
            out << "\n";
            // Steps from the planned time rather than the current one, so reports stay on a 5 s
            // beat.
            nextReport += 5.0;
        }

        // Steering: pursue a point ahead on the centre line; the wheel's angle is the finger's.
        const float lookAhead = 12.0f + 0.6f * mps;
        // In the bus's own frame z points ahead and x to the right, so alpha below is the angle
        // from the heading to the target, positive to the right.
        const bd::Vec3 target = bus.inverseTransformPoint(path.points[path.ahead(here, lookAhead)]);
        const float alpha = std::atan2(target.x, target.z);
        // Pure pursuit: the steering angle of the arc that passes through both the bus and the
        // target. With a 6 m wheelbase, a target 18 m ahead and sin(alpha) = 0.1, it is atan(1.2 /
        // 18), about 3.8 degrees.
        const float steerDeg = glm::degrees(std::atan(2.0f * world::gameBus().wheelbase * std::sin(alpha) / lookAhead));
        // The wheel gives less steering at speed; the finger turns it further to make up.
        const float wheelAngle =
            std::clamp(steerDeg / (cc->maxSteerAngle * cc->steerShare(mps)) * 200.0f, -120.0f, 120.0f);
        ui.pointerMove(kWheelFinger, fingerAt(wheelAngle));

        // Speed: slow for a curve coming up within braking distance, quick on the straights.
        if (!finishing && gate->crossings >= 2) {
            // Set once and not cleared, so the bus keeps braking to a stop and the start of the
            // stopping distance is stored only once.
            finishing = true;
            stopFrom = travelled;
            brakeSpeed = kph;
        }
        if (finishing) {
            foot.hold("handbrake");
            if (kph < 0.5f) {
                stopped = true;
                break;
            }
        } else {
            // Takes the sharpest curvature found every 4 m over 30 m plus v*v/2, the distance
            // needed to stop at 1 m/s2. At 80 km/h that is about 277 m, so the bus slows well
            // before the curve.
            float curve = 0.0f;
            for (float ahead = 0.0f; ahead < 30.0f + mps * mps / 2.0f; ahead += 4.0f)
                curve = std::max(curve, path.curvature[path.ahead(here, ahead)]);
            const float wanted = curve > 0.0f ? 45.0f : 80.0f;
            // The gap between the two limits keeps the pedals from alternating: for 80 km/h the
            // bus accelerates below 78, brakes above 86 and coasts between.
            foot.hold(kph < wanted - 2.0f ? "accelerator" : kph > wanted + 6.0f ? "brake" : "");
        }
        engine.frame(frame);
    }
    foot.hold("");
    ui.pointerUp(kWheelFinger, fingerAt(0.0f));
    engine.frame(frame);

    // Judged by the widest offset of the whole drive, measured at the bus's origin and not at its
    // sides.
    const bool onRoad = maxOffset < TestTrackPath::kRoadWidth * 0.5f;
    out << "lap " << (stopped ? "done" : "not finished") << " in " << gate->lastCrossingTime << " s: distance "
        << travelled << " m, top speed " << maxSpeed << " km/h, widest line " << maxOffset << " m off centre, "
        << "hand brake from " << brakeSpeed << " km/h stopped in " << (travelled - stopFrom) << " m\n";
    out << "final position ";
    printPosition(out, bus.position());
    out << ", start line crossed " << gate->crossings << " times\n";
    // Runs even when the lap was not finished, and its figures do not affect the return value.
    printHandling(out, measureHandling(dataDir + "/handling"));
    return stopped && onRoad ? 0 : 1;
}

}  // namespace scenes
