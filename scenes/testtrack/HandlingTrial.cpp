// Handling trials: each one loads the test track, presses the controls and reads the bus.
#include "scenes/testtrack/HandlingTrial.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>

#include "driving/BusControls.h"
#include "driving/VELK_CarController.h"
#include "driving/steeringwhl.h"
#include "platform/core/Engine.h"
#include "platform/input/ControlPresser.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/EventSystem.h"
#include "scenes/SceneList.h"
#include "scenes/testtrack/TestTrackLap.h"

namespace scenes {

namespace {

// Measures how the bus handles by driving it through its own controls in simulated steps of 1/60
// s. Each trial builds a Track, which loads the test track in an engine of its own, then holds
// keys or pedals until a speed, a wheel position or a time limit is reached. The figures come from
// game time and from the bus's position, and a trial whose track fails to load leaves its figure
// at zero.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFinger = 0;
constexpr float k50 = 50.0f;  // km/h

struct Track {
    std::unique_ptr<bd::Engine> engine;
    bd::Scene* scene = nullptr;
    VELK_CarController* bus = nullptr;
    bd::ControlPresser keys{busControls().bindings};

    // Leaves `bus` null when the scene does not load or holds no active bus, so ok() must be
    // checked before any other method is called. One frame runs here so that the scene has started
    // before a control is pressed.
    explicit Track(const std::string& dataDir) {
        engine = std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dataDir, .echoLog = false});
        registerScenes(engine->scenes());
        if (!engine->loadSceneNow(kTestTrackScene)) return;
        scene = &engine->scene();
        bus = scene->findFirstActive<VELK_CarController>();
        engine->frame(kFrame);
    }
    bool ok() const { return bus != nullptr; }
    void frame() {
        // The held keys are advanced by the same step as the engine and before it, so drive the
        // track through this method rather than through engine->frame().
        keys.update(*scene, float(kFrame));
        engine->frame(kFrame);
    }
    float kph() const { return bus->CurrentSpeed(); }
    double now() const { return engine->time().time(); }
    // Holds the accelerator until the bus reaches `kph`; false if it never does.
    bool accelerateTo(float target) {
        pressControl(*scene, kFinger, "accelerator");
        // Gives up after 5400 frames, which is 90 s of game time. The pedal is up again on return,
        // so the bus coasts from here.
        for (int i = 0; i < 60 * 90 && kph() < target; ++i) frame();
        releaseControl(*scene, kFinger, "accelerator");
        return kph() >= target;
    }
    // Holds `key` until the wheel stands at `value` (-1 or 1); the time it took, s.
    double steerKeyTo(const char* key, float value) {
        const double from = now();
        keys.inputDown(*scene, key);
        // Waits at most 600 frames (10 s) and then returns the time spent so far. The key is still
        // down on return: the caller either lifts it or keeps the lock on.
        for (int i = 0; i < 60 * 10 && std::abs(steeringwhl::steerVal - value) > 1e-3f; ++i) frame();
        return now() - from;
    }
    // Stops on a pedal from the present speed; the distance covered, metres.
    float stopOn(const char* pedal) {
        const bd::Vec3 start = bus->transform().position();
        const bd::Vec3 ahead = bus->transform().forward();
        pressControl(*scene, kFinger, pedal);
        float covered = 0.0f;
        for (int i = 0; i < 60 * 60; ++i) {
            frame();
            // Only travel along the heading at the start counts, so a sideways slide adds nothing.
            // When this value falls, the bus is moving backwards and `covered` keeps the furthest
            // point reached.
            const float along = glm::dot(bus->transform().position() - start, ahead);
            // Stopped, or already rolling back on the brake pedal.
            if (along < covered || kph() < 0.3f) break;
            covered = along;
        }
        releaseControl(*scene, kFinger, pedal);
        return covered;
    }
};

float lockToLock(const std::string& dataDir, float rollingKph) {
    Track t(dataDir);
    if (!t.ok()) return 0.0f;
    if (rollingKph > 0.0f) t.accelerateTo(rollingKph);
    // The run to full left is not timed; it only puts the wheel at -1 so that the timed run covers
    // the whole span from -1 to 1. A is lifted before D goes down, so the two keys never pull
    // against each other.
    t.steerKeyTo("A", -1.0f);
    t.keys.inputUp(*t.scene, "A");
    const double time = t.steerKeyTo("D", 1.0f);
    t.keys.inputUp(*t.scene, "D");
    return float(time);
}

void turningCircle(const std::string& dataDir, HandlingFigures& f) {
    Track t(dataDir);
    if (!t.ok()) return;
    t.steerKeyTo("D", 1.0f);  // full right lock, held
    // Walking pace: a touch of accelerator whenever the bus drops below 8 km/h.
    bd::Vec3 lo(1e9f), hi(-1e9f), cornerLo(1e9f), cornerHi(-1e9f);
    bool pedal = false;
    const double start = t.now();
    while (t.now() - start < 40.0) {
        const bool want = t.kph() < 8.0f;
        // Sends an event only when the wish changes, so the finger is not put down twice. At 7.9
        // km/h the pedal goes down once and stays down until the speed is back at 8.
        if (want != pedal) (want ? pressControl : releaseControl)(*t.scene, kFinger, "accelerator");
        pedal = want;
        t.frame();
        if (t.now() - start < 8.0) continue;                                     // settle into the circle first
        const bd::Vec3 wheel = t.bus->wheels[0].collider->worldPose().position;  // front left: outer
        // A point 1.25 m left of the bus's origin and 6.05 m ahead of it; in a right turn the left
        // side is the outer one.
        const bd::Vec3 corner = t.bus->transform().transformPoint({-1.25f, 0.0f, 6.05f});
        lo = glm::min(lo, wheel);
        hi = glm::max(hi, wheel);
        cornerLo = glm::min(cornerLo, corner);
        cornerHi = glm::max(cornerHi, corner);
    }
    if (pedal) releaseControl(*t.scene, kFinger, "accelerator");
    // The extents along x and z are each a diameter once a full turn has been driven, so no circle
    // centre is needed; extents of 22 m and 21 m give 21.5 m. The 32 s recorded at 8 km/h make
    // about 71 m of travel, against 69 m round a 22 m circle.
    f.turningCircleKerb = 0.5f * ((hi.x - lo.x) + (hi.z - lo.z));
    f.turningCircleWall = 0.5f * ((cornerHi.x - cornerLo.x) + (cornerHi.z - cornerLo.z));
}

}  // namespace

HandlingFigures measureHandling(const std::string& dataDir) {
    HandlingFigures f;
    f.lockToLockStanding = lockToLock(dataDir + "/lock0", 0.0f);
    f.lockToLock50 = lockToLock(dataDir + "/lock50", k50);
    turningCircle(dataDir + "/circle", f);
    {
        Track t(dataDir + "/accel");
        if (t.ok()) {
            const double from = t.now();
            // The figure stays at 0 when 50 km/h is not reached, so a timeout is not mistaken for
            // a time.
            if (t.accelerateTo(k50)) f.zeroTo50 = float(t.now() - from);
        }
    }
    for (const char* pedal : {"brake", "handbrake"}) {
        Track t(dataDir + "/" + pedal);
        // The first letter picks the field: 'b' for the brake, otherwise the hand brake. Each
        // pedal gets a new Track, so the second stop does not start from the state the first one
        // left.
        if (t.ok() && t.accelerateTo(k50)) (pedal[0] == 'b' ? f.brakePedalFrom50 : f.handBrakeFrom50) = t.stopOn(pedal);
    }
    return f;
}

void printHandling(std::ostream& out, const HandlingFigures& f) {
    // Fixed notation and one decimal stay set on the caller's stream afterwards, while setw holds
    // for one value and is repeated in each row.
    out << std::fixed << std::setprecision(1);
    out << "handling                          this bus    real 12 m coach\n";
    out << "lock to lock, keys, standing      " << std::setw(5) << f.lockToLockStanding
        << " s     3-4 s (4-5 turns of the wheel)\n";
    out << "lock to lock, keys, at 50 km/h    " << std::setw(5) << f.lockToLock50 << " s     (lock not used)\n";
    out << "turning circle, kerb to kerb      " << std::setw(5) << f.turningCircleKerb << " m     21-23 m\n";
    out << "turning circle, wall to wall      " << std::setw(5) << f.turningCircleWall
        << " m     23-25 m (at most 25 m by law)\n";
    out << "0-50 km/h                         " << std::setw(5) << f.zeroTo50 << " s     12-16 s loaded\n";
    out << "stop from 50 km/h, brake pedal    " << std::setw(5) << f.brakePedalFrom50
        << " m     15-20 m (5-6.5 m/s2)\n";
    out << "stop from 50 km/h, hand brake     " << std::setw(5) << f.handBrakeFrom50
        << " m     40-60 m (parking brake)\n";
}

}  // namespace scenes
