/*
 * Carries points from one camera's view to another's and relates view size to distance. A point
 * goes through screen space into the second camera's world, becomes a ray from that camera, and
 * may then be cut by a plane; the clip plane variants only choose that plane. The size functions
 * share one right triangle: half the view height over the distance is the tangent of half the
 * vertical field of view.
 */
#include "framework/util/camera_util.h"

#include <cmath>

namespace kestrel::util {

namespace {
// Fields of view are in degrees, while std::tan and std::atan work in radians.
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

plat::render::Ray RayBetween(glm::vec3 origin, glm::vec3 target) {
    glm::vec3 d = target - origin;
    float length = glm::length(d);
    // Dividing by a length near zero would give unusable components, so close points yield a zero
    // direction, which Plane::Raycast then treats as a miss.
    return {origin, length > 1e-5f ? d / length : glm::vec3(0.0f)};
}
}  // namespace

std::optional<float> Plane::Raycast(const plat::render::Ray& ray) const {
    float along = glm::dot(ray.direction, normal);
    if (std::fabs(along) < 1e-6f) return std::nullopt;
    // Points p on the plane satisfy dot(normal, p) + distance = 0, solved here for the ray. For
    // the plane y = 2, normal (0, 1, 0) and distance -2, a ray from (0, 5, 0) pointing down has
    // along = -1 and enter = (-5 + 2) / -1 = 3.
    float enter = (-glm::dot(ray.origin, normal) - distance) / along;
    // A plane behind the origin, or passing through it, counts as a miss.
    if (enter <= 0.0f) return std::nullopt;
    return enter;
}

namespace CameraUtil {

glm::vec3 TransformPosition(glm::vec3 position, const plat::render::Camera& from, const plat::render::Camera& to) {
    // The screen point's z goes along with x and y, which carries the depth over.
    return to.ScreenToWorldPoint(from.WorldToScreenPoint(position));
}

plat::render::Ray RayToTransformedPosition(glm::vec3 position, const plat::render::Camera& from,
                                           const plat::render::Camera& to) {
    return RayBetween(to.Position(), TransformPosition(position, from, to));
}

bool TransformPositionToPlane(glm::vec3 position, const plat::render::Camera& from, const plat::render::Camera& to,
                              const Plane& plane, glm::vec3& transformedPosition) {
    plat::render::Ray ray = RayToTransformedPosition(position, from, to);
    if (std::optional<float> hit = plane.Raycast(ray)) {
        transformedPosition = ray.origin + ray.direction * *hit;
        return true;
    }
    // The output is written on a miss too, so a caller's earlier value does not survive.
    transformedPosition = glm::vec3(0.0f);
    return false;
}

bool TransformPositionToClipPlane(glm::vec3 position, float distance, const plat::render::Camera& from,
                                  const plat::render::Camera& to, glm::vec3& result) {
    // distance is measured along the forward axis, not along the ray: with distance 10, a ray 60
    // degrees off the axis meets the plane after 20.
    Plane plane = Plane::Through(to.Forward(), to.Position() + to.Forward() * distance);
    return TransformPositionToPlane(position, from, to, plane, result);
}

bool TransformPositionToNearClipPlane(glm::vec3 position, const plat::render::Camera& from,
                                      const plat::render::Camera& to, glm::vec3& result) {
    return TransformPositionToClipPlane(position, to.NearClip(), from, to, result);
}

bool TransformPositionToFarClipPlane(glm::vec3 position, const plat::render::Camera& from,
                                     const plat::render::Camera& to, glm::vec3& result) {
    return TransformPositionToClipPlane(position, to.FarClip(), from, to, result);
}

plat::render::Ray RayToWorldPosition(glm::vec3 worldPosition, const plat::render::Camera& camera) {
    return RayBetween(camera.Position(), worldPosition);
}

float DistanceOnScreen(const plat::Transform& a, const plat::Transform& b, const plat::render::Camera& camera) {
    glm::vec3 pa = camera.WorldToScreenPoint(a.Position());
    glm::vec3 pb = camera.WorldToScreenPoint(b.Position());
    // Dropping z leaves depth out: (0, 0, 1) and (3, 4, 90) are 5 apart.
    return glm::length(glm::vec2(pa) - glm::vec2(pb));
}

float DistanceOnViewport(const plat::Transform& a, const plat::Transform& b, const plat::render::Camera& camera) {
    glm::vec3 pa = camera.WorldToViewportPoint(a.Position());
    glm::vec3 pb = camera.WorldToViewportPoint(b.Position());
    return glm::length(glm::vec2(pa) - glm::vec2(pb));
}

bool IsInsideFrustum(glm::vec3 min, glm::vec3 max, const plat::render::Camera& camera) {
    return IsInsideFrustum(min, max, camera.ViewFrustum());
}

bool IsInsideFrustum(glm::vec3 min, glm::vec3 max, const plat::render::Frustum& frustum) {
    return frustum.IntersectsBox(min, max);
}

glm::vec2 GetFrustumSizeFromDistance(const plat::render::Camera& camera, float distance) {
    // At 90 degrees and distance 10 the height is 2 * 10 * tan(45°) = 20; an aspect of 1.5 makes
    // the width 30.
    float height = 2.0f * distance * std::tan(camera.FieldOfView() * 0.5f * kDegToRad);
    return {height * camera.Aspect(), height};
}

float GetDistanceFromFrustumHeight(const plat::render::Camera& camera, float frustumHeight) {
    // Inverse of the height above: 20 at 90 degrees gives 10 / 1 = 10.
    return frustumHeight * 0.5f / std::tan(camera.FieldOfView() * 0.5f * kDegToRad);
}

float GetDistanceFromFrustumWidth(const plat::render::Camera& camera, float frustumWidth) {
    // The field of view is vertical, so the width becomes a height first: 30 / 1.5 = 20.
    return GetDistanceFromFrustumHeight(camera, frustumWidth / camera.Aspect());
}

float GetFieldOfView(float frustumHeight, float distance) {
    return 2.0f * std::atan(frustumHeight * 0.5f / distance) * kRadToDeg;
}

}  // namespace CameraUtil
}  // namespace kestrel::util
