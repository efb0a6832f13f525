// Paths that tweens move along: chains of cubic Bezier segments and Catmull-Rom splines.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace plat {

// Cubic Bezier segments given as start, control, control, end; each further segment adds control, control, end.
// Positions are looked up by arc length, so the speed along the path is even.
class BezierPath {
  public:
    BezierPath() = default;
    // Points: 4 for the first segment and 3 for each next one.
    explicit BezierPath(std::vector<glm::vec3> points);

    // The point at a fraction 0..1 of the path's length.
    glm::vec3 Point(float fraction) const;
    float Length() const { return length_; }
    int SegmentCount() const { return static_cast<int>(points_.size() >= 4 ? (points_.size() - 1) / 3 : 0); }

  private:
    glm::vec3 SegmentPoint(int segment, float t) const;
    std::vector<glm::vec3> points_;
    std::vector<float> table_;  // arc length at even parameter steps
    float length_ = 0.0f;
};

// A Catmull-Rom spline through points; the first and last point only shape the ends and are not passed through.
class Spline {
  public:
    Spline() = default;
    // With constantSpeed, fractions are of arc length; else of the parameter, segment by segment.
    explicit Spline(std::vector<glm::vec3> points, bool constantSpeed = true);

    glm::vec3 Point(float fraction) const;
    float Length() const { return length_; }
    const std::vector<glm::vec3>& Points() const { return points_; }

  private:
    glm::vec3 ParamPoint(float u) const;
    std::vector<glm::vec3> points_;
    std::vector<float> table_;
    float length_ = 0.0f;
    bool constantSpeed_ = true;
};

}  // namespace plat
