/*
 * Turns a camera's pose, projection and viewport into matrices, culling planes and point
 * conversions. World and screen points meet in viewport space: the screen side only scales and
 * shifts by the pixel viewport, while the world side goes through the view-projection matrix or
 * its inverse. In these conversions z is the distance along the camera's forward axis, not GL
 * depth, so a result can be fed to the opposite conversion. Nothing is cached, so a changed
 * setting shows in the next call.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace plat::render {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
    // Gribb and Hartmann: each plane is the fourth row plus or minus one of the others.
    Frustum f;
    // GLM indexes a matrix by column first, so each row has to be gathered across the four
    // columns.
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    f.planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With unit normals, the plane equation gives a distance in world units, which
    // IntersectsSphere can compare with a radius.
    for (glm::vec4& p : f.planes_) p /= glm::length(glm::vec3(p));
    return f;
}

bool Frustum::ContainsPoint(const glm::vec3& p) const {
    return IntersectsSphere(p, 0.0f);
}

// Each plane is tested alone, so a sphere just outside a corner of the volume may still pass; a
// false result is certain.
bool Frustum::IntersectsSphere(const glm::vec3& c, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
    return true;
}

bool Frustum::IntersectsBox(const glm::vec3& min, const glm::vec3& max) const {
    for (const glm::vec4& p : planes_) {
        // The corner furthest along the plane's normal.
        glm::vec3 v(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z);
        // When even this corner is behind the plane, the whole box is outside.
        if (glm::dot(glm::vec3(p), v) + p.w < 0.0f) return false;
    }
    return true;
}

void Camera::SetPose(const glm::vec3& position, const glm::quat& rotation) {
    position_ = position;
    rotation_ = glm::normalize(rotation);
}

glm::ivec2 Camera::TargetSize() const {
    return target_ ? glm::ivec2(target_->Width(), target_->Height()) : screenSize_;
}

Rect Camera::PixelViewport() const {
    glm::vec2 size(TargetSize());
    return Rect{viewport_.x * size.x, viewport_.y * size.y, viewport_.width * size.x, viewport_.height * size.y};
}

float Camera::Aspect() const {
    Rect r = PixelViewport();
    // A full viewport on a 540 by 960 target gives 0.5625; a viewport without height gives 1
    // instead of dividing by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // The world is left-handed and GL's eye space right-handed: flip z after moving into camera space.
    glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), position_) * glm::mat4_cast(rotation_);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic_)
        return glm::ortho(-orthoSize_ * aspect, orthoSize_ * aspect, -orthoSize_, orthoSize_, near_, far_);
    return glm::perspective(glm::radians(fov_), aspect, near_, far_);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Behind a perspective camera w is negative and x and y come out mirrored, so callers must
    // look at the sign of z.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, ViewDepth(world)};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    // Unproject at the near plane and far plane, then pick the point at the asked depth along the ray.
    glm::mat4 inverse = glm::inverse(ViewProjection());
    glm::vec2 ndc(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f);
    glm::vec4 a = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    float da = ViewDepth(pa), db = ViewDepth(pb);
    // Depth grows evenly from pa to pb: with planes at 1 and 101, a depth of 26 gives t = 0.25.
    float t = db != da ? (v.z - da) / (db - da) : 0.0f;
    return pa + (pb - pa) * t;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    Rect r = PixelViewport();
    return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    Rect r = PixelViewport();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec3 nearPoint = ScreenToWorldPoint(glm::vec3(screen, near_));
    glm::vec3 farPoint = ScreenToWorldPoint(glm::vec3(screen, far_));
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace plat::render
