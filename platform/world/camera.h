// The Camera component: a view into the scene from its object's pose, drawn each frame by the WorldRenderer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace plat {

// Fields are authored; View() applies them, with the object's world position and rotation, to the render camera
// that the renderer and the UI draw through. Screen points are pixels of the target from its lower left; their z is
// the distance in front of the camera.
class Camera : public Component {
  public:
    Camera();
    ~Camera() override;

    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float fieldOfView = 60.0f;      // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // cameras draw in increasing depth
    render::ClearFlags clearFlags = render::ClearFlags::Color;
    Color backgroundColor = Color::FromBytes(0x17, 0x13, 0x21);
    std::uint32_t cullingMask = 0xffffffffu;               // bit n: draws layer n
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};                // viewport: x, y, width, height as parts of the target
    std::shared_ptr<render::RenderTexture> targetTexture;  // null: the screen
    render::OpaqueSortMode opaqueSortMode = render::OpaqueSortMode::Default;
    render::TransparencySortMode transparencySortMode = render::TransparencySortMode::Default;

    // The render camera, brought up to date with the fields and the transform.
    render::Camera& View();
    const render::Camera& View() const;

    // Copies every setting of another camera, and its world pose onto this object's transform.
    void CopyFrom(const Camera& other);
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return View().WorldToScreenPoint(world); }
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const { return View().ScreenToWorldPoint(screen); }
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const { return View().WorldToViewportPoint(world); }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const { return View().ViewportToWorldPoint(viewport); }
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const { return View().ScreenToViewportPoint(screen); }
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const { return View().ViewportToScreenPoint(viewport); }
    render::Ray ScreenPointToRay(const glm::vec2& screen) const { return View().ScreenPointToRay(screen); }
    // The size in pixels of what the camera draws into, and its viewport's part of it.
    glm::ivec2 TargetSize() const { return View().TargetSize(); }
    render::Rect PixelRect() const { return View().PixelViewport(); }
    float Aspect() const { return View().Aspect(); }

    // The cameras enabled on active objects, by increasing depth; equal depths in the order they were enabled.
    static std::vector<Ref<Camera>> AllEnabled();
    // The first of AllEnabled() whose object is tagged "MainCamera", else the first of all; empty when none.
    static Ref<Camera> Main();
    // The screen size in pixels that screen cameras convert with; the world renderer keeps it current.
    static glm::ivec2 ScreenPixels();
    static void SetScreenPixels(glm::ivec2 pixels);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Sync() const;
    void Unregister();
    mutable render::Camera view_;
    bool registered_ = false;
};

}  // namespace plat
