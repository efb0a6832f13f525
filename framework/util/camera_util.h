// Camera projections: carrying a point seen by one camera over to another, onto planes, and frustum sizes.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace kestrel::util {

// A plane by its unit normal and its signed distance from the origin along it.
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    static Plane Through(glm::vec3 normal, glm::vec3 point) {
        glm::vec3 n = glm::normalize(normal);
        return {n, -glm::dot(n, point)};
    }
    // The distance along the ray to the plane, when the ray meets it in front of its origin.
    std::optional<float> Raycast(const plat::render::Ray& ray) const;
};

namespace CameraUtil {

// The world point that camera `to` shows where camera `from` shows position, at the same screen depth.
glm::vec3 TransformPosition(glm::vec3 position, const plat::render::Camera& from, const plat::render::Camera& to);
// From `to`'s position towards TransformPosition; a zero direction when the points nearly coincide.
plat::render::Ray RayToTransformedPosition(glm::vec3 position, const plat::render::Camera& from,
                                           const plat::render::Camera& to);
// Where that ray meets the plane; false and (0, 0, 0) when it misses.
bool TransformPositionToPlane(glm::vec3 position, const plat::render::Camera& from, const plat::render::Camera& to,
                              const Plane& plane, glm::vec3& transformedPosition);
bool TransformPositionToClipPlane(glm::vec3 position, float distance, const plat::render::Camera& from,
                                  const plat::render::Camera& to, glm::vec3& result);
bool TransformPositionToNearClipPlane(glm::vec3 position, const plat::render::Camera& from,
                                      const plat::render::Camera& to, glm::vec3& result);
bool TransformPositionToFarClipPlane(glm::vec3 position, const plat::render::Camera& from,
                                     const plat::render::Camera& to, glm::vec3& result);
plat::render::Ray RayToWorldPosition(glm::vec3 worldPosition, const plat::render::Camera& camera);
// Between the screen points of two transforms, in pixels (x and y only).
float DistanceOnScreen(const plat::Transform& a, const plat::Transform& b, const plat::render::Camera& camera);
float DistanceOnViewport(const plat::Transform& a, const plat::Transform& b, const plat::render::Camera& camera);
// Whether the box given by its corners meets the view volume.
bool IsInsideFrustum(glm::vec3 min, glm::vec3 max, const plat::render::Camera& camera);
bool IsInsideFrustum(glm::vec3 min, glm::vec3 max, const plat::render::Frustum& frustum);
// Width and height of a perspective camera's view at a distance.
glm::vec2 GetFrustumSizeFromDistance(const plat::render::Camera& camera, float distance);
float GetDistanceFromFrustumHeight(const plat::render::Camera& camera, float frustumHeight);
float GetDistanceFromFrustumWidth(const plat::render::Camera& camera, float frustumWidth);
// The vertical field of view, in degrees, that shows frustumHeight at distance.
float GetFieldOfView(float frustumHeight, float distance);

}  // namespace CameraUtil
}  // namespace kestrel::util
