/*
 * Samples a closed cardinal spline and computes points on a rotated ellipse. SetControlPoints does
 * all the spline work with the tension and resolution of that moment; Points only copies the
 * stored samples, so a new resolution also waits for the next SetControlPoints.
 */
#include "framework/util/curves.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kestrel::geom {

CardinalSpline::CardinalSpline(int resolution, float tension) : resolution_(resolution) {
    SetTension(tension);
}

void CardinalSpline::SetTension(float tension) {
    tension_ = std::clamp(tension, 0.0f, 1.0f);
}

std::vector<glm::vec3> CardinalSpline::Points() const {
    // Also thrown after an empty control list or a resolution below 1, as both leave no samples.
    if (points_.empty()) throw std::logic_error("No calculated points. Call SetControlPoints() to calculate the them.");
    return points_;
}

void CardinalSpline::SetControlPoints(std::vector<glm::vec3> controlPoints) {
    if (controlPoints.size() == 1) throw std::out_of_range("a closed spline needs at least two control points");
    controlPoints_ = std::move(controlPoints);
    float s = tension_;
    // Rows are the powers of t from 0 to 3, columns the weights of the four points. At tension 0.5
    // the t² row is 1, -2.5, 2, -0.5.
    matrix_ = {0, 1, 0, 0, -s, 0, s, 0, 2 * s, s - 3, 3 - 2 * s, -s, -s, 2 - s, s - 2, s};
    points_.clear();
    std::size_t m = controlPoints_.size();
    points_.reserve(m * static_cast<std::size_t>(std::max(resolution_, 0)));
    for (std::size_t i = 0; i < m; ++i) {
        // Indices wrap to close the curve: with four points, segment 0 uses 3, 0, 1, 2. Adding m
        // first keeps the unsigned index from going below zero.
        const glm::vec3 p[4] = {controlPoints_[(i + m - 1) % m], controlPoints_[i], controlPoints_[(i + 1) % m],
                                controlPoints_[(i + 2) % m]};
        for (int k = 0; k < resolution_; ++k) {
            // t stops short of 1, because that point is the next segment's first sample.
            float t = static_cast<float>(k) / static_cast<float>(resolution_);
            float power = 1;
            glm::vec3 sample(0);
            for (std::size_t r = 0; r < 4; ++r) {
                glm::vec3 row = matrix_[r * 4] * p[0] + matrix_[r * 4 + 1] * p[1] + matrix_[r * 4 + 2] * p[2] +
                                matrix_[r * 4 + 3] * p[3];
                sample += power * row;
                power *= t;
            }
            points_.push_back(sample);
        }
    }
}

Ellipse::Ellipse(glm::vec2 size, glm::quat rotation) : size_(size), rotation_(rotation) {
    if (size.x <= 0 || size.y <= 0) throw std::invalid_argument("Ellipse dimensions must be greater than zero.");
}

glm::vec2 Ellipse::GetPosition(float angle) const {
    float r = -angle * 0.017453292f;
    glm::vec3 p = rotation_ * glm::vec3(std::cos(r) * size_.x, std::sin(r) * size_.y, 0);
    return {p.x, p.y};
}

bool Ellipse::Equals(const Ellipse& other) const {
    // Compares squared length, so sizes may differ by about 0.00001.
    glm::vec2 d = size_ - other.size_;
    return glm::dot(d, d) < 9.99999944e-11f && glm::dot(rotation_, other.rotation_) > 0.999999f;
}

Ellipse Ellipse::Lerp(const Ellipse& from, const Ellipse& to, float phase) {
    // glm::lerp for quaternions asserts a factor within 0 to 1.
    float t = std::clamp(phase, 0.0f, 1.0f);
    glm::quat q = glm::normalize(glm::lerp(from.rotation_, to.rotation_, t));
    return Ellipse(from.size_ + (to.size_ - from.size_) * t, q);
}

}  // namespace kestrel::geom
