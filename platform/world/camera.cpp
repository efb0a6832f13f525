/*
 * Keeps one list of enabled cameras and one screen size for the whole process, and carries each
 * component's public fields into its render camera. Enabling puts a camera on the list, and
 * disabling or destroying it takes it off, so the raw pointers there stay valid. Changing a field
 * pushes nothing: both forms of View() run Sync() first, which copies the settings on each call.
 * AllEnabled() sorts a copy of the list by depth, and Main() chooses from that result.
 */
#include "platform/world/camera.h"

#include <algorithm>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace plat {

namespace {
struct CameraRegistry {
    std::vector<Camera*> cameras;  // enabled, in enabling order
    glm::ivec2 screen{540, 960};
};
CameraRegistry& Registry() {
    static CameraRegistry registry;
    return registry;
}
}  // namespace

Camera::Camera() {
    SetUpdates(false);
}

Camera::~Camera() {
    Unregister();
}

void Camera::OnEnable() {
    if (registered_) return;
    Registry().cameras.push_back(this);
    registered_ = true;
}

void Camera::OnDisable() {
    Unregister();
}

// Reached from OnDisable() and from the destructor; the flag turns the second call into a no-op.
void Camera::Unregister() {
    if (!registered_) return;
    auto& cameras = Registry().cameras;
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
    registered_ = false;
}

// Const because view_ is mutable, which lets the const point conversions in the header refresh it
// too. A reference kept from View() shows later field changes only after another call.
void Camera::Sync() const {
    // Without an object there is no transform to read, so the last pose stays while the other
    // settings are still applied.
    if (HasGameObject()) view_.SetPose(Transform().Position(), Transform().Rotation());
    view_.SetOrthographic(orthographic);
    view_.SetOrthographicSize(orthographicSize);
    view_.SetFieldOfView(fieldOfView);
    view_.SetClipPlanes(nearClipPlane, farClipPlane);
    view_.SetDepth(depth);
    view_.SetClear(clearFlags);
    view_.SetBackground({backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a});
    view_.SetCullingMask(cullingMask);
    view_.SetViewport({rect.x, rect.y, rect.z, rect.w});
    view_.SetEnabled(IsActiveAndEnabled());
    view_.SetTarget(targetTexture);
    view_.SetOpaqueSort(opaqueSortMode);
    view_.SetTransparencySort(transparencySortMode);
    view_.SetScreenSize(Registry().screen);
}

render::Camera& Camera::View() {
    Sync();
    return view_;
}

const render::Camera& Camera::View() const {
    Sync();
    return view_;
}

void Camera::CopyFrom(const Camera& other) {
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    fieldOfView = other.fieldOfView;
    nearClipPlane = other.nearClipPlane;
    farClipPlane = other.farClipPlane;
    depth = other.depth;
    clearFlags = other.clearFlags;
    backgroundColor = other.backgroundColor;
    cullingMask = other.cullingMask;
    rect = other.rect;
    // The pointer is shared, so both cameras then draw into the same texture.
    targetTexture = other.targetTexture;
    opaqueSortMode = other.opaqueSortMode;
    transparencySortMode = other.transparencySortMode;
    if (HasGameObject() && other.HasGameObject()) {
        Transform().SetPosition(other.Transform().Position());
        Transform().SetRotation(other.Transform().Rotation());
    }
}

std::vector<Ref<Camera>> Camera::AllEnabled() {
    // Sorting a copy leaves the registry in enabling order, which ties rely on. With A, B, C
    // enabled at depths 1, 0, 0, the swaps give B, A, C and then B, C, A.
    std::vector<Camera*> sorted = Registry().cameras;
    // Insertion sort: few cameras, and equal depths keep their enabling order.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        for (std::size_t j = i; j > 0 && sorted[j]->depth < sorted[j - 1]->depth; --j)
            std::swap(sorted[j], sorted[j - 1]);
    std::vector<Ref<Camera>> out;
    out.reserve(sorted.size());
    for (Camera* camera : sorted) out.emplace_back(camera);
    return out;
}

Ref<Camera> Camera::Main() {
    std::vector<Ref<Camera>> all = AllEnabled();
    // The list is already in depth order, so among several tagged cameras the one with the lowest
    // depth wins.
    for (const Ref<Camera>& camera : all)
        if (camera->GameObject().CompareTag("MainCamera")) return camera;
    return all.empty() ? Ref<Camera>() : all.front();
}

glm::ivec2 Camera::ScreenPixels() {
    return Registry().screen;
}

void Camera::SetScreenPixels(glm::ivec2 pixels) {
    Registry().screen = pixels;
}

PLAT_ENUM(render::ClearFlags, Color, DepthOnly, Nothing);
PLAT_ENUM(render::OpaqueSortMode, Default, FrontToBack, NoDistanceSort);
PLAT_ENUM(render::TransparencySortMode, Default, Perspective, Orthographic);
PLAT_REGISTER(Camera, Component, orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, depth,
              clearFlags, backgroundColor, cullingMask, rect, opaqueSortMode, transparencySortMode);

}  // namespace plat
