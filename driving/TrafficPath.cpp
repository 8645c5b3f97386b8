// Traffic path geometry: distances, points, headings and nearest points by segment.
#include "driving/TrafficPath.h"

#include <algorithm>
#include <cmath>

void TrafficPath::reset(const std::vector<bd::Vec3>& points) {
    points_.clear();
    along_.clear();
    append(points);
}

void TrafficPath::append(const std::vector<bd::Vec3>& points) {
    for (const bd::Vec3& p : points) {
        if (!points_.empty()) {
            const float d = glm::length(glm::vec2(p.x - points_.back().x, p.z - points_.back().z));
            if (d < 0.05f) continue;
            along_.push_back(along_.back() + d);
        } else {
            along_.push_back(0.0f);
        }
        points_.push_back(p);
    }
}

void TrafficPath::dropBehind(float s, float keep) {
    const std::size_t i = segmentAt(s - keep);
    if (i == 0 || points_.size() - i < 2) return;
    points_.erase(points_.begin(), points_.begin() + std::ptrdiff_t(i));
    along_.erase(along_.begin(), along_.begin() + std::ptrdiff_t(i));
}

std::size_t TrafficPath::segmentAt(float s) const {
    if (along_.size() < 2) return 0;
    const auto it = std::upper_bound(along_.begin(), along_.end(), s);
    const std::size_t i = it == along_.begin() ? 0 : std::size_t(it - along_.begin()) - 1;
    return std::min(i, along_.size() - 2);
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
    const std::size_t i = segmentAt(s);
    const bd::Vec3 d = points_[i + 1] - points_[i];
    const glm::vec2 flat(d.x, d.z);
    const float len = glm::length(flat);
    return len > 1e-6f ? bd::Vec3(flat.x / len, 0.0f, flat.y / len) : bd::Vec3(0.0f, 0.0f, 1.0f);
}

float TrafficPath::curvatureAt(float s) const {
    const bd::Vec3 a = headingAt(s), b = headingAt(s + 20.0f);
    const float turn = std::atan2(a.x * b.z - a.z * b.x, glm::dot(a, b));
    return std::abs(turn) / 20.0f;
}

float TrafficPath::locate(bd::Vec3 p, float from, float to, float* left) const {
    if (points_.size() < 2) {
        if (left) *left = 0.0f;
        return from;
    }
    float bestS = from, best = 1e30f, bestLeft = 0.0f;
    const std::size_t last = segmentAt(to);
    for (std::size_t i = segmentAt(from); i <= last; ++i) {
        const glm::vec2 a(points_[i].x, points_[i].z), b(points_[i + 1].x, points_[i + 1].z), q(p.x, p.z);
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec2 off = q - (a + ab * t);
        const float d = glm::dot(off, off);
        if (d < best) {
            best = d;
            bestS = along_[i] + t * std::sqrt(len2);
            // Left of travel: +Z turned toward -X (a positive turn about +Y goes +Z toward +X).
            const float len = std::sqrt(len2);
            bestLeft = len > 0.0f ? (ab.x * off.y - ab.y * off.x) / len : 0.0f;
        }
    }
    if (left) *left = bestLeft;
    return std::clamp(bestS, from, to);
}
