/*
 * Changes where targets draw, either for a limited time or for good. The sorting-layer play
 * records each target's render layer, sorting layer and order in originals, applies the new
 * values, waits out the duration in a coroutine and restores through Clear. A stop takes the same
 * way back early, and the play serial tells a waking routine whether its play is still the current
 * one. The sibling-index play needs no routine: it places each target under its parent and returns
 * a finished promise.
 */
#include "game/effects/order_effects.h"

#include <algorithm>
#include <vector>

#include "framework/core/promise_util.h"
#include "framework/util/deferred.h"
#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layer_names.h"
#include "platform/world/renderer.h"

namespace Harrowdel {

PLAT_REGISTER(SortingLayerEffectInline, EffectInline, layerName, sortingLayerName, sortingOrder, absolute, duration,
              recursive, returnTrip);
PLAT_REGISTER(SortingLayerEffect, Effect, sortingLayerEffect);
PLAT_REGISTER(SortingLayerEffectInline::Player, plat::Object);
PLAT_ENUM(SiblingIndexEffectInline::Mode, SpecificIndex, First, Last);
PLAT_REGISTER(SiblingIndexEffectInline, EffectInline, mode, index);
PLAT_REGISTER(SiblingIndexEffect, Effect, siblingIndexEffect);
PLAT_REGISTER(SiblingIndexEffectInline::Player, plat::Object);

// --- Sorting layer ---

plat::Ref<plat::Promise<>> SortingLayerEffectInline::Player::DoPlay() {
    plat::Ref<plat::Promise<>> promise = Acquire();
    routine = coroutineStarter->Start(LayerRoutine(promise, PlaySerial()));
    // Without a starter nothing waits to put things back: the change is undone at once.
    if (!routine && promise->IsPending()) {
        Clear();
        promise->Resolve();
    }
    return promise;
}

plat::Routine SortingLayerEffectInline::Player::LayerRoutine(plat::Ref<plat::Promise<>> promise, std::uint64_t serial) {
    plat::Ref<Player> self(this);
    plat::Ref<SortingLayerEffectInline> settings = Effect();
    int layer = -1;
    if (!settings->layerName.empty()) {
        layer = plat::LayerNames::NameToLayer(settings->layerName);
        // An unknown name leaves the layers as they are.
        if (layer < 0)
            plat::Log(plat::LogLevel::Warning, "[SortingLayerEffect] there is no render layer \"{}\"",
                      settings->layerName);
    }
    for (const GameObjectRef& object : GameObjects(gameObjects)) {
        if (!object) continue;
        plat::Ref<plat::Renderer> own = object->GetComponent<plat::Renderer>();
        // Taken before ChangeLayer below, because afterwards object->Layer() would already give
        // the new layer. A target without a renderer is still recorded, for its render layer.
        LayerInfo ownInfo{own ? own->sortingLayerName : std::string(), own ? own->sortingOrder : 0, object->Layer()};
        std::vector<std::pair<plat::Ref<plat::Renderer>, LayerInfo>> others;
        if (settings->recursive) {
            for (auto& renderer : object->GetComponentsInChildren<plat::Renderer>(false)) {
                if (renderer == own) continue;
                others.emplace_back(renderer, LayerInfo{renderer->sortingLayerName, renderer->sortingOrder,
                                                        renderer->GameObject().Layer()});
            }
        }

        if (layer >= 0) ChangeLayer(object->Transform(), layer, settings->recursive);

        // Without a renderer on the target there is no old order to measure from, so the renderers
        // below it move by the plain setting, even when absolute is set.
        int shift = settings->sortingOrder;
        if (own) {
            int old = own->sortingOrder;
            own->sortingLayerName = settings->sortingLayerName;
            own->sortingOrder = settings->absolute ? settings->sortingOrder : old + settings->sortingOrder;
            // Renderers below move by the same amount as the target, which keeps their order
            // relative to it. With an old order of 5 and a setting of 100, absolute gives 100 and
            // a shift of 95, so a child at 7 goes to 102; otherwise the two become 105 and 107.
            shift = settings->absolute ? settings->sortingOrder - old : settings->sortingOrder;
        }
        for (auto& [renderer, info] : others) {
            if (!settings->sortingLayerName.empty()) renderer->sortingLayerName = settings->sortingLayerName;
            renderer->sortingOrder += shift;
            originals[GameObjectRef(&renderer->GameObject())] = info;
        }
        originals[object] = ownInfo;
    }

    co_await kestrel::util::CachedYield::WaitForSeconds(settings->GetDuration(speed));
    // A stop already put everything back and settled the play.
    if (serial != PlaySerial()) co_return;
    // Dropping the handle leaves a later stop no finished routine to end. The old look is put back
    // before the promise reports the end.
    routine.Reset();
    Clear();
    promise->Resolve();
}

void SortingLayerEffectInline::Player::ChangeLayer(plat::Transform& transform, int layer, bool recursive) {
    transform.GameObject().SetLayer(layer);
    if (!recursive) return;
    for (int i = 0; i < transform.ChildCount(); ++i) ChangeLayer(transform.Child(i), layer, true);
}

void SortingLayerEffectInline::Player::Clear() {
    std::unordered_map<GameObjectRef, LayerInfo> restore;
    // Emptying the member first makes a second Clear do nothing, so a stop after the normal end
    // does not overwrite later changes.
    restore.swap(originals);
    for (auto& [object, info] : restore) {
        if (!object) continue;
        object->SetLayer(info.layerIndex);
        if (auto renderer = object->GetComponent<plat::Renderer>()) {
            renderer->sortingLayerName = info.sortingLayerName;
            renderer->sortingOrder = info.sortingOrder;
        }
    }
}

void SortingLayerEffectInline::Player::DoStop() {
    StopRoutine();
    Clear();
}

// --- Sibling index ---

int SiblingIndexEffectInline::GetIndex(const plat::Transform& parent) const {
    int count = parent.ChildCount();
    switch (mode) {
        case Mode::Last:
            return std::max(count - 1, 0);
        case Mode::SpecificIndex:
            // With 4 children an index of 9 gives 3 and -1 gives 0. The inner max keeps the upper
            // bound at 0 for a childless parent, as std::clamp needs its bounds in order.
            return std::clamp(index, 0, std::max(count - 1, 0));
        case Mode::First:
        default:
            return 0;
    }
}

plat::Ref<plat::Promise<>> SiblingIndexEffectInline::Player::DoPlay() {
    plat::Ref<SiblingIndexEffectInline> settings = Effect();
    for (const GameObjectRef& object : GameObjects(gameObjects)) {
        if (!object) continue;
        plat::Transform& transform = object->Transform();
        // An object without a parent is left where it is.
        if (plat::Transform* parent = transform.Parent()) transform.SetSiblingIndex(settings->GetIndex(*parent));
    }
    return kestrel::promise::PromiseUtil::Success();
}

}  // namespace Harrowdel
