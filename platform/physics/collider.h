// Colliders: the shapes that ray casts hit. A collider takes its object's layer; enabled colliders on active
// objects are found by the ray casts of physics.h.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/scene/component.h"

namespace plat {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 Point(float distance) const { return origin + direction * distance; }
};

// Where a ray meets a shape, in world space.
struct RayContact {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

class Collider : public Component {
  public:
    ~Collider() override;

    // The object's layer, 0..31.
    int Layer() const;
    // A trigger is hit only when the cast asks for triggers.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }

    // The nearest point where the world ray meets this shape, if within maxDistance.
    virtual std::optional<RayContact> Cast(const Ray& ray, float maxDistance) const = 0;

    // The enabled colliders on active objects, in the order they were enabled.
    static const std::vector<Collider*>& Active();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool isTrigger_ = false;
    bool listed_ = false;
};

// An upright box in the object's space, scaled and turned with it.
class BoxCollider : public Collider {
  public:
    glm::vec3 Center() const { return center_; }
    void SetCenter(glm::vec3 center) { center_ = center; }
    glm::vec3 Size() const { return size_; }
    void SetSize(glm::vec3 size) { size_ = size; }

    std::optional<RayContact> Cast(const Ray& ray, float maxDistance) const override;

  private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

// A sphere whose radius grows with the object's largest scale axis.
class SphereCollider : public Collider {
  public:
    glm::vec3 Center() const { return center_; }
    void SetCenter(glm::vec3 center) { center_ = center; }
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }

    std::optional<RayContact> Cast(const Ray& ray, float maxDistance) const override;

  private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

// A closed polygon in the object's x-y plane.
class PolygonCollider2D : public Collider {
  public:
    const std::vector<glm::vec2>& Points() const { return points_; }
    void SetPoints(std::vector<glm::vec2> points) { points_ = std::move(points); }
    glm::vec2 Offset() const { return offset_; }
    void SetOffset(glm::vec2 offset) { offset_ = offset; }

    std::optional<RayContact> Cast(const Ray& ray, float maxDistance) const override;

  private:
    std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    glm::vec2 offset_{0.0f};
};

// An open line of points in the object's x-y plane, thickened by its edge radius.
class EdgeCollider2D : public Collider {
  public:
    const std::vector<glm::vec2>& Points() const { return points_; }
    void SetPoints(std::vector<glm::vec2> points) { points_ = std::move(points); }
    float EdgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius) { edgeRadius_ = radius; }

    std::optional<RayContact> Cast(const Ray& ray, float maxDistance) const override;

  private:
    std::vector<glm::vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    float edgeRadius_ = 0.05f;
};

}  // namespace plat
