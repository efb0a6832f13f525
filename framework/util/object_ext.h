// Helpers on scene objects, components, transforms and UI rectangles: child walks and searches, component lookups
// that skip the own object, resets and copies of poses, layers, and placing a rectangle by one of its points.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"

namespace plat::render {
class Camera;
}

namespace kestrel::util {

// Which space a size is measured in.
enum class Space { Self, World };

// --- transforms ---

// The direct children, in sibling order.
std::vector<plat::Transform*> GetChildren(const plat::Transform& transform);
std::vector<plat::Transform*> GetChildren(const plat::Transform& transform,
                                          const std::function<bool(plat::Transform&)>& predicate);
void GetChildren(const plat::Transform& transform, std::vector<plat::Transform*>& results,
                 const std::function<bool(plat::Transform&)>& predicate);
// A direct child by name or path first; then the same search below each child in turn, depth first. The transform
// itself never matches.
plat::Transform* FindChildRecursive(const plat::Transform& transform, std::string_view name);
// Pre-order search of the descendants; the transform itself is not tested.
plat::Transform* FindChildRecursive(const plat::Transform& transform,
                                    const std::function<bool(plat::Transform&)>& predicate);
void DestroyChildren(plat::Transform& transform);
// A rectangle also gets its anchored position zeroed.
void ResetToIdentity(plat::Transform& transform);
bool IsIdentity(const plat::Transform& transform);
// Rectangles copy size, anchors and pivot first; then the local or the world pose.
void CopyValuesTo(const plat::Transform& source, plat::Transform& target, bool local);
// Sets the local scale so that the world scale becomes scale; an axis whose parent scale is 0 gets 0.
void SetWorldScale(plat::Transform& transform, glm::vec3 scale);
void SetLayerRecursively(plat::Transform& transform, int layer);

// --- scene objects ---

void SetLayer(plat::GameObject& object, int layer, bool children);
// The layer of that name; an unknown name is handed on as the lookup answers it (-1), which the object refuses with
// std::out_of_range.
void SetLayer(plat::GameObject& object, std::string_view layerName, bool children);
// Sets the layer of the object and of each descendant that passes; a rejected child keeps its whole subtree as is.
void SetLayerRecursive(plat::GameObject& object, int layer,
                       const std::function<bool(plat::GameObject&)>& predicate = nullptr);

// --- components ---

// The first C below one of the direct children (each child with its descendants, in order); never the own object.
template <class C>
plat::Ref<C> GetComponentInChildrenOnly(const plat::Component& component, bool includeInactive = false) {
    for (plat::Transform* child : component.Transform().Children())
        if (plat::Ref<C> found = child->GameObject().template GetComponentInChildren<C>(includeInactive)) return found;
    return {};
}
// Every C of the descendants: the own object's first C is left out.
template <class C>
void GetComponentsInChildrenOnly(const plat::Component& component, std::vector<plat::Ref<C>>& results,
                                 bool includeInactive = false) {
    results = component.GameObject().template GetComponentsInChildren<C>(includeInactive);
    if (plat::Ref<C> own = component.GameObject().template GetComponent<C>()) {
        auto at = std::find(results.begin(), results.end(), own);
        if (at != results.end()) results.erase(at);
    }
}
template <class C>
std::vector<plat::Ref<C>> GetComponentsInChildrenOnly(const plat::Component& component, bool includeInactive = false) {
    std::vector<plat::Ref<C>> results;
    GetComponentsInChildrenOnly<C>(component, results, includeInactive);
    return results;
}
// The C of the first direct child that has one (active children only, unless includeInactive).
template <class C>
plat::Ref<C> GetComponentInDirectChildren(const plat::Component& component, bool includeInactive = false) {
    for (plat::Transform* child : component.Transform().Children()) {
        plat::GameObject& object = child->GameObject();
        if (!includeInactive && !object.ActiveInHierarchy()) continue;
        if (plat::Ref<C> found = object.template GetComponent<C>()) return found;
    }
    return {};
}
template <class C>
void GetComponentsInDirectChildren(const plat::Component& component, std::vector<plat::Ref<C>>& results,
                                   bool includeInactive = false) {
    results.clear();
    for (plat::Transform* child : component.Transform().Children()) {
        plat::GameObject& object = child->GameObject();
        if (!includeInactive && !object.ActiveInHierarchy()) continue;
        if (plat::Ref<C> found = object.template GetComponent<C>()) results.push_back(std::move(found));
    }
}
template <class C>
std::vector<plat::Ref<C>> GetComponentsInDirectChildren(const plat::Component& component,
                                                        bool includeInactive = false) {
    std::vector<plat::Ref<C>> results;
    GetComponentsInDirectChildren<C>(component, results, includeInactive);
    return results;
}
// With includeInactive the walk starts at the parent, so the own object is skipped; without it the own object and
// its active ancestors are searched.
template <class C>
plat::Ref<C> GetComponentInParent(const plat::Component& component, bool includeInactive) {
    if (!includeInactive) return component.GameObject().template GetComponentInParent<C>(false);
    for (plat::Transform* at = component.Transform().Parent(); at; at = at->Parent())
        if (plat::Ref<C> found = at->GameObject().template GetComponent<C>()) return found;
    return {};
}
template <class C>
plat::Ref<C> GetComponentInParentsOnly(const plat::Component& component) {
    plat::Transform* parent = component.Transform().Parent();
    return parent ? parent->GameObject().template GetComponentInParent<C>(false) : plat::Ref<C>();
}
template <class C>
void GetComponentsInParentsOnly(const plat::Component& component, std::vector<plat::Ref<C>>& results,
                                bool includeInactive = false) {
    results.clear();
    for (plat::Transform* at = component.Transform().Parent(); at; at = at->Parent()) {
        plat::GameObject& object = at->GameObject();
        if (!includeInactive && !object.ActiveInHierarchy()) continue;
        for (auto& found : object.template GetComponents<C>()) results.push_back(std::move(found));
    }
}
template <class C>
std::vector<plat::Ref<C>> GetComponentsInParentsOnly(const plat::Component& component, bool includeInactive = false) {
    std::vector<plat::Ref<C>> results;
    GetComponentsInParentsOnly<C>(component, results, includeInactive);
    return results;
}

// --- UI rectangles ---

// Anchors over the whole parent, no size delta, no offset.
void FillParent(plat::RectTransform& rect);
glm::vec2 GetSize(const plat::RectTransform& rect, Space space = Space::Self);
inline float GetWidth(const plat::RectTransform& rect, Space space = Space::Self) {
    return GetSize(rect, space).x;
}
inline float GetHeight(const plat::RectTransform& rect, Space space = Space::Self) {
    return GetSize(rect, space).y;
}
// Grows or shrinks the offsets around the pivot, which stays in place.
void SetSize(plat::RectTransform& rect, glm::vec2 size);
void SetWidth(plat::RectTransform& rect, float width);
void SetHeight(plat::RectTransform& rect, float height);
// The screen rectangle of the world rectangle of the scaled size centred on the transform's position.
plat::Rect GetScreenSpaceRect(const plat::RectTransform& rect, const plat::render::Camera& camera,
                              glm::vec2 scale = {1.0f, 1.0f});
void SetPivotPosition(plat::RectTransform& rect, glm::vec2 position);
// Places the point at the normalised spot of the rectangle at position in the parent's space.
void SetPointPosition(plat::RectTransform& rect, glm::vec2 point, glm::vec2 position);
inline void SetCenterPosition(plat::RectTransform& rect, glm::vec2 p) {
    SetPointPosition(rect, {0.5f, 0.5f}, p);
}
inline void SetLeftBottomPosition(plat::RectTransform& rect, glm::vec2 p) {
    SetPointPosition(rect, {0.0f, 0.0f}, p);
}
inline void SetLeftTopPosition(plat::RectTransform& rect, glm::vec2 p) {
    SetPointPosition(rect, {0.0f, 1.0f}, p);
}
inline void SetRightBottomPosition(plat::RectTransform& rect, glm::vec2 p) {
    SetPointPosition(rect, {1.0f, 0.0f}, p);
}
inline void SetRightTopPosition(plat::RectTransform& rect, glm::vec2 p) {
    SetPointPosition(rect, {1.0f, 1.0f}, p);
}
inline void SetLeftPosition(plat::RectTransform& rect, glm::vec2 p) {
    SetPointPosition(rect, {0.0f, 0.5f}, p);
}
inline void SetRightPosition(plat::RectTransform& rect, glm::vec2 p) {
    SetPointPosition(rect, {1.0f, 0.5f}, p);
}
inline void SetTopPosition(plat::RectTransform& rect, glm::vec2 p) {
    SetPointPosition(rect, {0.5f, 1.0f}, p);
}
inline void SetBottomPosition(plat::RectTransform& rect, glm::vec2 p) {
    SetPointPosition(rect, {0.5f, 0.0f}, p);
}

// --- rectangles ---

// Integer rectangles: lower-left corner and size.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const RectInt&) const = default;
};

// The point itself when inside (lower edges inclusive, upper exclusive), else clamped to the edges.
glm::vec2 GetClosestPointInBounds(const plat::Rect& rect, glm::vec2 point);
plat::Rect Encapsulate(const plat::Rect& rect, glm::vec2 point);
plat::Rect Encapsulate(const plat::Rect& rect, const plat::Rect& other);
RectInt Encapsulate(const RectInt& rect, const RectInt& other);

}  // namespace kestrel::util
