/*
 * Loads the hand prefabs that in-level tutorial records name, and holds the helpers of their
 * executors that do not depend on the record type. RaisedSet turns a roll, the dice and extra
 * things into one list, and RaisableObjects turns that list into scene objects on layers that can
 * be raised above the dim; the executor template calls them in that order. A record without a hand
 * yields an empty reference, which the executor takes as no hand to wave. The registrations at the
 * end tie the record classes to their bases and fields.
 */
#include "game/tutorials/level/in_game_tutorial.h"

#include <algorithm>

#include "framework/engine/layers.h"
#include "game/dice/dice_view.h"
#include "game/player/player.h"
#include "game/tutorials/force_roll.h"
#include "game/tutorials/level/tutorial_records.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"

namespace Harrowdel {

namespace {
// The getters are const while the prototype is asked of a non-const handle, hence the cast. An
// empty handle is answered before that with an empty reference.
plat::Ref<TutorialHand> PrototypeOf(const kestrel::io::PrefabHandle<TutorialHand>& handle) {
    if (handle.Empty()) return {};
    return const_cast<kestrel::io::PrefabHandle<TutorialHand>&>(handle).Prototype();
}
}  // namespace

plat::Ref<TutorialHand> InGameTutorial::RollHand() const {
    return PrototypeOf(rollHand);
}

plat::Ref<TutorialHand> InGameTutorial::TapCloseHand() const {
    return PrototypeOf(tapCloseHand);
}

void InGameTutorial::LoadResources(kestrel::io::IResourceManager& resources) {
    Tutorial::LoadResources(resources);
    LoadTemplate(resources, rollHand);
    LoadTemplate(resources, tapCloseHand);
}

void PartialLevelTutorial::LoadResources(kestrel::io::IResourceManager& resources) {
    InGameTutorial::LoadResources(resources);
    // Rolls can bring hands of their own besides the record's two. The loop takes them by
    // reference so that loading acts on the record's handles and not on copies.
    for (ForceRoll& roll : forceRolls) LoadTemplate(resources, roll.hand);
}

namespace tutorial_detail {

const Layer* RollHandLayer() {
    return Layers::GetLayer("Dice");
}

const Layer* TapCloseHandLayer() {
    return Layers::GetLayer("Overlay");
}

// Appends without looking for the name first; LevelTutorials::RecordCompletion asks
// IsTutorialCompleted before it comes here, which keeps a name from being listed twice.
void RecordCompletion(Player& player, const std::string& name, bool saveAfterLevel) {
    (saveAfterLevel ? player.CompletedTempTutorials : player.completedTutorials).push_back(name);
}

// Null for an index past the end, so also for 0 when there are no dice, and for a die that is not
// readable. Callers must test the result before they use it.
plat::GameObject* DieObject(const TutorialDice& dice, std::size_t index) {
    if (index >= dice.size() || !dice[index].IsReadable()) return nullptr;
    return &dice[index]->GameObject();
}

plat::Ref<TutorialHand> RollHandTemplate(const IForceRoll& roll) {
    const kestrel::io::PrefabHandle<>& handle = roll.TutorialHand();
    if (handle.Empty()) return {};
    plat::Ref<plat::GameObject> prototype = const_cast<kestrel::io::PrefabHandle<>&>(handle).PrototypeObject();
    return prototype ? prototype->GetComponent<TutorialHand>() : plat::Ref<TutorialHand>();
}

std::vector<plat::Ref<IHighlightable>> RaisedSet(const IForceRoll* roll, const TutorialDice& dice,
                                                 const std::vector<plat::Ref<IHighlightable>>& highlightables) {
    std::vector<plat::Ref<IHighlightable>> raised;
    std::vector<int> indices = roll ? ForceRollHighlights(*roll, dice) : std::vector<int>{};
    // No roll and a roll that names no die end up here alike, and both raise the whole set of
    // readable dice.
    if (indices.empty()) {
        for (const auto& die : dice)
            if (die.IsReadable()) raised.push_back(plat::Ref<IHighlightable>(die));
    } else {
        // The roll may name dice the level does not have: with 5 dice, the indices 5 and -1 are
        // skipped. The sign is tested before the cast, since -1 as a size_t would be a huge
        // number. If no index fits, only the extra things are raised.
        for (int index : indices)
            if (index >= 0 && static_cast<std::size_t>(index) < dice.size() && dice[index].IsReadable())
                raised.push_back(plat::Ref<IHighlightable>(dice[index]));
    }
    for (const auto& extra : highlightables)
        if (extra.IsReadable()) raised.push_back(extra);
    return raised;
}

std::vector<plat::Ref<plat::GameObject>> RaisableObjects(const std::vector<plat::Ref<IHighlightable>>& raised) {
    std::vector<plat::Ref<plat::GameObject>> objects;
    std::vector<plat::Ref<plat::GameObject>> own;
    for (const auto& thing : raised) {
        if (!thing.IsReadable()) continue;
        thing->GetHighlightGameObjects(own);
        const bool die = dynamic_cast<const IDiceView*>(thing.Get()) != nullptr;
        for (const auto& object : own) {
            // A RectTransform is what tells a canvas object from a board object here.
            if (!object || dynamic_cast<plat::RectTransform*>(&object->Transform())) continue;
            const int layer = object->Layer();
            const bool raisable = layer == Layers::Grid().Index() || layer == Layers::Dice().Index() ||
                                  layer == Layers::Hud().Index() || layer == Layers::Overlay().Index();
            // Only objects on some other layer are moved, together with their children; one
            // already on the HUD layer, say, stays there.
            if (!raisable) (die ? Layers::Dice() : Layers::Grid()).SetRecursive(*object);
            // Two things can name the same object; it is listed once, at its first place.
            if (std::find(objects.begin(), objects.end(), object) == objects.end()) objects.push_back(object);
        }
    }
    return objects;
}

}  // namespace tutorial_detail

PLAT_REGISTER(InGameTutorial, Tutorial, saveAfterLevel, mustBeBefore, mustBeAfter, minTurnCount, rollHand,
              rollHandDelay, rollHandAfterCloseTap, tapCloseHand, tapCloseHandDelay);
PLAT_REGISTER(PartialLevelTutorial, InGameTutorial, forceRolls, handOnDiceIndex, afterRollCloseHand);

PLAT_REGISTER(LevelStartTutorial, InGameTutorial);
PLAT_REGISTER(DontDieTutorial, InGameTutorial);
PLAT_REGISTER(LockingReminderTutorial, InGameTutorial);
PLAT_REGISTER(SymbolDistributionTutorial, InGameTutorial);
PLAT_REGISTER(CriticalHitTutorial, InGameTutorial);
PLAT_REGISTER(ComboTutorial, InGameTutorial, face);

PLAT_REGISTER(RollTutorial, PartialLevelTutorial);
PLAT_REGISTER(LockingTutorial, PartialLevelTutorial);
PLAT_REGISTER(RangedEnemyTutorial, PartialLevelTutorial);
PLAT_REGISTER(RecipeTutorial, PartialLevelTutorial);
PLAT_REGISTER(TargetingTutorial, PartialLevelTutorial);
PLAT_REGISTER(TargetingStunTutorial, PartialLevelTutorial);
PLAT_REGISTER(StunTutorial, PartialLevelTutorial, onStunText, stunTextLocation);
PLAT_REGISTER(SkillTutorial, PartialLevelTutorial, diceHandle, forceCharge, afterSkillLocation, afterSkillTexts,
              secondSkillOccupantCoordinate);
PLAT_REGISTER(OccupantInfoTutorial, PartialLevelTutorial, occupantHandle, infoTutorialTexts, infoTutorialLocation);

}  // namespace Harrowdel
