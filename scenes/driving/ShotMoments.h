// Moments of a watched drive worth a screenshot (`busdrive --drive CODE --autopilot --shots DIR`):
// the bus from outside at a stop with its passengers, its front route board, traffic waiting
// behind it there, the driver's seat, a busy town stretch, a three-wheeler being overtaken (by
// traffic, the rival or the bus, wherever on the road near the bus it happens), the coast road and
// the hill country by day, a town by night with the head lamps on. Each is taken once, from the
// camera that shows it best; the player's own camera comes back after the picture.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace bd {
class Scene;
class SceneObject;
}  // namespace bd
class Autopilot;
class AutopilotControls;
class TrafficDriver;
class gamecontrolerh;

namespace scenes {

struct Island;

class ShotMoments {
public:
    // Where a moment's picture is taken from: one of the cockpit's cameras, the orbit camera set at
    // `yaw` degrees round the bus (0 behind it, 90 on its right, 180 in front), `distance` metres
    // off and `height` metres up.
    struct View {
        int camera = 0;  // 0 chase, 1 driver's seat, 2 orbit
        float yaw = 0.0f, distance = 20.0f, height = 5.0f;
        // The orbit camera is set down behind what the moment is about (two vehicles side by side),
        // `distance` metres back along their way and `height` up, looking at them, instead of round
        // the bus; it follows them until the picture is taken.
        bool atSubject = false;
    };

    // Watches the driving scene `scene` (already started) driven by `autopilot`.
    ShotMoments(bd::Scene& scene, const Autopilot* autopilot, bool night);
    // After each frame: the name of the moment whose picture the next frame is to take, or empty.
    // Between a moment's start and its picture `settleSeconds` of game time pass (a frame or two:
    // the cameras are set at once, and the sight is still there).
    std::string afterFrame(double gameTime);
    // The moments not yet taken.
    std::vector<std::string> missing() const;

    static constexpr double settleSeconds = 0.25;

private:
    struct Moment {
        std::string name;
        View view;
        bool taken = false;
    };
    // The first moment not yet taken that the drive shows now, or null.
    Moment* due();
    bool happening(const std::string& name);
    void setView(const View& view);
    void restoreView();
    bd::Vec3 busPosition() const;
    float distanceToTown() const;
    float distanceToCoast() const;
    // A vehicle drawing level with a three-wheeler it overtakes; the pair is kept for the camera.
    bool threeWheelerBeingOvertaken();
    // Puts the orbit camera behind the pair the moment is about, looking at them.
    void aimAtSubject(const View& view);
    bool trafficWaitingBehind() const;
    int trafficAhead(float metres) const;

    bd::Scene& scene_;
    const Autopilot* autopilot_;
    const Island* island_ = nullptr;
    bool night_ = false;
    gamecontrolerh* cockpit_ = nullptr;
    bd::SceneObject* orbitPivot_ = nullptr;
    bd::SceneObject* orbitLens_ = nullptr;
    std::vector<const TrafficDriver*> traffic_;
    // The rival bus of the drive, if any.
    const bd::SceneObject* rival_ = nullptr;
    std::vector<Moment> moments_;
    Moment* pending_ = nullptr;
    double pendingSince_ = 0.0;
    bool shooting_ = false;
    double doorOpenSince_ = -1.0;
    double now_ = 0.0, start_ = -1.0;
    int cameraBefore_ = 0;
    bd::Quat pivotBefore_{1, 0, 0, 0}, lensRotationBefore_{1, 0, 0, 0};
    bd::Vec3 lensBefore_{0.0f};
    // The overtaken three-wheeler and the vehicle passing it.
    const bd::SceneObject* passed_ = nullptr;
    const bd::SceneObject* passer_ = nullptr;
};

}  // namespace scenes
