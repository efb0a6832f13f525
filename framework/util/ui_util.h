// UI and device helpers: scrolling a list to an item, the platform's name and OS version, resource paths, view
// template copies, and a scope guard that sets a value and puts the old one back.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <glm/glm.hpp>

#include "framework/util/object_ext.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"

namespace kestrel::util {

// Sets a value for the length of a scope and restores what it replaced; Dispose restores at once (each call
// restores again).
template <class T>
class TemporaryValue {
  public:
    TemporaryValue(T& target, T value) : target_(&target), original_(std::move(target)) { *target_ = std::move(value); }
    TemporaryValue(const TemporaryValue&) = delete;
    TemporaryValue& operator=(const TemporaryValue&) = delete;
    ~TemporaryValue() { Dispose(); }
    void Dispose() { *target_ = original_; }

  private:
    T* target_;
    T original_;
};

// The first canvas under the transform's root.
plat::Ref<plat::Canvas> GetRootCanvas(const plat::Transform& transform);

namespace UIUtil {

// The world centre of a rectangle whatever its pivot (x and y).
glm::vec2 GetRectTransformCenterPos(const plat::RectTransform& rt);
// The measures along the scroll view's axis (horizontal when it scrolls horizontally), in world units.
void ExtractScrollValues(plat::ScrollRect& scroll, const plat::RectTransform& item, float targetInViewport,
                         float anchor, float& contentSize, float& viewportSize, float& itemToContentEnd,
                         float& targetToViewportEnd);
float CalculateScrollPosition(float contentSize, float viewportSize, float itemToContentEnd, float targetToViewportEnd);
// The normalised position (0 bottom, 1 top) that shows the item's anchor point at targetInViewport of the
// viewport. The view must scroll vertically only: std::invalid_argument otherwise.
float GetVerticalScrollPosition(plat::ScrollRect& scroll, const plat::RectTransform& item,
                                float targetInViewport = 0.5f, float anchor = 0.5f);
// The same horizontally (0 left, 1 right), for a view that scrolls horizontally only.
float GetHorizontalScrollPosition(plat::ScrollRect& scroll, const plat::RectTransform& item,
                                  float targetInViewport = 0.5f, float anchor = 0.5f);

}  // namespace UIUtil

namespace Platform {

enum class RuntimePlatform {
    OSXEditor,
    OSXPlayer,
    WindowsPlayer,
    WindowsEditor,
    IPhonePlayer,
    Android,
    WebGLPlayer,
    LinuxPlayer,
    LinuxEditor,
};

// The platform the game reports itself as: "Android".
std::string CurrentPlatformAsString();
// std::invalid_argument for platforms the backend does not know.
std::string PlatformToString(RuntimePlatform platform);
inline bool IsAnyNewIPhone() {
    return false;
}
inline bool IsAnyIPhone() {
    return false;
}
inline bool IsAnyIPad() {
    return false;
}
// The major Android version of the reported API level.
int GetMajorOSVersion();
int MajorVersionOfApiLevel(int apiLevel);

}  // namespace Platform

namespace ResourceUtil {

// A path inside a "/Resources/" folder becomes the resource path without extension; others come back as they are.
std::string ConvertResourcesPath(std::string_view path);
// A copy of the object, named like it.
plat::Ref<plat::GameObject> Instantiate(const plat::GameObject& object);
// A copy of a view template under parent with an identity local pose; its components wake only once it is in place.
plat::Ref<plat::GameObject> InstantiateView(plat::GameObject& go, plat::Transform* parent);
template <class C>
plat::Ref<C> InstantiateViewPrefab(plat::GameObject& go, plat::Transform* parent) {
    return InstantiateView(go, parent)->template GetComponent<C>();
}

}  // namespace ResourceUtil
}  // namespace kestrel::util
