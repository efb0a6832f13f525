#include "platform/scene/layout_marks.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "platform/scene/rect_transform.h"
#include "platform/scene/shape_stamps.h"
#include "platform/scene/transform.h"

namespace plat {

namespace {

// One engine runs at a time, on one thread; a root that was freed and whose address came back only costs a layout.
std::unordered_set<const Transform*>& DirtyRoots() {
    static std::unordered_set<const Transform*> roots;
    return roots;
}

bool IsRect(const Transform& transform) {
    return typeid(transform) == typeid(RectTransform);
}

}  // namespace

const Transform* LayoutTreeOf(const Transform& transform) {
    const Transform* at = &transform;
    while (at && !IsRect(*at)) at = at->Parent();
    if (!at) return nullptr;
    while (at->Parent() && IsRect(*at->Parent())) at = at->Parent();
    return at;
}

void MarkLayoutDirty(const Transform& transform) {
    if (const Transform* tree = LayoutTreeOf(transform)) DirtyRoots().insert(tree);
}

bool IsLayoutDirty(const Transform& transform) {
    const Transform* tree = LayoutTreeOf(transform);
    return tree && DirtyRoots().contains(tree);
}

std::unordered_set<const Transform*> TakeLayoutDirtyRoots() {
    return std::exchange(DirtyRoots(), {});
}

bool AnyLayoutDirty() {
    return !DirtyRoots().empty();
}

namespace {
unsigned long long hierarchyVersion = 0;
}  // namespace

unsigned long long HierarchyVersion() {
    return hierarchyVersion;
}

void HierarchyChanged() {
    ++hierarchyVersion;
}

namespace {
std::uint64_t lastShapeStamp = 0;
// Left to the process's end, as transforms may still be freed while statics go.
std::unordered_map<const Transform*, std::uint64_t>& ShapeStamps() {
    static auto* stamps = new std::unordered_map<const Transform*, std::uint64_t>();
    return *stamps;
}
}  // namespace

std::uint64_t ShapeStamp(const Transform& transform) {
    auto found = ShapeStamps().find(&transform);
    return found == ShapeStamps().end() ? 0 : found->second;
}

void ShapeChanged(const Transform& transform) {
    const std::uint64_t stamp = ++lastShapeStamp;
    for (const Transform* at = &transform; at; at = at->Parent()) ShapeStamps()[at] = stamp;
}

void ForgetShapeStamp(const Transform& transform) {
    ShapeStamps().erase(&transform);
}

}  // namespace plat
