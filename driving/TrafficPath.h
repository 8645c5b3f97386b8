// The stretch of lane a traffic vehicle drives on: points in driving order with their distance
// along, lanes appended at the far end as the vehicle picks its way on and dropped behind it, and
// the nearest point of the path to any position looked up in a window around a distance. Every
// vehicle asks these many times a step, so each segment's level start, run and heading are kept,
// the segment at a distance is read from a table of the segment every two metres along (lanes
// have points every 5 m, the curves through junctions every metre or so) rather than searched
// for, and the segments are kept in runs of four with a circle round each, so that a nearest
// point is looked for only in the runs that can hold one.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

class TrafficPath {
public:
    // Starts the path afresh with `points` (at least two).
    void reset(const std::vector<bd::Vec3>& points);
    // As reset, but leaving out the points more than `keep` metres behind distance `s` (the
    // distances of the others as reset gives them): a vehicle put on a long lane needs only the
    // stretch round it.
    void resetNear(const std::vector<bd::Vec3>& points, float s, float keep);
    // Appends `points` at the far end (the first one may repeat the end).
    void append(const std::vector<bd::Vec3>& points);
    // Ends the path at `s` (a point there, the points beyond it dropped); nothing when `s` is
    // at or past the end.
    void cutAfter(float s);
    // Drops the points more than `keep` metres behind `s` (distances stay as they were).
    void dropBehind(float s, float keep);
    bool empty() const { return points_.size() < 2; }
    // Distance of the first and last point, metres.
    float begin() const { return along_.empty() ? 0.0f : along_.front(); }
    float end() const { return along_.empty() ? 0.0f : along_.back(); }

    // The point `s` metres along (clamped to the ends).
    bd::Vec3 pointAt(float s) const;
    // Unit level direction of travel at `s`.
    bd::Vec3 headingAt(float s) const;
    // Unit level direction to the left of travel at `s`.
    bd::Vec3 leftAt(float s) const {
        const bd::Vec3 h = headingAt(s);
        return {-h.z, 0.0f, h.x};
    }
    // Turn over the 20 m after `s`, radians per metre.
    float curvatureAt(float s) const;
    // Of the level headings of the path between `from` and `to`, the two turned furthest to either
    // side of the first one; false where one of them turns a right angle or more away from it.
    bool headingSpread(float from, float to, glm::vec2& oneSide, glm::vec2& otherSide) const;
    // Distance along of the nearest point to `p` between `from` and `to`; `left` (optional) gets
    // how far `p` lies to the left of the path there (negative: right), metres.
    float locate(bd::Vec3 p, float from, float to, float* left = nullptr) const;
    // The same answer as locate, found faster when `guess` is a distance near the answer (where the
    // caller expects `p` to be along the path): the segment there is measured first, and with it
    // every run of segments whose circle lies further away is passed over at once.
    float locateNear(bd::Vec3 p, float from, float to, float guess, float* left = nullptr) const;

private:
    // Segment i runs from point i to point i + 1.
    struct Segment {
        glm::vec2 start{0.0f};  // level (x, z)
        glm::vec2 run{0.0f};    // level, to the next point
        float length2 = 0.0f;   // of `run`
        float length = 0.0f;    // of `run`
        bd::Vec3 heading{0.0f, 0.0f, 1.0f};
    };
    // A circle round the points of segments [first, first + kRun), level.
    struct Run {
        glm::vec2 centre{0.0f};
        float radius = 0.0f;
    };
    static constexpr std::size_t kRun = 4;
    // Runs kBlock at a time in a circle round theirs: a long window is searched block by block.
    static constexpr std::size_t kBlock = 8;
    std::size_t segmentAt(float s) const;
    void addSegment();
    // Brings the table of segments by distance up to the path's end; `from` is the first entry
    // that may be out of date.
    void markDistances(std::size_t from);
    void measureRun(std::size_t run);
    void measureBlock(std::size_t block);
    // Segment i's squared level distance to `q`, and where along it the nearest point lies, 0..1.
    float distance2(std::size_t i, glm::vec2 q, float& t, glm::vec2& off) const;
    // The nearest segment a search has met so far, the first of them where several are as near.
    struct Nearest {
        std::size_t index;
        float dist2 = 1e30f, t = 0.0f;
        glm::vec2 off{0.0f};
    };
    // Measures segment `i` from `q` and takes it into `n` when nearer (or as near and earlier);
    // true when taken.
    bool consider(Nearest& n, std::size_t i, glm::vec2 q) const;
    // The distance along and the left of the nearest point a search found.
    float answer(const Nearest& n, float from, float to, float* left) const;
    std::vector<bd::Vec3> points_;
    std::vector<float> along_;
    std::vector<Segment> segments_;
    std::vector<Run> runs_;
    std::vector<Run> blocks_;
    // The segment holding each distance begin() + k * kMark (k = 0, 1, ...) up to the end: where
    // a lookup starts, a step or two from the answer.
    static constexpr float kMark = 2.0f;
    std::vector<std::size_t> marks_;
    // The turns curvatureAt worked out lately, by the two segments they were measured between (a
    // driver asks for the same few again and again as it moves along a segment).
    struct Turn {
        std::size_t from = static_cast<std::size_t>(-1), to = 0;
        float perMetre = 0.0f;
    };
    void forgetTurns() const;
    mutable Turn turns_[8];
    mutable std::size_t nextTurn_ = 0;
};
