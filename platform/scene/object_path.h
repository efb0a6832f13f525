// An object's path ("Scene/Root/Child", GameObject::Path) matched against a query without building the path: the
// driver's lookups ask it of every object on screen in every frame that a script waits for something.
#pragma once

#include <string_view>

namespace plat {

class GameObject;

// Whether the object's path is `query` or ends with "/" + `query`.
bool PathIs(const GameObject& object, std::string_view query);

}  // namespace plat
