// Finer marks of the changes that move HierarchyVersion (platform/scene/layout_marks.h). Each transform has a stamp
// that takes a new value whenever the shape of its subtree changes: an object in it gains or loses a child or a
// component, is torn down, or a component in it switches on or off (or waits to). A walk of one subtree, kept with
// the stamp it was made at, is then still right while the stamp stands, whatever changed elsewhere in the scenes.
//
// Stamps never repeat while the transform lives. Whoever keeps a walk by a transform's address also holds the object,
// so that the address cannot name another transform in the meantime.
#pragma once

#include <cstdint>

namespace plat {

class Transform;

// The stamp of the last change of shape in this transform's subtree; 0 when none came since it was made.
std::uint64_t ShapeStamp(const Transform& transform);
// Gives the transform and every one above it a new stamp.
void ShapeChanged(const Transform& transform);
// Drops a freed transform's stamp.
void ForgetShapeStamp(const Transform& transform);

}  // namespace plat
