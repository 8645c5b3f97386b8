// Centripetal Catmull-Rom centre lines (the same rule as world/tools/make_world.py).
#include "world/CentreLine.h"

#include <algorithm>
#include <cmath>

namespace world {

namespace {
// Turns a list of control points into a smooth line that passes through each of them, stored as
// short straight pieces with the distance travelled up to each point. The constructor does the
// curve work once; after that, a query by distance finds its piece by binary search and
// interpolates within it. Tangents come from two such points, headings from the flattened tangent,
// and the right-hand side from the heading.
int stepsFor(const glm::dvec3& a, const glm::dvec3& b) {
    // Pieces are about 2 m or shorter, with at least two per span: a 5 m span gives ceil(2.5) = 3.
    return std::max(2, static_cast<int>(std::ceil(glm::length(b - a) / 2.0)));
}
}  // namespace

CentreLine::CentreLine(const std::vector<glm::dvec3>& ctrl) {
    const std::size_t n = ctrl.size();
    if (n < 2) return;
    std::vector<glm::dvec3> p;
    p.reserve(n + 2);
    // Each span needs a neighbour on both sides, so the ends are mirrored outwards: control points
    // at 0 and 10 get an extra one at -10. This shifts the indices, so ctrl[i] is p[i + 1].
    p.push_back(ctrl[0] + (ctrl[0] - ctrl[1]));
    p.insert(p.end(), ctrl.begin(), ctrl.end());
    p.push_back(ctrl[n - 1] + (ctrl[n - 1] - ctrl[n - 2]));
    points_.push_back(ctrl[0]);
    std::vector<std::size_t> ctrlIndex{0};
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::dvec3 p0 = p[i], p1 = p[i + 1], p2 = p[i + 2], p3 = p[i + 3];
        const double t0 = 0.0;
        // Spacing the knots by the square root of the distance is what makes the curve
        // centripetal. The floor of 1e-6 keeps the divisions below from dividing by zero when two
        // control points coincide.
        const double t1 = t0 + std::max(std::sqrt(glm::length(p1 - p0)), 1e-6);
        const double t2 = t1 + std::max(std::sqrt(glm::length(p2 - p1)), 1e-6);
        const double t3 = t2 + std::max(std::sqrt(glm::length(p3 - p2)), 1e-6);
        const int steps = stepsFor(p1, p2);
        for (int k = 1; k <= steps; ++k) {
            if (k == steps) {
                // Stores the control point itself, so the line meets it without rounding error.
                points_.push_back(p2);
                continue;
            }
            const double t = t1 + (t2 - t1) * k / steps;
            const glm::dvec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
            const glm::dvec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
            const glm::dvec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
            const glm::dvec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
            const glm::dvec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
            points_.push_back(b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1)));
        }
        ctrlIndex.push_back(points_.size() - 1);
    }
    s_.resize(points_.size());
    s_[0] = 0.0;
    for (std::size_t i = 1; i < points_.size(); ++i) s_[i] = s_[i - 1] + glm::length(points_[i] - points_[i - 1]);
    for (std::size_t idx : ctrlIndex) controlS_.push_back(s_[idx]);
}

std::size_t CentreLine::segmentAt(double s) const {
    auto it = std::upper_bound(s_.begin(), s_.end(), s);
    std::size_t i = it == s_.begin() ? 0 : static_cast<std::size_t>(it - s_.begin()) - 1;
    // The cap keeps i + 1 a valid index when s is the full length. With fewer than two points the
    // subtraction would wrap round, so callers check for an empty line first.
    return std::min(i, points_.size() - 2);
}

glm::dvec3 CentreLine::pointAt(double s) const {
    if (points_.empty()) return {};
    s = std::clamp(s, 0.0, length());
    const std::size_t i = segmentAt(s);
    const double len = s_[i + 1] - s_[i];
    const double f = len > 0.0 ? (s - s_[i]) / len : 0.0;
    return points_[i] + (points_[i + 1] - points_[i]) * f;
}

glm::dvec3 CentreLine::tangentAt(double s) const {
    if (points_.size() < 2) return {0, 0, 1};
    const double h = 1.5;
    // Near an end the clamp shortens the window to one side: at s = 0 the direction is taken from
    // 0 to 1.5.
    const double a = std::clamp(s - h, 0.0, length());
    const double b = std::clamp(s + h, 0.0, length());
    glm::dvec3 d = pointAt(b) - pointAt(a);
    const double l = glm::length(d);
    return l > 1e-9 ? d / l : glm::dvec3(0, 0, 1);
}

glm::dvec3 CentreLine::headingAt(double s) const {
    glm::dvec3 t = tangentAt(s);
    t.y = 0.0;
    const double l = glm::length(t);
    return l > 1e-9 ? t / l : glm::dvec3(0, 0, 1);
}

// Up cross heading points right: a heading along +Z gives +X.
glm::dvec3 CentreLine::rightAt(double s) const { return glm::cross(glm::dvec3(0, 1, 0), headingAt(s)); }

}  // namespace world
