// Traffic path geometry: distances, points, headings and nearest points by segment.
#include "driving/TrafficPath.h"

#include <algorithm>
#include <cmath>

void TrafficPath::reset(const std::vector<bd::Vec3>& points) {
    forgetTurns();
    points_.clear();
    along_.clear();
    segments_.clear();
    runs_.clear();
    blocks_.clear();
    marks_.clear();
    append(points);
}

void TrafficPath::resetNear(const std::vector<bd::Vec3>& points, float s, float keep) {
    // The distances measured as append measures them, up to the last point at or before s - keep.
    std::size_t first = 0, kept = 0;
    float along = 0.0f, firstAlong = 0.0f;
    for (std::size_t k = 1; k < points.size(); ++k) {
        const float d = glm::length(glm::vec2(points[k].x - points[kept].x, points[k].z - points[kept].z));
        if (d < 0.05f) continue;
        along = along + d;
        kept = k;
        if (along > s - keep) break;
        first = k;
        firstAlong = along;
    }
    if (first == 0 || points.size() - first < 2) {
        reset(points);
        return;
    }
    forgetTurns();
    points_.assign(1, points[first]);
    along_.assign(1, firstAlong);
    segments_.clear();
    runs_.clear();
    blocks_.clear();
    marks_.clear();
    append(std::vector<bd::Vec3>(points.begin() + std::ptrdiff_t(first) + 1, points.end()));
}

void TrafficPath::measureRun(std::size_t run) {
    if (runs_.size() <= run) runs_.resize(run + 1);
    const std::size_t first = run * kRun, last = std::min(first + kRun, segments_.size());  // points first..last
    glm::vec2 lo(points_[first].x, points_[first].z), hi = lo;
    for (std::size_t k = first; k <= last; ++k) {
        lo = glm::min(lo, glm::vec2(points_[k].x, points_[k].z));
        hi = glm::max(hi, glm::vec2(points_[k].x, points_[k].z));
    }
    Run& r = runs_[run];
    r.centre = (lo + hi) * 0.5f;
    r.radius = 0.0f;
    for (std::size_t k = first; k <= last; ++k)
        r.radius = std::max(r.radius, glm::length(glm::vec2(points_[k].x, points_[k].z) - r.centre));
    measureBlock(run / kBlock);
}

void TrafficPath::measureBlock(std::size_t block) {
    blocks_.resize(std::min(blocks_.size(), (runs_.size() + kBlock - 1) / kBlock));
    if (blocks_.size() <= block) blocks_.resize(block + 1);
    const std::size_t first = block * kBlock, last = std::min(first + kBlock, runs_.size());
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (std::size_t k = first; k < last; ++k) {
        lo = glm::min(lo, runs_[k].centre - runs_[k].radius);
        hi = glm::max(hi, runs_[k].centre + runs_[k].radius);
    }
    Run& b = blocks_[block];
    b.centre = (lo + hi) * 0.5f;
    b.radius = 0.0f;
    for (std::size_t k = first; k < last; ++k)
        b.radius = std::max(b.radius, glm::length(runs_[k].centre - b.centre) + runs_[k].radius);
}

void TrafficPath::addSegment() {
    const bd::Vec3& a = points_[points_.size() - 2];
    const bd::Vec3& b = points_.back();
    Segment seg;
    seg.start = {a.x, a.z};
    seg.run = glm::vec2(b.x, b.z) - seg.start;
    seg.length2 = glm::dot(seg.run, seg.run);
    seg.length = std::sqrt(seg.length2);
    const bd::Vec3 d = b - a;
    const glm::vec2 flat(d.x, d.z);
    const float len = glm::length(flat);
    if (len > 1e-6f) seg.heading = bd::Vec3(flat.x / len, 0.0f, flat.y / len);
    segments_.push_back(seg);
    measureRun((segments_.size() - 1) / kRun);
}

void TrafficPath::append(const std::vector<bd::Vec3>& points) {
    forgetTurns();
    for (const bd::Vec3& p : points) {
        if (!points_.empty()) {
            const float d = glm::length(glm::vec2(p.x - points_.back().x, p.z - points_.back().z));
            if (d < 0.05f) continue;
            along_.push_back(along_.back() + d);
        } else {
            along_.push_back(0.0f);
        }
        points_.push_back(p);
        if (points_.size() >= 2) addSegment();
    }
    // The last mark may have stood on the old last segment for distances past the end.
    markDistances(marks_.empty() ? 0 : marks_.size() - 1);
}

void TrafficPath::markDistances(std::size_t from) {
    marks_.resize(std::min(marks_.size(), from));
    if (along_.size() < 2) return;
    const std::size_t last = along_.size() - 2;
    std::size_t i = marks_.empty() ? 0 : marks_.back();
    for (std::size_t k = marks_.size();; ++k) {
        const float s = along_.front() + float(k) * kMark;
        if (s > along_.back()) break;
        while (i < last && along_[i + 1] <= s) ++i;
        marks_.push_back(i);
    }
}

void TrafficPath::cutAfter(float s) {
    if (points_.size() < 2 || !(s < along_.back()) || !(s > along_.front())) return;
    forgetTurns();
    const bd::Vec3 at = pointAt(s);
    const std::size_t keep = segmentAt(s) + 1;  // points up to the segment's start
    points_.resize(keep);
    along_.resize(keep);
    segments_.resize(keep - 1);
    // The last run kept may have lost segments: measured again (append measures what it adds).
    runs_.resize((segments_.size() + kRun - 1) / kRun);
    blocks_.resize((runs_.size() + kBlock - 1) / kBlock);
    if (!runs_.empty()) measureRun(runs_.size() - 1);
    // Marks on the segments dropped are made again.
    marks_.erase(std::lower_bound(marks_.begin(), marks_.end(), keep - 1), marks_.end());
    append({at});
}

void TrafficPath::dropBehind(float s, float keep) {
    const std::size_t i = segmentAt(s - keep);
    if (i == 0 || points_.size() - i < 2) return;
    forgetTurns();
    points_.erase(points_.begin(), points_.begin() + std::ptrdiff_t(i));
    along_.erase(along_.begin(), along_.begin() + std::ptrdiff_t(i));
    segments_.erase(segments_.begin(), segments_.begin() + std::ptrdiff_t(i));
    // The runs start afresh from the new first segment.
    runs_.clear();
    blocks_.clear();
    for (std::size_t run = 0; run * kRun < segments_.size(); ++run) measureRun(run);
    markDistances(0);
}

// The last segment starting at or before `s` (the first and last segments take what lies beyond
// the ends). The distances grow strictly, so the segment marked just before `s` is walked to the
// right one in a step or two. Asked a hundred and more times a step: inlined where it is asked.
[[gnu::always_inline]] inline std::size_t TrafficPath::segmentAt(float s) const {
    const std::size_t n = along_.size();
    if (n < 2) return 0;
    const std::size_t last = n - 2;
    if (!(s > along_.front())) return std::isnan(s) ? last : 0;
    if (s >= along_.back()) return last;
    std::size_t i = marks_.empty() ? 0 : marks_[std::min(marks_.size() - 1, std::size_t((s - along_.front()) / kMark))];
    i = std::min(i, last);
    while (i > 0 && along_[i] > s) --i;
    while (i < last && along_[i + 1] <= s) ++i;
    return i;
}

bd::Vec3 TrafficPath::pointAt(float s) const {
    if (points_.empty()) return bd::Vec3(0.0f);
    if (points_.size() == 1) return points_.front();
    const std::size_t i = segmentAt(s);
    const float len = along_[i + 1] - along_[i];
    const float t = len > 0.0f ? std::clamp((s - along_[i]) / len, 0.0f, 1.0f) : 0.0f;
    return glm::mix(points_[i], points_[i + 1], t);
}

bd::Vec3 TrafficPath::headingAt(float s) const {
    if (points_.size() < 2) return {0.0f, 0.0f, 1.0f};
    return segments_[segmentAt(s)].heading;
}

float TrafficPath::curvatureAt(float s) const {
    if (points_.size() < 2) return 0.0f;
    const std::size_t i = segmentAt(s), j = segmentAt(s + 20.0f);
    for (const Turn& t : turns_)
        if (t.from == i && t.to == j) return t.perMetre;
    const bd::Vec3 a = segments_[i].heading, b = segments_[j].heading;
    const float turn = std::atan2(a.x * b.z - a.z * b.x, glm::dot(a, b));
    Turn& kept = turns_[nextTurn_];
    nextTurn_ = (nextTurn_ + 1) % std::size(turns_);
    kept = {i, j, std::abs(turn) / 20.0f};
    return kept.perMetre;
}

void TrafficPath::forgetTurns() const {
    for (Turn& t : turns_) t = Turn{};
}

bool TrafficPath::headingSpread(float from, float to, glm::vec2& oneSide, glm::vec2& otherSide) const {
    if (points_.size() < 2) return false;
    const std::size_t first = segmentAt(from), last = segmentAt(to);
    const glm::vec2 h0(segments_[first].heading.x, segments_[first].heading.z);
    oneSide = otherSide = h0;
    float least = 0.0f, most = 0.0f;  // sines of the turns from h0 (within a right angle: in order)
    for (std::size_t i = first; i <= last; ++i) {
        const glm::vec2 h(segments_[i].heading.x, segments_[i].heading.z);
        if (!(glm::dot(h, h0) > 0.0f)) return false;
        const float turn = h0.x * h.y - h0.y * h.x;
        if (turn < least) {
            least = turn;
            oneSide = h;
        } else if (turn > most) {
            most = turn;
            otherSide = h;
        }
    }
    return true;
}

// The two innermost steps of every nearest-point search, inlined into the searches (they are used
// only in this file).
[[gnu::always_inline]] inline float TrafficPath::distance2(std::size_t i, glm::vec2 q, float& t, glm::vec2& off) const {
    const Segment& seg = segments_[i];
    const glm::vec2 ab = seg.run;
    const float len2 = seg.length2;
    // Where q falls along the segment, 0..1; off either end it is the end itself, found
    // without the division (what the division would give there is exactly 0 or 1).
    const float ahead = glm::dot(q - seg.start, ab);
    t = !(len2 > 0.0f) || ahead <= 0.0f ? 0.0f : ahead >= len2 ? 1.0f : std::clamp(ahead / len2, 0.0f, 1.0f);
    off = q - (seg.start + ab * t);
    return glm::dot(off, off);
}

float TrafficPath::locate(bd::Vec3 p, float from, float to, float* left) const {
    if (points_.size() < 2) {
        if (left) *left = 0.0f;
        return from;
    }
    const glm::vec2 q(p.x, p.z);
    const std::size_t first = segmentAt(from), last = segmentAt(to);
    Nearest nearest{segments_.size()};
    if (first <= last && last - first < 2 * kRun) {
        for (std::size_t i = first; i <= last; ++i) consider(nearest, i, q);
    } else if (first <= last) {
        // The blocks of runs in the window, nearest circle first, and in each its runs, nearest
        // first; a block or run whose circle lies further than the nearest segment found so far
        // (with half a metre to spare for rounding) cannot hold a nearer one.
        struct Near {
            float bound;
            std::size_t index;
        };
        const auto insert = [](Near* order, std::size_t& count, const Run& circle, glm::vec2 at, std::size_t index) {
            const float gap = std::max(0.0f, glm::length(at - circle.centre) - circle.radius - 0.5f);
            std::size_t k = count++;
            for (; k > 0 && order[k - 1].bound > gap * gap; --k) order[k] = order[k - 1];
            order[k] = {gap * gap, index};
        };
        Near blocks[64];
        std::size_t blockCount = 0;
        const std::size_t firstRun = first / kRun, lastRun = last / kRun;
        const std::size_t firstBlock = firstRun / kBlock, lastBlock = lastRun / kBlock;
        if (lastBlock - firstBlock >= std::size(blocks)) {
            for (std::size_t i = first; i <= last; ++i) consider(nearest, i, q);
        } else {
            for (std::size_t block = firstBlock; block <= lastBlock; ++block)
                insert(blocks, blockCount, blocks_[block], q, block);
            for (std::size_t j = 0; j < blockCount && blocks[j].bound <= nearest.dist2; ++j) {
                Near runs[kBlock];
                std::size_t runCount = 0;
                const std::size_t runFrom = std::max(firstRun, blocks[j].index * kBlock);
                const std::size_t runTo = std::min(lastRun, blocks[j].index * kBlock + kBlock - 1);
                for (std::size_t run = runFrom; run <= runTo; ++run) insert(runs, runCount, runs_[run], q, run);
                for (std::size_t k = 0; k < runCount && runs[k].bound <= nearest.dist2; ++k) {
                    const std::size_t a = std::max(first, runs[k].index * kRun);
                    const std::size_t b = std::min(last, runs[k].index * kRun + kRun - 1);
                    for (std::size_t i = a; i <= b; ++i) consider(nearest, i, q);
                }
            }
        }
    }
    return answer(nearest, from, to, left);
}

[[gnu::always_inline]] inline bool TrafficPath::consider(Nearest& n, std::size_t i, glm::vec2 q) const {
    float t;
    glm::vec2 off;
    const float d = distance2(i, q, t, off);
    if (!(d < n.dist2 || (d == n.dist2 && i < n.index))) return false;
    n = {i, d, t, off};
    return true;
}

float TrafficPath::answer(const Nearest& n, float from, float to, float* left) const {
    float bestS = from, bestLeft = 0.0f;
    if (n.index < segments_.size()) {
        const Segment& seg = segments_[n.index];
        bestS = along_[n.index] + n.t * seg.length;
        // Left of travel: +Z turned toward -X (a positive turn about +Y goes +Z toward +X).
        bestLeft = seg.length > 0.0f ? (seg.run.x * n.off.y - seg.run.y * n.off.x) / seg.length : 0.0f;
    }
    if (left) *left = bestLeft;
    return std::clamp(bestS, from, to);
}

float TrafficPath::locateNear(bd::Vec3 p, float from, float to, float guess, float* left) const {
    if (points_.size() < 2) return locate(p, from, to, left);
    const std::size_t first = segmentAt(from), last = segmentAt(to);
    if (!(first <= last) || last - first < 2 * kRun) return locate(p, from, to, left);
    const glm::vec2 q(p.x, p.z);
    // The nearest segment, the first of them where several are as near: the same one locate finds,
    // as every segment that may be nearer than the best so far is measured.
    Nearest nearest{std::clamp(segmentAt(guess), first, last)};
    nearest.dist2 = distance2(nearest.index, q, nearest.t, nearest.off);
    if (!(nearest.dist2 < 1e30f)) return locate(p, from, to, left);  // no place to measure from
    float reach = std::sqrt(nearest.dist2);
    const std::size_t firstRun = first / kRun, lastRun = last / kRun;
    for (std::size_t run = firstRun; run <= lastRun; ++run) {
        // A run whose circle lies further than the best so far (with half a metre to spare for
        // rounding) cannot hold a nearer segment.
        const Run& circle = runs_[run];
        const glm::vec2 d = q - circle.centre;
        const float within = reach + circle.radius + 0.5f;
        if (glm::dot(d, d) > within * within) continue;
        const std::size_t a = std::max(first, run * kRun), b = std::min(last, run * kRun + kRun - 1);
        bool nearer = false;
        for (std::size_t i = a; i <= b; ++i) nearer = consider(nearest, i, q) || nearer;
        if (nearer) reach = std::sqrt(nearest.dist2);
    }
    return answer(nearest, from, to, left);
}
