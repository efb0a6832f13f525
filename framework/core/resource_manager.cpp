/*
 * Links resource managers into a parent chain, refusing a link that would close a loop.
 */
#include "framework/core/resource_manager.h"

#include <stdexcept>

#include "platform/core/reflect.h"

namespace kestrel::context {

PLAT_REGISTER(ResourceManager, plat::Component);

void ResourceManager::SetParent(plat::Ref<IResourceManager> parent) {
    // Checked before the assignment, so a refused parent leaves the old link; null skips the loop.
    for (auto at = parent; at; at = at->Parent())
        if (at.Identity() == plat::Ref<IResourceManager>(this).Identity())
            throw std::invalid_argument("a resource manager cannot be its own ancestor");
    parent_ = std::move(parent);
}

}  // namespace kestrel::context
