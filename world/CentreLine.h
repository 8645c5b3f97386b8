// A road's smooth centre line: a centripetal Catmull-Rom curve through control points, sampled
// densely and measured by arc length (metres from the first control point).
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace world {

class CentreLine {
public:
    CentreLine() = default;
    // Builds the curve through `controlPoints` (at least two, world metres).
    explicit CentreLine(const std::vector<glm::dvec3>& controlPoints);

    // Total length in metres.
    double length() const { return s_.empty() ? 0.0 : s_.back(); }
    // Distance along the line of control point `i`.
    double controlPointAt(std::size_t i) const { return controlS_.at(i); }
    // Point on the line `s` metres from its start (clamped to the line).
    glm::dvec3 pointAt(double s) const;
    // Unit direction of travel at `s` (increasing s), including its slope.
    glm::dvec3 tangentAt(double s) const;
    // Unit horizontal direction of travel at `s`.
    glm::dvec3 headingAt(double s) const;
    // Unit horizontal vector to the right of the direction of increasing s.
    glm::dvec3 rightAt(double s) const;
    // Dense samples (about every 2 m) and their distances.
    const std::vector<glm::dvec3>& samples() const { return points_; }
    const std::vector<double>& distances() const { return s_; }

private:
    std::size_t segmentAt(double s) const;
    std::vector<glm::dvec3> points_;
    std::vector<double> s_;
    std::vector<double> controlS_;
};

}  // namespace world
