/*
 * Records changes to the scene tree in three separate process-wide stores. Layout marks gather in
 * two pointer sets until TakeLayoutMarks empties them. The hierarchy version is a single growing
 * counter, and shape stamps give a transform and its ancestors the number of their latest change.
 */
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
LayoutMarks& Marks() {
    static LayoutMarks marks;
    return marks;
}

bool IsRect(const Transform& transform) {
    return typeid(transform) == typeid(RectTransform);
}

const Transform* NearestRect(const Transform& transform) {
    const Transform* at = &transform;
    while (at && !IsRect(*at)) at = at->Parent();
    return at;
}

// Stops below the first plain transform: with rect A over plain B over rect C over rect D, the
// tree of D is C, while B itself belongs to A.
const Transform* TreeAbove(const Transform* rect) {
    while (rect->Parent() && IsRect(*rect->Parent())) rect = rect->Parent();
    return rect;
}

}  // namespace

const Transform* LayoutTreeOf(const Transform& transform) {
    const Transform* rect = NearestRect(transform);
    return rect ? TreeAbove(rect) : nullptr;
}

void MarkLayoutDirty(const Transform& transform) {
    const Transform* rect = NearestRect(transform);
    if (!rect) return;
    Marks().rects.insert(rect);
    Marks().trees.insert(TreeAbove(rect));
}

bool IsLayoutDirty(const Transform& transform) {
    const Transform* tree = LayoutTreeOf(transform);
    return tree && Marks().trees.contains(tree);
}

LayoutMarks TakeLayoutMarks() {
    // Leaves empty sets behind, so marks made while the caller works through the result wait for
    // the next call.
    return std::exchange(Marks(), {});
}

bool AnyLayoutDirty() {
    return !Marks().trees.empty();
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
    // 0 stands for no stamp: the counter is raised before use, so the first stamp is 1.
    return found == ShapeStamps().end() ? 0 : found->second;
}

void ShapeChanged(const Transform& transform) {
    const std::uint64_t stamp = ++lastShapeStamp;
    // The same stamp goes up to the root, so an ancestor's stamp also tells of changes below it.
    for (const Transform* at = &transform; at; at = at->Parent()) ShapeStamps()[at] = stamp;
}

void ForgetShapeStamp(const Transform& transform) {
    // A new transform at the same address would otherwise inherit the old stamp.
    ShapeStamps().erase(&transform);
}

}  // namespace plat
