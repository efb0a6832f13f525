// Small pieces the meta scripts share: objects behind interfaces, the raise above the dim that never throws, the
// menu strip's scroll to a target, the map's next level and what a player owns.
#pragma once

#include <vector>

#include "framework/engine/component.h"
#include "game/data/episode_list.h"
#include "game/highlight/highlighter.h"
#include "game/player/player.h"
#include "platform/core/promise.h"
#include "platform/scene/game_object.h"

namespace plat {
class Button;
class Transform;
}  // namespace plat

namespace Harrowdel {

class IMetaUICanvas;
class IUnlockableFeature;
class IPlayerMarker;
class IPrelevelDiceSlot;
class IPrelevelDialog;
class IPopDownText;
class ITutorialHand;

inline plat::Ref<plat::GameObject> ObjectRef(plat::GameObject* object) {
    return object ? plat::Ref<plat::GameObject>(object) : plat::Ref<plat::GameObject>();
}

// The scene object of a component seen through one of its interfaces, or null.
template <class I>
plat::GameObject* ComponentObject(const plat::Ref<I>& component) {
    if (auto engine = plat::Cast<kestrel::engine::IComponent>(component)) return &engine->GameObject();
    if (auto plain = plat::Cast<plat::Component>(component)) return &plain->GameObject();
    return nullptr;
}
template <class I>
plat::GameObject* ComponentObject(I* component) {
    return component ? ComponentObject(plat::Ref<I>(component)) : nullptr;
}

plat::Ref<plat::GameObject> PopDownObject(IPopDownText& popDownText);
plat::GameObject* MarkerObject(IPlayerMarker* marker);
// Keeps the pre-level dialog's slot views where they are, so that they can be raised with their texts.
void KeepSlotsUnflattened(IPrelevelDialog& dialog);
// The slot's die area.
plat::GameObject* SlotObject(IPrelevelDiceSlot& slot);
// What a hand pointing at a slot hangs under: the slot itself, which outlives its fillings.
plat::GameObject* SlotHandTarget(IPrelevelDiceSlot& slot);
plat::Transform* MenuEntryTransform(IUnlockableFeature* entry);
plat::Ref<plat::Button> MenuEntryButton(IUnlockableFeature* entry);

// Raises the objects above the dim; a raise the scene cannot make still resolves, so that the script goes on.
plat::Ref<plat::Promise<>> Raise(IHighlighter& highlighter, const Dim& dim,
                                 const std::vector<plat::Ref<plat::GameObject>>& objects);

// Scrolls the main-menu strip until the target is in view; resolves at once for a target outside the strip.
plat::Ref<plat::Promise<>> ScrollMenuTo(IMetaUICanvas& canvas, plat::Transform* target);

// The level the player plays next on the map in view: the tutorial map's while the player is on it.
LevelRef NextTutorialMapLevel(IEpisodeList& episodes, const Progression& progression);

// The strip's entries alone take touches again (or not), while the scroll, the resource bar and options stay as
// the canvas has them.
void SetMenuContentsInteractable(IMetaUICanvas& canvas, bool interactable);

bool OwnsAnyDice(const Player& player);

// Turns a new hand about the screen axis.
void SetHandRotation(const plat::Ref<ITutorialHand>& hand, float degrees);

}  // namespace Harrowdel
