/*
 * Looks children up in a map by path first and searches the parent only on a miss.
 */
#include "framework/engine/child_cache.h"

#include "platform/scene/engine.h"

namespace kestrel::engine {

bool ChildCache::Contains(std::string_view path) const {
    return cache_.find(path) != cache_.end();
}

bool ChildCache::Remove(std::string_view path, bool destroy) {
    auto found = cache_.find(path);
    if (found == cache_.end()) return false;
    if (destroy && found->second) {
        // Outside a running frame loop (tools) the object goes at once.
        if (plat::Engine::Exists()) {
            found->second->Destroy();
        } else {
            found->second->DestroyImmediate();
        }
    }
    // Erased whether or not the object is destroyed, so the next Get searches the parent again.
    cache_.erase(found);
    return true;
}

plat::Ref<plat::GameObject> ChildCache::Get(std::string_view path) {
    if (auto found = cache_.find(path); found != cache_.end()) return found->second;
    // Without a parent nothing new can be found, though paths already in the map still answer
    // above.
    if (!parent_) return {};
    plat::Ref<plat::GameObject> child = parent_->FindChild(path);
    if (child) cache_.emplace(std::string(path), child);
    return child;
}

}  // namespace kestrel::engine
