// Making scene objects from object templates: the resolved tree becomes GameObjects, components are made by type
// name through the registry and their fields read from the template, and references inside the tree are resolved
// once every object exists.
#pragma once

#include <string_view>

#include "platform/core/doc.h"
#include "platform/scene/game_object.h"

namespace plat {

class AssetDatabase;

struct InstanceOptions {
    // Placed under this transform, else at the root of scene (default: the scene of the current scope).
    plat::Transform* parent = nullptr;
    Scene* scene = nullptr;
    // False leaves the copy's root inactive, so that the caller can fill it in before it wakes.
    bool activate = true;
};

// A new tree made from a template path. The tree is built inactive and only activated (as the template says) when
// complete, so no component wakes before every field is set. A DocError, with file and line, leaves nothing behind.
Ref<GameObject> InstantiateTemplate(AssetDatabase& assets, std::string_view path, const InstanceOptions& options = {});
// The same from a tree that ResolveTemplate made.
Ref<GameObject> InstantiateTree(AssetDatabase& assets, const Doc& resolved, const InstanceOptions& options = {});

}  // namespace plat
