/*
 * Works out the scroll position that brings a list item into view, next to small helpers for
 * canvases, platform names, resource paths and view copies. A public scroll getter first checks
 * the view's direction, then ExtractScrollValues measures content, viewport and item, and
 * CalculateScrollPosition turns those measures into a number from 0 to 1. The getters only return
 * that number; the caller has to apply it to the view.
 */
#include "framework/util/ui_util.h"

#include <algorithm>
#include <stdexcept>

#include "platform/device/device_info.h"

namespace kestrel::util {

plat::Ref<plat::Canvas> GetRootCanvas(const plat::Transform& transform) {
    const plat::Transform* root = &transform;
    while (root->Parent()) root = root->Parent();
    // The search goes down from the root, so the canvas found need not be an ancestor of the given
    // transform.
    return root->GameObject().GetComponentInChildren<plat::Canvas>(false);
}

namespace UIUtil {

glm::vec2 GetRectTransformCenterPos(const plat::RectTransform& rt) {
    glm::vec2 size = GetSize(rt, Space::World);
    glm::vec3 position = rt.Position();
    // Moves from the pivot to the middle: at position (10, 50) with pivot (0, 1) and size (200,
    // 100), the centre is (110, 0).
    return glm::vec2(position) - (rt.Pivot() - glm::vec2(0.5f)) * size;
}

void ExtractScrollValues(plat::ScrollRect& scroll, const plat::RectTransform& item, float targetInViewport,
                         float anchor, float& contentSize, float& viewportSize, float& itemToContentEnd,
                         float& targetToViewportEnd) {
    // Indexes the x or y part of each vector below. A view that scrolls both ways would be
    // measured horizontally, which is why the public getters refuse it.
    const int axis = scroll.Horizontal() ? 0 : 1;
    plat::RectTransform* content = scroll.Content();
    if (!content) throw std::invalid_argument("the scroll view has no content");
    float c = GetRectTransformCenterPos(item)[axis];
    float w = GetSize(item, Space::World)[axis];
    contentSize = GetSize(*content, Space::World)[axis];
    viewportSize = GetSize(scroll.Viewport(), Space::World)[axis];
    float k = GetRectTransformCenterPos(*content)[axis];
    // Distance from the content's right or top end back to the item's anchor point, where anchor 0
    // is the item's left or bottom edge and 1 the opposite one. With content 1000 wide centred on
    // 0 and an item 100 wide at 200, anchor 0.5 gives 300 and anchor 1 gives 250.
    itemToContentEnd = std::clamp(k + contentSize * 0.5f - (c + (anchor - 0.5f) * w), 0.0f, contentSize);
    targetToViewportEnd = (1.0f - targetInViewport) * viewportSize;
}

float CalculateScrollPosition(float contentSize, float viewportSize, float itemToContentEnd,
                              float targetToViewportEnd) {
    // The item is too close to the end to be brought to the target, so the view goes all the way
    // there. This comes first, so it also decides for content smaller than the viewport.
    if (itemToContentEnd <= targetToViewportEnd) return 1.0f;
    // Keeps the division below from a zero or negative scroll range.
    if (contentSize - viewportSize <= 0.0f) return 0.0f;
    // With content 1000, viewport 400, item distance 300 and target distance 200, this is (1000 -
    // 300 - 200) / 600, about 0.83. An item near the start gives a negative number, which the
    // clamp turns into 0.
    float p = (contentSize - itemToContentEnd - (viewportSize - targetToViewportEnd)) / (contentSize - viewportSize);
    return std::clamp(p, 0.0f, 1.0f);
}

namespace {
float ScrollPosition(plat::ScrollRect& scroll, const plat::RectTransform& item, float targetInViewport, float anchor) {
    float contentSize = 0.0f, viewportSize = 0.0f, itemToContentEnd = 0.0f, targetToViewportEnd = 0.0f;
    ExtractScrollValues(scroll, item, targetInViewport, anchor, contentSize, viewportSize, itemToContentEnd,
                        targetToViewportEnd);
    return CalculateScrollPosition(contentSize, viewportSize, itemToContentEnd, targetToViewportEnd);
}
}  // namespace

float GetVerticalScrollPosition(plat::ScrollRect& scroll, const plat::RectTransform& item, float targetInViewport,
                                float anchor) {
    if (scroll.Horizontal() || !scroll.Vertical()) throw std::invalid_argument("scroll.horizontal || !scroll.vertical");
    return ScrollPosition(scroll, item, targetInViewport, anchor);
}

float GetHorizontalScrollPosition(plat::ScrollRect& scroll, const plat::RectTransform& item, float targetInViewport,
                                  float anchor) {
    if (!scroll.Horizontal() || scroll.Vertical()) throw std::invalid_argument("!scroll.horizontal || scroll.vertical");
    return ScrollPosition(scroll, item, targetInViewport, anchor);
}

}  // namespace UIUtil

namespace Platform {

std::string CurrentPlatformAsString() {
    return PlatformToString(RuntimePlatform::Android);
}

std::string PlatformToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::OSXPlayer:
            return "OSX";
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::WindowsEditor:
            return "Windows";
        case RuntimePlatform::IPhonePlayer:
            return "iOS";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::WebGLPlayer:
            return "WebGL";
        // LinuxPlayer and LinuxEditor end up here.
        default:
            throw std::invalid_argument("platform has no name for the backend");
    }
}

int GetMajorOSVersion() {
    return MajorVersionOfApiLevel(plat::kReportedApiLevel);
}

// The tests run upwards, so each needs only its upper bound and their order matters. Level 26
// gives 8, levels from 29 up all give 10, and zero or less gives 0.
int MajorVersionOfApiLevel(int apiLevel) {
    if (apiLevel <= 0) return 0;
    if (apiLevel <= 4) return 1;
    if (apiLevel <= 10) return 2;
    if (apiLevel <= 13) return 3;
    if (apiLevel <= 20) return 4;
    if (apiLevel <= 22) return 5;
    if (apiLevel == 23) return 6;
    if (apiLevel <= 25) return 7;
    if (apiLevel <= 27) return 8;
    if (apiLevel == 28) return 9;
    return 10;
}

}  // namespace Platform

namespace ResourceUtil {

std::string ConvertResourcesPath(std::string_view path) {
    constexpr std::string_view kFolder = "/Resources/";
    std::size_t at = path.find(kFolder);
    if (path.empty() || at == std::string_view::npos) return std::string(path);
    std::string_view rest = path.substr(at + kFolder.size());
    // Cuts at the first dot after the folder, not the last: "/Assets/Resources/ui/icon.large.png"
    // becomes "ui/icon". Without a dot the whole rest is kept.
    return std::string(rest.substr(0, rest.find('.')));
}

plat::Ref<plat::GameObject> Instantiate(const plat::GameObject& object) {
    return object.Clone();
}

plat::Ref<plat::GameObject> InstantiateView(plat::GameObject& go, plat::Transform* parent) {
    const bool wasActive = go.ActiveSelf();
    // The template is switched off before copying so that the copy starts inactive and its
    // components do not wake before it has its parent and pose.
    go.SetActive(false);
    plat::Ref<plat::GameObject> clone = Instantiate(go);
    clone->Transform().SetParent(parent, true);
    // Must follow SetParent, since the identity pose is meant relative to the new parent.
    ResetToIdentity(clone->Transform());
    // A template that was inactive stays so, and its copy is returned inactive for the caller to
    // switch on.
    if (wasActive) {
        clone->SetActive(true);
        go.SetActive(true);
    }
    return clone;
}

}  // namespace ResourceUtil
}  // namespace kestrel::util
