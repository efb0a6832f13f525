#include "platform/scene/layout_marks.h"

#include <utility>

#include "platform/scene/transform.h"

namespace plat {

namespace {

// One engine runs at a time, on one thread; a root that was freed and whose address came back only costs a layout.
std::unordered_set<const Transform*>& DirtyRoots() {
    static std::unordered_set<const Transform*> roots;
    return roots;
}

const Transform& RootOf(const Transform& transform) {
    const Transform* at = &transform;
    while (at->Parent()) at = at->Parent();
    return *at;
}

}  // namespace

void MarkLayoutDirty(const Transform& transform) {
    DirtyRoots().insert(&RootOf(transform));
}

bool IsLayoutDirty(const Transform& transform) {
    return DirtyRoots().contains(&RootOf(transform));
}

std::unordered_set<const Transform*> TakeLayoutDirtyRoots() {
    return std::exchange(DirtyRoots(), {});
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
