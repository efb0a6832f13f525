/*
 * Decides whether an occupant about to be placed, or already there, gives way to another kind.
 * LevelChallenger looks for a fixed replacement first and then draws among the item
 * transformations, both lists coming from methods a challenger can supply for itself.
 * DefaultChallenger adds the condition that the player has already completed the selected level.
 * CreateLevelChallenger picks the challenger for a challenge from the registered makers and falls
 * back to the default.
 */
#include "game/level/board/level_challenges.h"

#include "game/data/episode.h"
#include "game/data/level_meta.h"
#include "game/level/core/occupant_view.h"

namespace Harrowdel {

// A fixed replacement wins outright, and no random number is drawn for it. The first entry with
// the same identity counts, so later ones for that occupant are ignored.
std::optional<TileOccupantSettingsHandle> LevelChallenger::ReplaceHandleFor(const ITileOccupantSettings& settings) {
    std::vector<OccupantReplacement> replacements;
    GetOccupantReplacements(replacements);
    for (const OccupantReplacement& replacement : replacements)
        if (replacement.replacee.Identity() == settings.Identity()) return replacement.replacer;

    std::vector<ItemTransformation> transformations;
    GetItemTransformations(transformations);
    const float draw = randomizer->Value();
    float sum = 0.0f;
    for (const ItemTransformation& transformation : transformations) {
        sum += transformation.probability;
        // One draw is held against the running sum. With probabilities 0.2 and 0.3, a draw of 0.1
        // picks the first, 0.4 the second (below 0.5), and 0.7 neither. What the probabilities
        // leave short of 1 is the chance of no replacement.
        if (draw < sum) return transformation.transformTo;
    }
    return std::nullopt;
}

std::optional<TileOccupantSettingsHandle> LevelChallenger::ReplaceFor(const ITileOccupantSettings& settings) {
    return ReplaceHandleFor(settings);
}

// An empty result means that the occupant stays as it is. A new one is created only after a
// replacement has been chosen, and the old one is not removed here.
plat::Ref<ITileOccupantView> LevelChallenger::ReplaceFor(const plat::Ref<ITileOccupantView>& occupant,
                                                         kestrel::geom::Coordinate coord) {
    plat::Ref<ITileOccupantSettings> settings = occupant->Settings();
    if (!settings) return {};
    std::optional<TileOccupantSettingsHandle> handle = ReplaceHandleFor(*settings);
    if (!handle) return {};
    return occupantCreator->Create(*handle, coord);
}

// True only when the selected level is already completed. Without a selection, its level data or
// the player's data, nothing is replaced.
bool DefaultChallenger::Replace() {
    const std::optional<SelectedLevel> selected = (*selectedLevelProvider)();
    const std::shared_ptr<Player>& data = player->Data();
    if (!selected || !selected->levelMeta || !data) return false;
    return episodeList->IsCompleted(data->progression, selected->levelMeta);
}

void DefaultChallenger::GetItemTransformations(std::vector<ItemTransformation>& result) {
    const std::optional<SelectedLevel> selected = (*selectedLevelProvider)();
    const std::shared_ptr<Player>& data = player->Data();
    if (!selected || !selected->levelMeta || !selected->episode || !data) return;
    const int progress = data->progression.GetTotalProgress();
    // The player's current block of ten levels and the one before it count as near.
    const int threshold = (progress / 10) * 10 - 10;
    // The integer division rounds down to a full ten. Progress 37 gives 30 - 10 = 20, so level 21
    // uses the near list and level 20 the other. Below progress 10 the threshold is -10, and all
    // levels numbered from 1 count as near.
    const ItemTransformationWrapper& list = selected->levelMeta->SagaMapNumber() > threshold
                                                ? selected->episode->GoldenChestReplaceNear()
                                                : selected->episode->GoldenChestReplace();
    // Appends without clearing, so the caller must pass an empty list, as ReplaceHandleFor does.
    result.insert(result.end(), list.begin(), list.end());
}

std::optional<TileOccupantSettingsHandle> DefaultChallenger::ReplaceFor(const ITileOccupantSettings& settings) {
    // Asked for every occupant placed: the settings' own handle makes the template's copy once and keeps it, where a
    // copy of the handle would leave a new one behind, never freed, for each occupant.
    auto& prefab = const_cast<OccupantHandle&>(settings.Prefab());
    plat::Ref<plat::GameObject> prototype = prefab.PrototypeObject();
    plat::Ref<ITileOccupantView> view = prototype ? prototype->GetComponent<ITileOccupantView>() : nullptr;
    const bool collectable = view && view->Collectable();
    // Only collectable occupants may turn into something else here. The check on the template
    // comes first, so for others the level's completion is not looked up.
    if (!collectable || !Replace()) return std::nullopt;
    return ReplaceHandleFor(settings);
}

plat::Ref<ITileOccupantView> DefaultChallenger::ReplaceFor(const plat::Ref<ITileOccupantView>& occupant,
                                                           kestrel::geom::Coordinate coord) {
    if (!Replace()) return {};
    return LevelChallenger::ReplaceFor(occupant, coord);
}

namespace {

// A static inside the function is built on first use, so makers can register while other files'
// static objects are still being set up, whatever the order.
std::vector<LevelChallengerMaker>& ChallengerMakers() {
    static std::vector<LevelChallengerMaker> makers;
    return makers;
}

}  // namespace

// Always returns true, so a call can initialise a static variable and register at program start.
// Registering a maker twice lists it twice.
bool RegisterLevelChallenger(LevelChallengerMaker maker) {
    ChallengerMakers().push_back(maker);
    return true;
}

plat::Ref<ILevelChallenger> CreateLevelChallenger(plat::InjectionBinder& binder,
                                                  const plat::Ref<ILevelChallenge>& challenge) {
    // Each kind of level with a challenger of its own (daily levels, side missions, tournament legs) registers it.
    for (LevelChallengerMaker maker : ChallengerMakers()) {
        // Makers are asked in the order they registered, and the first to return a challenger
        // wins; an empty result passes the challenge on. Without a challenge no maker is called.
        if (plat::Ref<LevelChallenger> own = challenge ? maker(challenge) : plat::Ref<LevelChallenger>()) {
            own->SetChallengeBase(challenge);
            binder.Inject(*own);
            return own;
        }
    }
    plat::Ref<LevelChallenger> challenger = plat::New<DefaultChallenger>();
    // As for a registered challenger, the challenge is set before injection, so it is in place by
    // the time the injected members are filled.
    challenger->SetChallengeBase(challenge);
    binder.Inject(*challenger);
    return challenger;
}

}  // namespace Harrowdel
