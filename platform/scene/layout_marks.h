// Which UI trees changed, since the layout step last looked, in a way that their layout reads: a rectangle, the
// children, a component or an object switching on or off, a text, a layout setting. A mark is kept for the tree: the
// top of the unbroken line of rectangles that holds the transform, since a layout runs through rectangles only. A
// plain transform marks the tree of the nearest rectangle above it, and one that no rectangle holds (a 3D object, a
// scene's root) marks nothing: what it changes reaches a layout only through the rectangles under it, which mark
// their own trees. Each mark also keeps the nearest rectangle, so that the layout can lay out only the part of the
// tree that the change reaches.
//
// Rectangle setters, the hierarchy, components switching on or off and texts mark their tree themselves; code that
// changes some other layout input at run time marks it with MarkLayoutDirty.
#pragma once

#include <unordered_set>

namespace plat {

class Transform;

void MarkLayoutDirty(const Transform& transform);
// Whether the tree of this transform was marked since the last TakeLayoutDirtyRoots.
bool IsLayoutDirty(const Transform& transform);
// The transform that marks of this one are kept for; null when no rectangle holds it.
const Transform* LayoutTreeOf(const Transform& transform);
// What was marked since the last TakeLayoutMarks: the trees, and in them the nearest rectangle at or above each
// marked transform, from which the layout finds the part of the tree that the change can reach. The pointers are
// keys only: a transform may have been freed since it was marked.
struct LayoutMarks {
    std::unordered_set<const Transform*> trees;
    std::unordered_set<const Transform*> rects;
};
// The marks since the last call; they are lowered.
LayoutMarks TakeLayoutMarks();
// Whether any tree was marked since the last TakeLayoutDirtyRoots.
bool AnyLayoutDirty();

// A count that moves whenever the shape of the scenes changes: an object gains or loses a parent, a child, a
// component or a scene root, or a component switches on or off (or waits to). Searches that walk the scenes every
// frame (which canvases there are) keep their result while it stands still.
unsigned long long HierarchyVersion();
void HierarchyChanged();

}  // namespace plat
