// Following a path of waypoints on the left lane, shared by every bus driven by code: where along
// the path a bus is and how far off it, pure-pursuit steering toward a point ahead (optionally moved
// sideways, to pull into a bay), and a speed plan that slows in time for the bends ahead, for a
// place where the bus must stand, and for a vehicle in front.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace bd {
class RigidBody;
class Transform;
}  // namespace bd

class PathFollower {
public:
    // Speeds and decelerations a speed plan may count on.
    struct SpeedLimits {
        // Speed on the open road, m/s.
        float cruise = 15.0f;
        // Sideways acceleration allowed in bends, m/s².
        float curveGrip = 2.2f;
        // Deceleration counted on when slowing for a bend, m/s².
        float curveBraking = 0.55f;
        // Deceleration counted on when slowing to stand at a place, m/s².
        float stopBraking = 0.55f;
    };

    // Replaces the path (points in driving order, metres); fewer than two points make no path.
    void setPath(std::vector<bd::Vec3> waypoints);
    bool hasPath() const { return waypoints_.size() >= 2; }
    const std::vector<bd::Vec3>& waypoints() const { return waypoints_; }
    // Metres from the first waypoint to the last.
    float length() const { return along_.empty() ? 0.0f : along_.back(); }

    // The point `s` metres along the path (clamped to its ends; a NaN is taken as the start).
    bd::Vec3 pointAt(float s) const;
    // Unit direction of travel at `s`, level.
    bd::Vec3 headingAt(float s) const;
    // Unit direction to the left of travel at `s`, level.
    bd::Vec3 leftAt(float s) const {
        const bd::Vec3 h = headingAt(s);
        return {-h.z, 0.0f, h.x};
    }
    // Turn per metre around `s` (radians per metre), from the change of heading over 16 m.
    float curvatureAt(float s) const;

    // Tracks the bus: finds the nearest point of the path near the one found last time (the path may
    // pass close to itself elsewhere) and updates progress() and offPath().
    void locate(bd::Vec3 position);
    // Tracks the bus from scratch: the nearest point of the whole path.
    void locateAnywhere(bd::Vec3 position);
    // Metres along the path of the point nearest `position`, searched between `from` and `to` metres.
    float distanceOf(bd::Vec3 position, float from, float to, float* sideways = nullptr) const;
    // Metres along the path of the bus's nearest point, as last located.
    float progress() const { return progress_; }
    // Sideways distance from the bus to the path, metres, as last located.
    float offPath() const { return offPath_; }

    // How far ahead pure pursuit aims at `speed` m/s, metres.
    static float lookahead(float speed);
    // Steering input (-1..1, right positive) that puts a bus with `wheelbase` metres between its axles
    // and `maxSteerDegrees` at full lock on the arc through `target`. `ahead` (optional) gets the
    // target's distance in front of the bus (negative when it lies behind).
    static float pursue(const bd::Transform& bus, bd::Vec3 target, float wheelbase, float maxSteerDegrees,
                        float* ahead = nullptr);

    // The highest speed (m/s) from which the bus, now at progress() going `speed` m/s, can still
    // slow down in time for every bend ahead and stand still at `standAt` metres along the path
    // (negative: nowhere).
    float plannedSpeed(float speed, const SpeedLimits& limits, float standAt) const;
    // The highest speed (m/s) that keeps a safe following distance to a vehicle `gap` metres ahead
    // (bumper to bumper) going `leadSpeed` m/s.
    static float followingSpeed(float gap, float leadSpeed, float braking);
    // The highest speed (m/s) that keeps that distance to every vehicle of `traffic` ahead in the lane
    // of the bus at `bus` (buses `busLength` metres long); shown vehicles only, `bus` itself skipped.
    float followingLimit(const bd::Transform& bus, const std::vector<const bd::RigidBody*>& traffic, float braking,
                         float busLength = 12.0f) const;

private:
    // A segment seen from above, as the nearest-point searches use it.
    struct FlatSegment {
        glm::vec2 from{0.0f}, span{0.0f};  // first point, and the way to the next one
        float length2 = 0.0f, length = 0.0f;
    };
    // A run of segments and a circle round all of them: a search skips the run when even the
    // circle is farther off than the nearest point found so far.
    struct SegmentRun {
        glm::vec2 centre{0.0f};
        float radius = 0.0f;
    };
    static constexpr std::size_t kRunLength = 4;
    // A bend's turn is taken between the points this far before and after it, metres.
    static constexpr float kBendStep = 8.0f;
    // Turn per metre at b of the way a, b, c (as curvatureAt has it).
    static float curvatureThrough(bd::Vec3 a, bd::Vec3 b, bd::Vec3 c);
    // Whether no segment of `run` can come nearer `p` than `best` metres.
    bool runFarther(std::size_t run, glm::vec2 p, float best) const;
    // The segment holding `s` metres (0 < s < length()): the last waypoint at or before it. Looked
    // for from the one found last time, as the speed plan asks for points a few metres apart.
    std::size_t segmentHolding(float s) const;
    // The point `s` metres along segment `i`.
    bd::Vec3 pointIn(std::size_t i, float s) const;
    // pointAt(s), its segment looked for from segment `from` on (then set to it): a march along
    // the path finds each segment a step or two from the one before.
    bd::Vec3 pointOnward(float s, std::size_t& from) const;

    std::vector<bd::Vec3> waypoints_;
    std::vector<float> along_;  // metres from the first waypoint to each one
    std::vector<FlatSegment> segments_;
    std::vector<SegmentRun> runs_;
    std::size_t segment_ = 0;              // segment of the nearest point
    mutable std::size_t lastHolding_ = 0;  // segment pointAt found last
    // Where distanceOf's window began and ended last time, in along_: the next window (the next
    // body looked at from the same place) starts and ends a step or two from there.
    mutable std::size_t lastFrom_ = 0, lastTo_ = 0;
    // The first k of along_ from `lo` on that is not before `x` (std::lower_bound), or, `after`,
    // beyond it (std::upper_bound): walked to from `hint` when that lies near, and kept there.
    std::size_t boundNear(float x, std::size_t lo, bool after, std::size_t& hint) const;
    float progress_ = 0.0f;
    float offPath_ = 0.0f;
};
