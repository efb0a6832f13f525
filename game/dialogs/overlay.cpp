/*
 * Moves a stand-alone overlay to the scene's root as it wakes, and remembers by type the
 * components that FindComponent looks up below it.
 */
#include "game/dialogs/overlay.h"

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Harrowdel {

PLAT_REGISTER(Overlay, kestrel::engine::EngineComponent, standAlone);

void Overlay::Awake() {
    EngineComponent::Awake();
    if (standAlone && GameObject().Transform().Parent()) GameObject().Transform().SetParent(nullptr, false);
}

plat::Ref<plat::Object> Overlay::FindCached(std::type_index type,
                                            const std::function<plat::Ref<plat::Object>()>& search) {
    auto found = cache_.find(type);
    // A destroyed entry is searched for afresh. Failed searches are not stored, so a dialog added
    // later is still found.
    if (found != cache_.end() && found->second.IsReadable() && !found->second->IsDestroyed()) return found->second;
    plat::Ref<plat::Object> result = search();
    if (result) cache_[type] = result;
    return result;
}

}  // namespace Harrowdel
