#include "game/dialogs/overlay.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(Overlay, kestrel::engine::EngineComponent);

plat::Ref<plat::Object> Overlay::FindCached(std::type_index type,
                                            const std::function<plat::Ref<plat::Object>()>& search) {
    auto found = cache_.find(type);
    if (found != cache_.end() && found->second.IsReadable() && !found->second->IsDestroyed()) return found->second;
    plat::Ref<plat::Object> result = search();
    if (result) cache_[type] = result;
    return result;
}

}  // namespace Harrowdel
