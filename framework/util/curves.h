// A closed cardinal spline through control points, and an ellipse outline.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace kestrel::geom {

class ICardinalSpline {
  public:
    virtual ~ICardinalSpline() = default;
    virtual float Tension() const = 0;
    virtual void SetTension(float tension) = 0;
    // A copy of the sampled curve; throws std::logic_error before anything was sampled.
    virtual std::vector<glm::vec3> Points() const = 0;
    virtual void SetControlPoints(std::vector<glm::vec3> controlPoints) = 0;
};

// Tension 0.5 is the Catmull-Rom spline. Every segment gets Resolution samples, the first at its control point.
class CardinalSpline : public ICardinalSpline {
  public:
    CardinalSpline() = default;
    CardinalSpline(int resolution, float tension);

    float Tension() const override { return tension_; }
    // Clamped to [0, 1]; the curve changes at the next SetControlPoints.
    void SetTension(float tension) override;
    std::vector<glm::vec3> Points() const override;
    // Throws std::out_of_range for a single control point; none samples nothing.
    void SetControlPoints(std::vector<glm::vec3> controlPoints) override;
    int Resolution() const { return resolution_; }
    void SetResolution(int resolution) { resolution_ = resolution; }

  private:
    float tension_ = 0.5f;
    int resolution_ = 10;
    std::array<float, 16> matrix_{};
    std::vector<glm::vec3> controlPoints_;
    std::vector<glm::vec3> points_;
};

class Ellipse {
  public:
    // Throws std::invalid_argument unless both semi-axes are above 0.
    explicit Ellipse(glm::vec2 size, glm::quat rotation = glm::quat(1, 0, 0, 0));

    glm::vec2 Size() const { return size_; }
    void SetSize(glm::vec2 size) { size_ = size; }
    glm::quat Rotation() const { return rotation_; }
    void SetRotation(glm::quat rotation) { rotation_ = rotation; }

    // The point at angle degrees, clockwise with y up: 0 is (size.x, 0), 90 is (0, -size.y) before rotation.
    glm::vec2 GetPosition(float angle) const;
    bool Equals(const Ellipse& other) const;
    static Ellipse Lerp(const Ellipse& from, const Ellipse& to, float phase);

  private:
    glm::vec2 size_;
    glm::quat rotation_;
};

}  // namespace kestrel::geom
