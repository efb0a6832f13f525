#include "platform/scene/layout_marks.h"

#include <typeinfo>
#include <utility>

#include "platform/scene/rect_transform.h"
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

}  // namespace plat
