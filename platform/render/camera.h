// Cameras: where a view is drawn from, into which part of which target, and what it sees.
#pragma once

#include "platform/render/render_types.h"
#include "platform/render/texture.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <memory>

namespace plat::render {

enum class ClearFlags { Color, DepthOnly, Nothing };
// How blended items are ordered back to front: by depth along the view axis (the default) or by distance from the
// camera's position.
enum class TransparencySortMode { Default, Perspective, Orthographic };
// How opaque items would be ordered; everything this renderer draws is sorted as blended, so it is only kept.
enum class OpaqueSortMode { Default, FrontToBack, NoDistanceSort };

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 At(float distance) const { return origin + direction * distance; }
};

// The six planes of a view volume, facing inwards.
class Frustum {
  public:
    static Frustum FromMatrix(const glm::mat4& viewProjection);
    bool ContainsPoint(const glm::vec3& p) const;
    bool IntersectsSphere(const glm::vec3& center, float radius) const;
    // An axis-aligned box given by its corners.
    bool IntersectsBox(const glm::vec3& min, const glm::vec3& max) const;

  private:
    std::array<glm::vec4, 6> planes_{};
};

// A camera in a left-handed world: +x right, +y up, it looks along its local +z. Screen points are in pixels
// of its target from the lower left; their z is the distance in front of the camera along its forward axis.
class Camera {
  public:
    // The camera's world pose (as set by its scene object); scale is ignored.
    void SetPose(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 Position() const { return position_; }
    glm::quat Rotation() const { return rotation_; }
    glm::vec3 Forward() const { return rotation_ * glm::vec3(0, 0, 1); }

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    // Half the view height in world units, when orthographic.
    float OrthographicSize() const { return orthoSize_; }
    void SetOrthographicSize(float halfHeight) { orthoSize_ = halfHeight; }
    // Vertical field of view in degrees, when perspective.
    float FieldOfView() const { return fov_; }
    void SetFieldOfView(float degrees) { fov_ = degrees; }
    float NearClip() const { return near_; }
    float FarClip() const { return far_; }
    void SetClipPlanes(float nearClip, float farClip) {
        near_ = nearClip;
        far_ = farClip;
    }

    // The part of the target drawn into, 0..1 of its size from the lower left.
    Rect Viewport() const { return viewport_; }
    void SetViewport(const Rect& normalized) { viewport_ = normalized; }
    ClearFlags Clear() const { return clear_; }
    void SetClear(ClearFlags flags) { clear_ = flags; }
    TransparencySortMode TransparencySort() const { return transparencySort_; }
    void SetTransparencySort(TransparencySortMode mode) { transparencySort_ = mode; }
    OpaqueSortMode OpaqueSort() const { return opaqueSort_; }
    void SetOpaqueSort(OpaqueSortMode mode) { opaqueSort_ = mode; }
    Color Background() const { return background_; }
    void SetBackground(const Color& c) { background_ = c; }
    // Cameras draw in increasing depth; later ones draw over earlier ones.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // Bit n set: the camera draws items on layer n.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    // Draws into this texture instead of the screen; null for the screen.
    const std::shared_ptr<RenderTexture>& Target() const { return target_; }
    void SetTarget(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }
    // The screen's size in pixels; the renderer keeps it current for cameras that draw to the screen.
    void SetScreenSize(glm::ivec2 pixels) { screenSize_ = pixels; }
    // The size of what the camera draws into: its texture, else the screen.
    glm::ivec2 TargetSize() const;
    // The viewport in pixels of the target.
    Rect PixelViewport() const;
    float Aspect() const;

    // Copies every setting (pose, projection, viewport, clear, depth, mask, target) from another camera.
    void CopyFrom(const Camera& other) { *this = other; }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    Frustum ViewFrustum() const { return Frustum::FromMatrix(ViewProjection()); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // Viewport points are 0..1 across the viewport.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // The ray from the near plane through a screen point.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // Distance in front of the camera along its forward axis: the depth used to sort.
    float ViewDepth(const glm::vec3& world) const { return glm::dot(world - position_, Forward()); }
    // The depth that blended items are sorted by, farthest first, as the transparency sort mode says.
    float SortDepth(const glm::vec3& world) const {
        return transparencySort_ == TransparencySortMode::Perspective ? glm::length(world - position_)
                                                                      : ViewDepth(world);
    }

  private:
    glm::vec3 position_{0.0f, 0.0f, -10.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool orthographic_ = true;
    float orthoSize_ = 5.0f;
    float fov_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Rect viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    ClearFlags clear_ = ClearFlags::Color;
    TransparencySortMode transparencySort_ = TransparencySortMode::Default;
    OpaqueSortMode opaqueSort_ = OpaqueSortMode::Default;
    Color background_{0.0f, 0.0f, 0.0f, 1.0f};
    float depth_ = 0.0f;
    std::uint32_t cullingMask_ = 0xffffffffu;
    bool enabled_ = true;
    std::shared_ptr<RenderTexture> target_;
    glm::ivec2 screenSize_{540, 960};
};

}  // namespace plat::render
