// Object templates: trees of objects with components, written once and reused (a button, a dialog frame).
//
//     type: Template
//     name: OkButton
//     extends: ui/button            # start from that template's tree, then apply what follows
//     components:                   # added to the root
//       - type: Sound
//         clip: sounds/click
//     children:                     # added under the root
//       - name: Badge
//         include: ui/badge         # this child is that template's tree
//         active: false
//     overrides:                    # by child path ("." is the root), then component type or object key
//       Label:
//         Text: {text: OK}
//         active: true
//
// An object's keys are name, active, components (a list of {type: ..., fields}), children, include and overrides.
// A component whose type has a field called type names its type by the reserved key instead: {$type: Marker,
// type: Attack}; a resolved component always names it by "$type".
// ResolveTemplate expands all of it into a plain tree of {name, active, components, children}, every value keeping
// the place it was written, so that a later error in a field still names the file and line that set it.
#pragma once

#include <span>
#include <string_view>

#include "platform/core/doc.h"

namespace plat {

class AssetDatabase;

// The fully resolved tree of a template. A template that extends or includes itself, directly or through others,
// is a DocError naming the chain ("ui/a -> ui/b -> ui/a"); so are unknown keys, overrides of objects or components
// that the tree lacks, and missing templates.
Doc ResolveTemplate(AssetDatabase& assets, std::string_view path);

// The object at a "/"-separated path of names under a resolved tree ("." or "" is the root); null when absent.
const Doc* FindTemplateObject(const Doc& root, std::string_view path);

// The object that a reference written in a component names. A path is looked up under the object holding the
// component, then under each of its ancestors in turn, so that a template's own paths keep working once it is
// included in another; a leading "/" starts at the root. ancestors runs from the root to the holding object.
const Doc* FindTemplateReference(std::span<const Doc* const> ancestors, std::string_view path);

}  // namespace plat
