#include "framework/util/object_ext.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/layer_names.h"

namespace kestrel::util {

std::vector<plat::Transform*> GetChildren(const plat::Transform& transform) {
    return transform.Children();
}

std::vector<plat::Transform*> GetChildren(const plat::Transform& transform,
                                          const std::function<bool(plat::Transform&)>& predicate) {
    std::vector<plat::Transform*> results;
    GetChildren(transform, results, predicate);
    return results;
}

void GetChildren(const plat::Transform& transform, std::vector<plat::Transform*>& results,
                 const std::function<bool(plat::Transform&)>& predicate) {
    if (!predicate) throw std::invalid_argument("predicate");
    results.clear();
    results.reserve(static_cast<std::size_t>(transform.ChildCount()));
    for (plat::Transform* child : transform.Children())
        if (predicate(*child)) results.push_back(child);
}

plat::Transform* FindChildRecursive(const plat::Transform& transform, std::string_view name) {
    std::vector<plat::Transform*> children = transform.Children();
    for (plat::Transform* child : children)
        if (child->GameObject().Name() == name) return child;
    if (name.find('/') != std::string_view::npos)
        if (plat::Transform* found = transform.Find(name)) return found;
    for (plat::Transform* child : children)
        if (plat::Transform* found = FindChildRecursive(*child, name)) return found;
    return nullptr;
}

plat::Transform* FindChildRecursive(const plat::Transform& transform,
                                    const std::function<bool(plat::Transform&)>& predicate) {
    for (plat::Transform* child : transform.Children()) {
        if (!child) continue;
        if (predicate(*child)) return child;
        if (plat::Transform* found = FindChildRecursive(*child, predicate)) return found;
    }
    return nullptr;
}

void DestroyChildren(plat::Transform& transform) {
    transform.DestroyChildren();
}

void ResetToIdentity(plat::Transform& transform) {
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&transform)) rect->SetAnchoredPosition({0.0f, 0.0f});
}

namespace {
constexpr float kVectorTolerance = 9.99999944e-11f;

bool NearlyEqual(glm::vec3 a, glm::vec3 b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d) < kVectorTolerance;
}
}  // namespace

bool IsIdentity(const plat::Transform& transform) {
    glm::quat r = transform.LocalRotation();
    return NearlyEqual(transform.LocalPosition(), {0.0f, 0.0f, 0.0f}) && r.w > 0.999999f &&
           NearlyEqual(transform.LocalScale(), {1.0f, 1.0f, 1.0f});
}

void CopyValuesTo(const plat::Transform& source, plat::Transform& target, bool local) {
    auto* from = dynamic_cast<const plat::RectTransform*>(&source);
    auto* to = dynamic_cast<plat::RectTransform*>(&target);
    if (from && to) {
        SetSize(*to, GetSize(*from));
        to->SetAnchorMax(from->AnchorMax());
        to->SetAnchorMin(from->AnchorMin());
        to->SetPivot(from->Pivot());
    }
    if (local) {
        target.SetLocalPosition(source.LocalPosition());
        target.SetLocalRotation(source.LocalRotation());
        target.SetLocalScale(source.LocalScale());
    } else {
        target.SetPosition(source.Position());
        target.SetRotation(source.Rotation());
        SetWorldScale(target, source.LossyScale());
    }
}

void SetWorldScale(plat::Transform& transform, glm::vec3 scale) {
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    glm::vec3 w = transform.LossyScale();
    transform.SetLocalScale(
        {w.x != 0.0f ? scale.x / w.x : 0.0f, w.y != 0.0f ? scale.y / w.y : 0.0f, w.z != 0.0f ? scale.z / w.z : 0.0f});
}

void SetLayerRecursively(plat::Transform& transform, int layer) {
    transform.GameObject().SetLayer(layer, true);
}

void SetLayer(plat::GameObject& object, int layer, bool children) {
    object.SetLayer(layer, children);
}

void SetLayer(plat::GameObject& object, std::string_view layerName, bool children) {
    object.SetLayer(plat::LayerNames::NameToLayer(layerName), children);
}

void SetLayerRecursive(plat::GameObject& object, int layer, const std::function<bool(plat::GameObject&)>& predicate) {
    if (predicate && !predicate(object)) return;
    object.SetLayer(layer);
    for (plat::Transform* child : object.Transform().Children())
        SetLayerRecursive(child->GameObject(), layer, predicate);
}

void FillParent(plat::RectTransform& rect) {
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
}

glm::vec2 GetSize(const plat::RectTransform& rect, Space space) {
    glm::vec2 size = rect.Size();
    if (space == Space::World) {
        glm::vec3 lossy = rect.LossyScale();
        size *= glm::vec2(lossy.x, lossy.y);
    }
    return size;
}

void SetSize(plat::RectTransform& rect, glm::vec2 size) {
    glm::vec2 d = size - rect.Size();
    glm::vec2 pivot = rect.Pivot();
    rect.SetOffsetMin(rect.OffsetMin() - d * pivot);
    rect.SetOffsetMax(rect.OffsetMax() + d * (glm::vec2(1.0f) - pivot));
}

void SetWidth(plat::RectTransform& rect, float width) {
    SetSize(rect, {width, rect.Size().y});
}

void SetHeight(plat::RectTransform& rect, float height) {
    SetSize(rect, {rect.Size().x, height});
}

plat::Rect GetScreenSpaceRect(const plat::RectTransform& rect, const plat::render::Camera& camera, glm::vec2 scale) {
    glm::vec2 s = GetSize(rect, Space::World) * scale;
    glm::vec3 centre = rect.Position();
    glm::vec3 lower = camera.WorldToScreenPoint(centre - glm::vec3(s * 0.5f, 0.0f));
    glm::vec3 upper = camera.WorldToScreenPoint(centre + glm::vec3(s * 0.5f, 0.0f));
    return {lower.x, lower.y, upper.x - lower.x, upper.y - lower.y};
}

void SetPivotPosition(plat::RectTransform& rect, glm::vec2 position) {
    rect.SetLocalPosition({position.x, position.y, rect.LocalPosition().z});
}

void SetPointPosition(plat::RectTransform& rect, glm::vec2 point, glm::vec2 position) {
    glm::vec2 at = position + (rect.Pivot() - point) * rect.Size();
    rect.SetLocalPosition({at.x, at.y, rect.LocalPosition().z});
}

glm::vec2 GetClosestPointInBounds(const plat::Rect& rect, glm::vec2 point) {
    glm::vec2 min = rect.Min();
    glm::vec2 max = rect.Max();
    if (point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y) return point;
    return {std::clamp(point.x, min.x, max.x), std::clamp(point.y, min.y, max.y)};
}

plat::Rect Encapsulate(const plat::Rect& rect, glm::vec2 point) {
    glm::vec2 min = glm::min(rect.Min(), point);
    glm::vec2 max = glm::max(rect.Max(), point);
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

plat::Rect Encapsulate(const plat::Rect& rect, const plat::Rect& other) {
    glm::vec2 min = glm::min(rect.Min(), other.Min());
    glm::vec2 max = glm::max(rect.Max(), other.Max());
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

RectInt Encapsulate(const RectInt& rect, const RectInt& other) {
    int minX = std::min(rect.x, other.x);
    int minY = std::min(rect.y, other.y);
    int maxX = std::max(rect.x + rect.width, other.x + other.width);
    int maxY = std::max(rect.y + rect.height, other.y + other.height);
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace kestrel::util
