/*
 * Registers, while the program's statics are set up, the ender and the challenger a side-mission
 * level runs with, and defines them beside the level's parameters and strength balancer.
 * Challenger and ender both take the mission from the service's selection and compare its progress
 * with the index of the level played: the challenger to tell a replay from a first attempt, the
 * ender to decide whether a win moves the mission on. The selection therefore has to stay in place
 * until EndLevel has run.
 */
#include "game/timed/side_missions/level/side_mission_level_run.h"

#include <cmath>
#include <stdexcept>

#include "framework/core/log.h"
#include "game/app/level/level_strategies.h"
#include "game/data/episode.h"
#include "game/level/core/occupant_view.h"
#include "game/quests/quest_records.h"
#include "platform/inject/context.h"

namespace Harrowdel::SideMissions {

namespace {

// The value itself is not read; initialising it is what runs the two registrations.
const bool kStrategies = [] {
    RegisterLevelStrategy(LevelStrategyRole::LevelEnder, "SideMissionLevelEnder", [](plat::Context& context) {
        context.Injection().Bind<ILevelEnder>().To<SideMissionLevelEnder>().ToSingleton();
    });
    RegisterLevelChallenger([](const plat::Ref<ILevelChallenge>& challenge) -> plat::Ref<LevelChallenger> {
        // Gives no challenger for another kind of challenge, so that this one takes side-mission
        // levels only.
        if (!dynamic_cast<const SideMissionLevelChallenge*>(challenge.Get())) return {};
        return plat::New<SideMissionLevelChallenger>();
    });
    return true;
}();

// The level of the mission's episode at an index, or none.
plat::Ref<LevelMeta> LevelAt(const ISideMission& mission, int index) {
    plat::Ref<IEpisode> episode = mission.Episode();
    if (!episode || index < 0) return {};
    const std::vector<plat::Ref<LevelMeta>> levels = episode->Levels();
    // A missing episode, a negative index and one past the end all give an empty reference; with 5
    // levels, index 4 is the last that finds one.
    return index < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(index)] : plat::Ref<LevelMeta>();
}

}  // namespace

SideMissionLevelParameters::SideMissionLevelParameters(plat::Ref<ILevelChallenge> challenge, float rewardMultiplier,
                                                       std::string title)
    : LevelParameters(std::move(challenge), rewardMultiplier, false, RewardModifiers{}, RewardModifiers{}),
      title_(std::move(title)) {}

plat::Ref<ILevelStrength> SideMissionLevelBalancer::CalculateLevelStrength(
    const plat::Ref<LevelMeta>&, const std::vector<plat::Ref<IDiceView>>& dice,
    const std::vector<ElementType>* fortuneFavors, float extraStrengthMultiplier, float) {
    // The slot's force, not the level's own; the level normaliser given is not used.
    const float force = forceMultiplier_ * extraStrengthMultiplier;
    // Rounded up, so a product of 151.2 becomes 152.
    const int total = static_cast<int>(std::ceil(force * static_cast<float>(IStatCounter::BaseStrength)));
    return StatCounter->GetLevelStrength(total, dice, fortuneFavors, force, false, -1.0f);
}

bool SideMissionLevelChallenger::Replace() {
    const ISideMission* mission = sideMissionsService->GetSelectedMission();
    const std::optional<SelectedLevel> selected = (*selectedLevelProvider)();
    if (!mission || !selected || !selected->levelMeta) return false;
    try {
        // Strictly greater: at progress 3 the level with index 2 is a replay, while the one with
        // index 3 is still to be won and keeps its plain chests. An invalid_argument from the
        // index lookup counts as no replay.
        return sideMissionsService->GetProgress(*mission) > mission->GetProgressIndexForLevel(selected->levelMeta);
    } catch (const std::invalid_argument&) {
        return false;
    }
}

void SideMissionLevelChallenger::GetItemTransformations(std::vector<ItemTransformation>& result) {
    const std::optional<SelectedLevel> selected = (*selectedLevelProvider)();
    if (!selected || !selected->episode) return;
    const ItemTransformationWrapper& list = selected->episode->GoldenChestReplace();
    result.insert(result.end(), list.begin(), list.end());
}

std::optional<TileOccupantSettingsHandle> SideMissionLevelChallenger::ReplaceFor(
    const ITileOccupantSettings& settings) {
    // As the default challenger: the settings' own handle keeps the template's copy.
    auto& prefab = const_cast<OccupantHandle&>(settings.Prefab());
    plat::Ref<plat::GameObject> prototype = prefab.PrototypeObject();
    plat::Ref<ITileOccupantView> view = prototype ? prototype->GetComponent<ITileOccupantView>() : nullptr;
    // Only collectables are replaced here, and only in a replay; a prefab without a prototype or a
    // view gets no replacement.
    if (!view || !view->Collectable() || !Replace()) return std::nullopt;
    return ReplaceHandleFor(settings);
}

plat::Ref<ITileOccupantView> SideMissionLevelChallenger::ReplaceFor(const plat::Ref<ITileOccupantView>& occupant,
                                                                    kestrel::geom::Coordinate coord) {
    if (!Replace()) return {};
    return LevelChallenger::ReplaceFor(occupant, coord);
}

void SideMissionLevelEnder::EndLevel(bool win) {
    const ISideMission* mission = nullptr;
    int index = 0;
    service->GetSelectedMissionAndLevel(mission, index);
    plat::Ref<LevelMeta> level = mission ? LevelAt(*mission, index) : plat::Ref<LevelMeta>();
    bool firstTime = false;
    if (mission && level && win) {
        try {
            // Only the level the mission waits at moves it on; a replay of a won level changes nothing.
            if (service->GetProgress(*mission) == mission->GetProgressIndexForLevel(level)) {
                firstTime = true;
                // Progress 4 with a win at index 4 becomes 5, so winning that level again compares
                // 5 with 4 and is no first time.
                service->ChangeProgress(*mission, 1);
            }
        } catch (const std::invalid_argument& error) {
            // The index lookup throws before progress is touched, so the level still ends in full
            // below, as one not completed for the first time.
            kestrel::debug::Log::Error(std::string("[SideMissionLevelEnder] ") + error.what());
        }
    }
    SetCompletedFirstTime(firstTime);
    UpdateQuests(win);
    if (questService && mission) {
        ActiveQuests active;
        questService->GetActiveQuests(active);
        for (const ActiveQuestGroup& group : active)
            for (const plat::Ref<IQuest>& quest : group.quests) {
                auto play = plat::Cast<IPlaySideMissionLevelQuest>(quest);
                // Compares addresses, as both pointers come from the service's own missions. If
                // two missions favour the element, FindSideMission gives the first, so playing the
                // second does not count for this quest.
                if (play && service->FindSideMission(play->Element()) == mission)
                    questService->Progress(quest->QuestId());
            }
    }
    MetaRecorder()->RecordResult(win, firstTime);
    if (CollectStatistics() && Player() && Player()->Data())
        GameRecorder()->Counters().CollectStatistics(StatisticsOf(*Player()->Data(), LevelType::Adventure));
    DispatchDialogSignal(win, mission ? mission->Episode() : plat::Ref<IEpisode>(), index);
}

}  // namespace Harrowdel::SideMissions
