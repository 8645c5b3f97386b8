// Path following: nearest-point tracking, pure pursuit and the speed plan.
#include "driving/PathFollower.h"

#include <algorithm>
#include <cmath>

#include "driving/Footprint.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace {
// Half the width of a bus, and the room kept beside it to anything passed, metres.
constexpr float kBusHalfWidth = 1.25f;
constexpr float kSideMargin = 0.5f;
}  // namespace

void PathFollower::setPath(std::vector<bd::Vec3> waypoints) {
    waypoints_ = std::move(waypoints);
    along_.clear();
    lastHolding_ = 0;
    segments_.clear();
    runs_.clear();
    segment_ = 0;
    progress_ = offPath_ = 0.0f;
    if (waypoints_.empty()) return;
    along_.push_back(0.0f);
    for (std::size_t i = 1; i < waypoints_.size(); ++i)
        along_.push_back(along_.back() + glm::length(waypoints_[i] - waypoints_[i - 1]));
    for (std::size_t i = 0; i + 1 < waypoints_.size(); ++i) {
        FlatSegment seg;
        seg.from = {waypoints_[i].x, waypoints_[i].z};
        seg.span = glm::vec2(waypoints_[i + 1].x, waypoints_[i + 1].z) - seg.from;
        seg.length2 = glm::dot(seg.span, seg.span);
        seg.length = std::sqrt(seg.length2);
        segments_.push_back(seg);
    }
    for (std::size_t first = 0; first < segments_.size(); first += kRunLength) {
        // The run's points are the waypoints first .. first + kRunLength (its last segment's end).
        const std::size_t last = std::min(first + kRunLength, waypoints_.size() - 1);
        glm::vec2 low(1e30f), high(-1e30f);
        for (std::size_t k = first; k <= last; ++k) {
            low = glm::min(low, glm::vec2(waypoints_[k].x, waypoints_[k].z));
            high = glm::max(high, glm::vec2(waypoints_[k].x, waypoints_[k].z));
        }
        SegmentRun run{0.5f * (low + high), 0.0f};
        for (std::size_t k = first; k <= last; ++k)
            run.radius = std::max(run.radius, glm::length(glm::vec2(waypoints_[k].x, waypoints_[k].z) - run.centre));
        runs_.push_back(run);
    }
}

bool PathFollower::runFarther(std::size_t run, glm::vec2 p, float best) const {
    const SegmentRun& r = runs_[run];
    // Half a metre to spare for rounding far from the origin: only plainly farther runs are skipped,
    // so the search finds the very segment and distance it would find trying every one.
    return glm::length(p - r.centre) - r.radius > best + 0.5f;
}

bd::Vec3 PathFollower::pointAt(float s) const {
    const auto& w = waypoints_;
    if (w.empty()) return bd::Vec3(0.0f);
    if (!(s > 0.0f)) return w.front();  // at or before the start, or not a number
    if (s >= along_.back()) return w.back();
    return pointIn(segmentHolding(s), s);
}

bd::Vec3 PathFollower::pointIn(std::size_t i, float s) const {
    const auto& w = waypoints_;
    const float len = along_[i + 1] - along_[i];
    return len > 0.0f ? glm::mix(w[i], w[i + 1], (s - along_[i]) / len) : w[i];
}

bd::Vec3 PathFollower::pointOnward(float s, std::size_t& from) const {
    const auto& w = waypoints_;
    if (!(s > 0.0f)) return w.front();
    if (s >= along_.back()) return w.back();
    // The one segment with along_[i] <= s < along_[i + 1], as pointAt finds it.
    std::size_t i = std::min(from, along_.size() - 2);
    while (along_[i] > s) --i;         // ends at the first waypoint at the latest: 0 < s
    while (!(s < along_[i + 1])) ++i;  // ends before the last waypoint: s < length()
    from = i;
    return pointIn(i, s);
}

std::size_t PathFollower::segmentHolding(float s) const {
    // The one segment with along_[i] <= s < along_[i + 1], as a search from the start would find.
    const auto holds = [&](std::size_t i) { return along_[i] <= s && s < along_[i + 1]; };
    std::size_t i = std::min(lastHolding_, along_.size() - 2);
    for (int tries = 0; tries < 8 && !holds(i); ++tries) {
        if (s >= along_[i + 1])
            ++i;
        else if (i > 0)
            --i;
    }
    if (!holds(i)) i = std::size_t(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin()) - 1;
    lastHolding_ = i;
    return i;
}

bd::Vec3 PathFollower::headingAt(float s) const {
    const bd::Vec3 d = pointAt(s + 3.0f) - pointAt(s - 3.0f);
    const glm::vec2 flat(d.x, d.z);
    const float len = glm::length(flat);
    return len > 1e-4f ? bd::Vec3(flat.x / len, 0.0f, flat.y / len) : bd::Vec3(0, 0, 1);
}

float PathFollower::curvatureAt(float s) const {
    return curvatureThrough(pointAt(s - kBendStep), pointAt(s), pointAt(s + kBendStep));
}

float PathFollower::curvatureThrough(bd::Vec3 a, bd::Vec3 b, bd::Vec3 c) {
    const glm::vec2 d1(b.x - a.x, b.z - a.z), d2(c.x - b.x, c.z - b.z);
    const float l1 = glm::length(d1), l2 = glm::length(d2);
    if (l1 < 0.5f || l2 < 0.5f) return 0.0f;
    const float turn = std::acos(std::clamp(glm::dot(d1, d2) / (l1 * l2), -1.0f, 1.0f));
    return turn / (0.5f * (l1 + l2));
}

void PathFollower::locate(bd::Vec3 position) {
    if (!hasPath()) return;
    const auto& w = waypoints_;
    float best = 1e30f;
    const std::size_t last = w.size() - 1;
    const std::size_t from = segment_ > 3 ? segment_ - 3 : 0, to = std::min(last, segment_ + 30);
    for (std::size_t i = from; i < to; ++i) {
        const glm::vec2 a(w[i].x, w[i].z), b(w[i + 1].x, w[i + 1].z), p(position.x, position.z);
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(p - (a + ab * t));
        if (d < best) {
            best = d;
            segment_ = i;
            progress_ = along_[i] + t * std::sqrt(len2);
        }
    }
    offPath_ = best;
}

void PathFollower::locateAnywhere(bd::Vec3 position) {
    if (!hasPath()) return;
    const float s = distanceOf(position, 0.0f, length());
    segment_ = std::size_t(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin());
    segment_ = std::min(segment_ > 0 ? segment_ - 1 : 0, waypoints_.size() - 2);
    locate(position);
}

std::size_t PathFollower::boundNear(float x, std::size_t lo, bool after, std::size_t& hint) const {
    const std::size_t n = along_.size();
    // Waypoint k comes before the answer: the distances only grow, so those before are all first.
    const auto before = [&](std::size_t k) { return after ? !(x < along_[k]) : along_[k] < x; };
    std::size_t k = std::clamp(hint, lo, n);
    for (int step = 0; step < 8; ++step) {
        if (k > lo && !before(k - 1)) {
            --k;
        } else if (k < n && before(k)) {
            ++k;
        } else {
            hint = k;
            return k;
        }
    }
    const auto begin = along_.begin() + std::ptrdiff_t(lo);
    k = std::size_t((after ? std::upper_bound(begin, along_.end(), x) : std::lower_bound(begin, along_.end(), x)) -
                    along_.begin());
    hint = k;
    return k;
}

float PathFollower::distanceOf(bd::Vec3 position, float from, float to, float* sideways) const {
    float bestS = from, best = 1e30f;
    if (!hasPath()) return bestS;
    const glm::vec2 p(position.x, position.z);
    // Only the segments that reach into from..to (the distances only grow along the path).
    const std::size_t first = boundNear(from, 1, false, lastFrom_) - 1;
    if (first >= segments_.size() || along_[first] > to) {
        if (sideways) *sideways = best;
        return bestS;
    }
    const std::size_t last = std::min(boundNear(to, 0, true, lastTo_) - 1, segments_.size() - 1);
    // The run whose circle comes nearest is measured first, then every other run but those whose
    // circle lies plainly farther than the nearest point found so far. Of segments as near as each
    // other the first along the path is taken, so the answer is the one a search along the path
    // in order finds.
    const std::size_t firstRun = first / kRunLength, lastRun = last / kRunLength;
    // Every run from the first segment's to the last one's has a segment in range, all of whose
    // points lie within its circle: the nearest point is no farther than the nearest far side of one.
    // The runs' gaps (how much nearer than its centre a run's circle comes) are kept for the second
    // pass where the window holds no more runs than a few hundred metres do.
    float gaps[64];
    const bool keepGaps = lastRun - firstRun < std::size(gaps);
    float bound = 1e30f, nearestGap = 1e30f;
    std::size_t nearestRun = firstRun;
    for (std::size_t run = firstRun; run <= lastRun; ++run) {
        const float centre = glm::length(p - runs_[run].centre);
        bound = std::min(bound, centre + runs_[run].radius);
        const float gap = centre - runs_[run].radius;
        if (keepGaps) gaps[run - firstRun] = gap;
        if (gap < nearestGap) {
            nearestGap = gap;
            nearestRun = run;
        }
    }
    std::size_t bestIndex = segments_.size();
    float bestT = 0.0f;
    const auto measureRun = [&](std::size_t run) __attribute__((always_inline)) {
        const std::size_t a = std::max(first, run * kRunLength), b = std::min(last, run * kRunLength + kRunLength - 1);
        for (std::size_t i = a; i <= b; ++i) {
            const FlatSegment& seg = segments_[i];
            const float t =
                seg.length2 > 0.0f ? std::clamp(glm::dot(p - seg.from, seg.span) / seg.length2, 0.0f, 1.0f) : 0.0f;
            const float d = glm::length(p - (seg.from + seg.span * t));
            if (d < best || (d == best && i < bestIndex)) {
                best = d;
                bestIndex = i;
                bestT = t;
            }
        }
    };
    measureRun(nearestRun);
    // Half a metre to spare for rounding far from the origin: only plainly farther runs are skipped.
    for (std::size_t run = firstRun; run <= lastRun; ++run) {
        if (run == nearestRun) continue;
        const bool farther =
            keepGaps ? gaps[run - firstRun] > std::min(best, bound) + 0.5f : runFarther(run, p, std::min(best, bound));
        if (!farther) measureRun(run);
    }
    if (bestIndex < segments_.size()) bestS = along_[bestIndex] + bestT * segments_[bestIndex].length;
    if (sideways) *sideways = best;
    return bestS;
}

float PathFollower::lookahead(float speed) { return std::clamp(7.0f + 0.6f * speed, 9.0f, 24.0f); }

float PathFollower::pursue(const bd::Transform& bus, bd::Vec3 target, float wheelbase, float maxSteerDegrees,
                           float* ahead) {
    const bd::Vec3 toTarget = target - bus.position();
    const float x = glm::dot(toTarget, bus.right()), z = glm::dot(toTarget, bus.forward());
    if (ahead) *ahead = z;
    const float dist2 = std::max(1.0f, x * x + z * z);
    const float curvature = 2.0f * x / dist2;
    const float steerDegrees = glm::degrees(std::atan(wheelbase * curvature));
    const float maxSteer = maxSteerDegrees > 0.0f ? maxSteerDegrees : 30.0f;
    return std::clamp(steerDegrees / maxSteer, -1.0f, 1.0f);
}

float PathFollower::plannedSpeed(float speed, const SpeedLimits& limits, float standAt) const {
    float wanted = limits.cruise;
    if (!hasPath()) return 0.0f;
    const float end = standAt >= 0.0f ? std::min(standAt, along_.back()) : along_.back() + 1e6f;
    const float braking = std::min(limits.curveBraking, limits.stopBraking);
    const float span = speed * speed / (2.0f * std::max(0.05f, braking)) + 40.0f;
    // The bends are looked at kBendStep apart, each through its points kBendStep before and after:
    // those are mostly the middle and far points of the bend before, and are taken from there.
    float middleAt = NAN, farAt = NAN;
    bd::Vec3 middle(0.0f), far(0.0f);
    std::size_t onward = segment_;  // the segment of the point looked up last
    for (float ahead = 0.0f; ahead <= span; ahead += 8.0f) {
        const float s = progress_ + ahead;
        if (s >= end) {
            wanted = std::min(wanted, std::sqrt(2.0f * limits.stopBraking * std::max(0.0f, end - progress_)));
            break;
        }
        if (s > along_.back()) break;
        const float nearAt = s - kBendStep, nextFarAt = s + kBendStep;
        const bd::Vec3 a = nearAt == middleAt ? middle : nearAt == farAt ? far : pointOnward(nearAt, onward);
        const bd::Vec3 b = s == farAt ? far : pointOnward(s, onward);
        const bd::Vec3 c = pointOnward(nextFarAt, onward);
        middleAt = s;
        middle = b;
        farAt = nextFarAt;
        far = c;
        const float k = curvatureThrough(a, b, c);
        if (k > 1e-4f) wanted = std::min(wanted, std::sqrt(limits.curveGrip / k + 2.0f * limits.curveBraking * ahead));
    }
    return wanted;
}

float PathFollower::followingSpeed(float gap, float leadSpeed, float braking) {
    // Stand 10 m behind a stopped vehicle; on the move keep about two seconds between the buses.
    const float room = gap - 10.0f;
    if (room <= 0.0f) return 0.0f;
    const float stopIn = std::sqrt(2.0f * braking * room + std::max(0.0f, leadSpeed) * std::max(0.0f, leadSpeed));
    const float timeGap = std::max(0.0f, leadSpeed) + (room - 2.0f * std::max(0.0f, leadSpeed)) * 0.25f;
    return std::max(0.0f, std::min(stopIn, std::max(timeGap, 0.0f) + 0.5f));
}

float PathFollower::followingLimit(const bd::Transform& bus, const std::vector<const bd::RigidBody*>& traffic,
                                   float braking, float busLength) const {
    float limit = 1e6f;
    const float here = progress_;
    for (const bd::RigidBody* other : traffic) {
        if (!other || &other->transform() == &bus || !other->object().activeInHierarchy()) continue;
        const bd::Vec3 p = other->transform().position();
        if (glm::length(p - bus.position()) > 120.0f) continue;
        float sideways = 0.0f;
        const float s = distanceOf(p, here, here + 110.0f, &sideways);
        // In the lane: within 3 m of its middle, or further off but standing askew into it.
        const float reach = std::max(3.0f, kBusHalfWidth + kSideMargin + Footprint::of(*other, headingAt(s)).across);
        if (s <= here + 1.0f || sideways > reach) continue;
        const float leadSpeed = glm::dot(other->velocity(), headingAt(s));
        limit = std::min(limit, followingSpeed(s - here - busLength, leadSpeed, braking));
    }
    return limit;
}
