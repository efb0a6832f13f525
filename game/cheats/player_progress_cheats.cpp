/*
 * Turns a player record into the state a preset describes, so that the game can be started from a
 * chosen point of progress. ApplyFromNewPlayer replaces the record with a new player's, keeps a
 * few account fields, gathers the services from the injection binder and hands both to Apply.
 * Apply works in one pass in which later steps read what earlier ones wrote: progress and player
 * level come first, then dice, side missions, teams, quests, lessons and the level just won. A
 * service that is null skips the steps that depend on it. PlayerProgressCheats loads the presets
 * from assets and looks them up by name.
 */
#include "game/cheats/player_progress_cheats.h"

#include <algorithm>
#include <cmath>

#include "framework/backend/identity/server_time.h"
#include "framework/util/text.h"
#include "framework/util/time_values.h"
#include "game/app/bind_keys.h"
#include "game/data/available_dice.h"
#include "game/data/episode.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/gacha_settings.h"
#include "game/data/level_meta.h"
#include "game/data/meta_recorder.h"
#include "game/data/side_missions_feature.h"
#include "game/meta/gacha/gacha_service_impl.h"
#include "game/player/player.h"
#include "game/quests/quest_model.h"
#include "game/quests/quest_service.h"
#include "game/timed/side_missions/side_missions_service.h"
#include "game/tutorials/meta/meta_tutorial.h"
#include "game/tutorials/tutorial.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/doc/asset_database.h"
#include "platform/doc/json.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

using DiceState = PlayerProgressCheat::DiceState;
using RandomDice = PlayerProgressCheat::RandomDice;
using AdventureProgress = PlayerProgressCheat::AdventureProgress;
PLAT_RECORD(DiceState, dice, level, startEvolution, evolution, shards);
PLAT_RECORD(RandomDice, count, randomDiceLevel, randomDiceEvolution, limitedToElement);
PLAT_RECORD(AdventureProgress, element, level);
// The asset path is not among these fields; PlayerProgressCheats::Load sets assetName after the
// record is read.
PLAT_RECORD(PlayerProgressCheat, playerLevel, nextLevelXpPercentage, gold, diamonds, energy, freeGachaRolls, diceStates,
            randomDice, tutorialCompleted, tutorialLevel, sagaMapLevel, hardModeLevel, adventureProgress,
            completeIngameTutorials, completeNormalMetaTutorials, completeSisterDieTutorial,
            completeSisterDieShardTutorial, completeMisfortuneAdventureTutorials, skipForCompletedTutorials,
            claimCompletedQuests, forceClaim, skipClaim, returnFromLevel, returnFromLevelType, calendarRewardClaimed,
            readAllCollectedStoryPages, skipLastCollectedStoryPage, offersOnCooldown, skipFirstTimeOffers);
PLAT_RECORD(PlayerProgressCheats, cheats, keepSelected);

namespace {

// The upper bound is raised to 0 first, because std::clamp is undefined when its upper bound lies
// below its lower one. With last 40, a value of 50 gives 40 and -3 gives 0; with last 0 the result
// is 0 whatever the value.
int Clamp(int value, int last) {
    return std::clamp(value, 0, std::max(0, last));
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

}  // namespace

// Builds the display name from the last part of the asset path, its camel-case words joined with
// spaces. A path without a slash is used whole: rfind then returns npos, and npos + 1 wraps to 0.
std::string PlayerProgressCheat::Name() const {
    std::string name = assetName.substr(assetName.rfind('/') + 1);
    return kestrel::util::Strings::Join(kestrel::util::Strings::SeparateCamelCase(name), " ");
}

// The saga map number of the last level in the slice's last episode, used as the upper limit for a
// preset's progress. An absent episode, an episode without levels or a null last level gives 0,
// which makes Clamp bring that mode's progress down to 0.
int PlayerProgressCheat::LastLevelNumber(const IEpisodeListSlice& slice) {
    const auto episode = slice.LastEpisode();
    if (!episode) return 0;
    const auto levels = episode->Levels();
    return levels.empty() || !levels.back() ? 0 : levels.back()->SagaMapNumber();
}

// A requirement that is switched off is met by whatever value is given. Otherwise the value must
// equal the level or reach it: for level 5, a value of 7 meets the plain form but not the exact
// one.
bool PlayerProgressCheat::IsRequirementMet(const IRequireProgress& requirement, int value) {
    if (!requirement.Require()) return true;
    return requirement.RequireExactly() ? value == requirement.RequireAtLevel() : value >= requirement.RequireAtLevel();
}

// Both halves must hold: the total progress in the mode the lesson names, and the player's level.
// Both are read from the record, so the answer depends on Apply having written progress and level
// beforehand.
bool PlayerProgressCheat::ProgressRequirement(const Player& player, const ITutorial& tutorial) {
    const IRequireProgress& progress = tutorial.RequireProgress();
    return IsRequirementMet(progress, player.progression.GetTotalProgress(progress.RequireMode())) &&
           IsRequirementMet(tutorial.RequirePlayerLevel(), player.playerLevel);
}

// A negative level is never unlocked, however far the player is; level 0 is already met by a total
// progress of 0.
bool PlayerProgressCheat::Unlocked(const Player& player, int level, ProgressionMode mode) {
    return level >= 0 && player.progression.GetTotalProgress(mode) >= level;
}

// Puts up to six of the strongest unlocked dice into one team position. A null or disabled favour
// means no active elements: power is then counted without them, and favouredOnly has no effect.
void PlayerProgressCheat::SelectTeamFor(Player& player, IStatCounter& statCounter, DicePosition position, bool unlocked,
                                        const IFortunesFavor* favour, const IAvailableDice* availableDice,
                                        bool favouredOnly) {
    if (!unlocked) return;
    std::vector<ElementType> active;
    const bool favoured = favour && favour->Enabled();
    if (favoured) favour->GetActive(active);
    std::vector<std::shared_ptr<Dice>> candidates;
    for (const auto& die : player.dice) {
        // A die not yet summoned has no place in a team.
        if (!die || !die->Unlocked()) continue;
        // Without availableDice a die's element can't be looked up, so a team restricted to
        // favoured elements then gets no dice at all.
        if (favouredOnly && favoured && (!availableDice || !favour->IsActive(availableDice->Element(die->Type()))))
            continue;
        candidates.push_back(die);
    }
    const std::vector<ElementType>* elements = favoured ? &active : nullptr;
    // Each die's power is worked out once, before sorting, so the comparison works on fixed
    // numbers.
    std::vector<std::pair<int, std::shared_ptr<Dice>>> ranked;
    for (const auto& die : candidates) ranked.emplace_back(statCounter.GetPowerValue(*die, elements), die);
    // Strongest first, equal power by ascending type. The tie-break keeps the team independent of
    // the dice's order in the record: with powers 90, 120 and 90, the 120 takes slot 0 and the two
    // 90s follow by type.
    std::ranges::sort(ranked, [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second->Type() < b.second->Type());
    });
    for (std::size_t slot = 0; slot < ranked.size() && slot < 6; ++slot)
        ranked[slot].second->SetPosition(position, int(slot));
}

// The count is taken by reference and raised before it is logged, so the numbering starts at 1 and
// runs on from the preset's fixed dice into the random ones.
void PlayerProgressCheat::LogUnlocked(int& count, const std::string& name) const {
    plat::Log(plat::LogLevel::Debug, "[PlayerProgressCheats] Unlocked dice {0}: {1}", ++count, name);
}

// Expects a record fresh from a new player, as ApplyFromNewPlayer provides: side missions,
// completed lessons and offer cooldowns are appended to what the record holds, not replaced. Keep
// the order of the steps when adding one, since teams need the dice and the progress, and lessons
// need the progress and the player level.
void PlayerProgressCheat::Apply(Player& player, const PresetServices& services) const {
    plat::Log(plat::LogLevel::Debug, "[PlayerProgressCheats] Apply cheat progress: {}", Name());
    Progression& progression = player.progression;
    progression.FirstTimeFlowCompleted = tutorialCompleted;
    progression.SetMode(tutorialCompleted ? ProgressionMode::Normal : ProgressionMode::Tutorial, false);
    if (services.episodes) {
        IEpisodeList& list = *services.episodes;
        const int lastTutorial = LastLevelNumber(list.GetSlice(ProgressionMode::Tutorial));
        // A finished tutorial counts as its last level, whatever tutorialLevel says; an unfinished
        // one holds the normal and hard modes at 0, even if the preset gives them levels.
        progression.SetProgress(ProgressionMode::Tutorial,
                                Clamp(tutorialCompleted ? lastTutorial : tutorialLevel, lastTutorial));
        progression.SetProgress(
            ProgressionMode::Normal,
            tutorialCompleted ? Clamp(sagaMapLevel, LastLevelNumber(list.GetSlice(ProgressionMode::Normal))) : 0);
        progression.SetProgress(
            ProgressionMode::Hard,
            tutorialCompleted ? Clamp(hardModeLevel, LastLevelNumber(list.GetSlice(ProgressionMode::Hard))) : 0);
    }

    player.playerLevel = playerLevel;
    if (services.playerLevels) {
        const float required = static_cast<float>(services.playerLevels->GetRequiredExperience(playerLevel + 1));
        // The preset gives experience as a percentage of what the next level requires: 50 percent
        // of 250 is 125. nearbyint follows the current rounding mode, by default halves to even,
        // so 50 percent of 25 is 12.5 and becomes 12.
        player.experience = static_cast<int>(std::nearbyint(nextLevelXpPercentage * required / 100.0f));
    }
    player.resources.SetGold(gold);
    player.resources.SetDiamonds(diamonds);
    player.energy = energy;
    player.freeGachaRolls = freeGachaRolls;
    if (services.availableDice) services.availableDice->RefreshExcludedDice();

    int unlocked = 0;
    for (const DiceState& state : diceStates) {
        auto die = player.UnlockDice(state.dice.DiceName(), state.level, state.evolution, state.startEvolution);
        if (die) die->SetShards(state.shards);
        LogUnlocked(unlocked, state.dice.DiceName());
    }
    if (services.gacha)
        for (const RandomDice& group : randomDice)
            for (int i = 0; i < group.count; ++i) {
                // The pool is rebuilt for each draw, because the die unlocked by the previous draw
                // must drop out of it.
                std::vector<WeightedGachaDice> weighted;
                for (const IGachaDiceSetting* setting : services.gacha->Dice()) {
                    if (!setting || player.FindDice(setting->DiceName(), true)) continue;
                    // NoElement leaves the group unrestricted. A group limited to an element needs
                    // availableDice to look elements up; without it no die qualifies and the group
                    // ends at its first draw.
                    if (group.limitedToElement != ElementType::NoElement &&
                        (!services.availableDice ||
                         services.availableDice->Element(setting->DiceName()) != group.limitedToElement))
                        continue;
                    for (const WeightedGachaDice& entry : setting->GetWeighted()) weighted.push_back(entry);
                }
                // The pointers are collected after weighted is complete, as a later push_back
                // could move its entries and leave them dangling.
                std::vector<const WeightedGachaDice*> choices;
                for (const auto& entry : weighted) choices.push_back(&entry);
                const WeightedGachaDice* chosen = GachaService::ChooseWeighted(choices);
                // An exhausted pool ends this group alone; the next group still draws, under its
                // own element limit.
                if (!chosen || !chosen->DiceSettings()) break;
                const std::string name = chosen->DiceSettings()->DiceName();
                auto die = player.UnlockDice(name, 1, chosen->Evo(), 0);
                LogUnlocked(unlocked, name);
                if (!die) continue;
                die->SetLevel(group.randomDiceLevel.RandomIntValue());
                const int evolution = group.randomDiceEvolution.RandomIntValue();
                // The random evolution can raise the die but not lower it: a die at evolution 3
                // stays there on a roll of 2 and goes to 4 on a roll of 4.
                if (evolution > die->Evolution()) die->SetEvolution(evolution);
            }

    // The side missions' progress; the last entry that reaches a level is the one a return from an adventure
    // comes back from.
    std::vector<const SideMissions::ISideMission*> missions;
    if (services.sideMissions) services.sideMissions->GetMissions(false, missions);
    const SideMissions::ISideMission* rememberedMission = nullptr;
    plat::Ref<LevelMeta> rememberedLevel;
    int rememberedIndex = -1;
    for (const AdventureProgress& entry : adventureProgress) {
        // The first mission whose favour is active for the entry's element is taken; an entry that
        // matches none leaves no trace in the record.
        auto found = std::ranges::find_if(missions, [&entry](const SideMissions::ISideMission* mission) {
            return mission && mission->FortunesFavor().IsActive(entry.element);
        });
        if (found == missions.end()) continue;
        const SideMissions::ISideMission& mission = **found;
        const auto levels = mission.Episode() ? mission.Episode()->Levels() : std::vector<plat::Ref<LevelMeta>>{};
        // The entry's level is a count starting at 1, cut to the episode's length. For level 12 in
        // an episode of 10, n is 10, the level is levels[9] and the remembered index is 9.
        const int n = std::min(entry.level, int(levels.size()));
        int progress = 0;
        if (n >= 1) {
            progress = mission.GetProgressIndexForLevel(levels[n - 1]) + 1;
            rememberedMission = &mission;
            rememberedLevel = levels[n - 1];
            rememberedIndex = n - 1;
        }
        // An entry at level 0 is recorded too, with progress 0, but it does not become the mission
        // to return from.
        player.sideMissions.push_back({mission.Name(), progress});
    }

    // Teams: the map's for the level to play next, one per favoured side mission.
    plat::Ref<LevelMeta> mapLevel;
    if (services.statCounter && services.episodes) {
        IEpisodeListSlice& normal = services.episodes->GetSlice(ProgressionMode::Normal);
        mapLevel = normal.LevelByProgress(progression.GetTotalProgress(ProgressionMode::Normal), true);
        // When the next level can't be played, the last level of the episode before the last one
        // stands in: with 8 episodes, that of the episode at index 6. The level chosen here also
        // serves the return from a map level further down.
        if (mapLevel && mapLevel->IsPlayDisabled() && normal.Episodes().size() >= 2) {
            const auto levels = normal.Episodes()[normal.Episodes().size() - 2]->Levels();
            if (!levels.empty()) mapLevel = levels.back();
        }
        SelectTeamFor(player, *services.statCounter, DicePosition::SagaMap, true,
                      mapLevel ? &mapLevel->GetFortunesFavor() : nullptr, services.availableDice, false);
        // The comparison is strict, so -1 accepts an entry of level 0 or higher, while 20 asks for
        // at least level 21 before the second misfortune team is filled.
        auto has = [this](ElementType element, int above) {
            return std::ranges::any_of(adventureProgress, [element, above](const AdventureProgress& entry) {
                return entry.element == element && entry.level > above;
            });
        };
        const std::pair<DicePosition, ElementType> sideTeams[] = {
            {DicePosition::SideMissionFire, ElementType::Fire},
            {DicePosition::SideMissionWater, ElementType::Water},
            {DicePosition::SideMissionEarth, ElementType::Earth},
            {DicePosition::SideMissionAir, ElementType::Air},
            {DicePosition::SideMissionMisfortune, ElementType::Chaos}};
        // Teams and missions are paired by index, so the service must list its missions in the
        // order of sideTeams. A shorter list leaves the remaining teams unfilled.
        for (std::size_t i = 0; i < std::size(sideTeams); ++i)
            if (i < missions.size() && missions[i])
                SelectTeamFor(player, *services.statCounter, sideTeams[i].first, has(sideTeams[i].second, -1),
                              &missions[i]->FortunesFavor(), services.availableDice, true);
        SelectTeamFor(player, *services.statCounter, DicePosition::SideMissionMisfortune2, has(ElementType::Chaos, 20),
                      nullptr, services.availableDice, false);
    }

    // Quests: those forced first, completed to their first step; then every daily and progress quest's steps that
    // can be claimed, until none more can.
    if (claimCompletedQuests && services.quests) {
        IQuestService& quests = *services.quests;
        quests.Refresh();
        ActiveQuests active;
        quests.GetActiveQuests(active);
        // These quests are claimed whatever skipClaim says, as that list is consulted in the later
        // loop alone. The progress is set to the first reward group's count before the claim.
        for (const std::string& id : forceClaim)
            for (const ActiveQuestGroup& group : active)
                if (group.baseQuest && group.baseQuest->QuestId() == id) {
                    if (auto step = group.baseQuest->GetRewardGroup(0)) quests.SetProgress(id, step->Count(), false);
                    quests.Claim(group.baseQuest);
                }
        // One claim can open the way to another, so the active quests are refreshed and fetched
        // again after each pass that claimed something. The loop ends with the first pass in which
        // no claim succeeds.
        for (bool claimed = true; claimed;) {
            claimed = false;
            quests.Refresh();
            active.clear();
            quests.GetActiveQuests(active);
            for (const ActiveQuestGroup& group : active) {
                if (!plat::Cast<IDailyQuest>(group.baseQuest) && !plat::Cast<IProgressQuest>(group.baseQuest)) continue;
                if (Listed(skipClaim, group.baseQuest->QuestId())) continue;
                for (const auto& quest : group.quests)
                    if (quest && quests.CanClaim(quest) && quests.Claim(quest)) claimed = true;
            }
        }
        // The Sisters' quests are offered from the next daily refresh on.
        if (quests.SisterShardQuestsUnlocked()) {
            // The stamp is in milliseconds: 24 * 3600 * 1000 is 86,400,000, one day. Moving it
            // back makes the last refresh look a day older to the Refresh that follows.
            player.quests.Refreshed =
                static_cast<std::int64_t>(player.quests.Refreshed) - std::int64_t(24) * 3600 * 1000;
            quests.Refresh();
        }
    }

    // The lessons: those the preset's flags mark, whose requirements the new progress meets.
    if (services.tutorials) {
        // Adds a lesson's name to the record unless its requirements are unmet, the preset
        // excludes it or it is already there, so no name is added twice.
        auto complete = [&](const plat::Ref<ITutorial>& lesson) {
            if (!lesson || !ProgressRequirement(player, *lesson)) return;
            const std::string& name = lesson->TutorialName();
            if (Listed(skipForCompletedTutorials, name) || player.IsTutorialCompleted(name)) return;
            player.completedTutorials.push_back(name);
        };
        std::vector<plat::Ref<ITutorial>> lessons;
        if (completeIngameTutorials) {
            services.tutorials->GetInGameTutorials(lessons);
            for (const auto& lesson : lessons) complete(lesson);
        }
        // The in-game lessons must go before the meta ones are fetched, or they could be judged
        // again by the meta flags below.
        lessons.clear();
        services.tutorials->GetMetaTutorials(lessons);
        for (const auto& lesson : lessons) {
            const bool sister = bool(plat::Cast<SisterDieTutorial>(lesson));
            const bool shard = bool(plat::Cast<ISisterDieShardTutorial>(lesson));
            auto meta = plat::Cast<IMetaTutorial>(lesson);
            const bool side = meta && meta->IsSideMissionTutorial();
            // Sister, shard and side mission lessons each answer to their own flag, and the normal
            // flag covers what is left. A lesson that is not an IMetaTutorial counts as not
            // belonging to a side mission.
            const bool qualifies = (sister && completeSisterDieTutorial) || (shard && completeSisterDieShardTutorial) ||
                                   (!sister && !shard && !side && completeNormalMetaTutorials) ||
                                   (side && completeMisfortuneAdventureTutorials);
            if (qualifies) complete(lesson);
        }
    }

    // A level just won: the map's next level, or the adventure level the side missions reached.
    if (returnFromLevel && services.metaRecorder) {
        // The level stays null when there is nothing to return from, for example when mapLevel was
        // not worked out for want of the stat counter or the episodes; then no result is recorded.
        // For a map level the episode is passed as null.
        plat::Ref<LevelMeta> level;
        plat::Ref<IEpisode> episode;
        if (returnFromLevelType == LevelType::Sagamap) {
            level = mapLevel;
        } else if (returnFromLevelType == LevelType::Adventure && rememberedMission) {
            level = rememberedLevel;
            episode = rememberedMission->Episode();
            if (services.sideMissions)
                services.sideMissions->SetSelectedMissionAndLevel(rememberedMission, rememberedIndex);
        }
        if (level) {
            services.metaRecorder->SelectLevel(returnFromLevelType, level, {}, -1, episode);
            services.metaRecorder->RecordResult(true, true);
        }
    }

    // Stamping the collection with the server's current time makes the reward count as collected
    // just now.
    if (calendarRewardClaimed && services.serverTime)
        player.dailyReward.Collected =
            kestrel::util::TimeUtil::DateTimeToUnixTimestamp(services.serverTime->CurrentTime());
    if (readAllCollectedStoryPages) {
        player.lastReadStoryPage = player.lastFoundStoryPage;
        // Leaves exactly one found page unread: with 12 pages found, the last read page becomes
        // 11. With none found both stay at 0.
        if (skipLastCollectedStoryPage && player.lastFoundStoryPage >= 1)
            player.lastReadStoryPage = player.lastFoundStoryPage - 1;
    }
    // Each listed offer stays on cooldown until five days after the server's current time.
    if (services.serverTime)
        for (const std::string& id : offersOnCooldown)
            player.offers.cooldowns.push_back(
                {id, kestrel::util::Add(services.serverTime->CurrentTime(),
                                        kestrel::util::TimeSpan(kestrel::util::kTicksPerDay * 5))});
    if (skipFirstTimeOffers) player.offers.firstTimeSetIndex = 10;
}

// Overwrites the caller's record in place, then applies the preset to it. The initial player is
// copied by way of JSON, so the bound instance itself is not changed; without that binding the
// start is a default-constructed Player.
void ApplyFromNewPlayer(const PlayerProgressCheat& preset, plat::InjectionBinder& injection, Player& record) {
    // From a new player's record, so that nothing of the present one is left beside the preset's state; the
    // login's ids stay.
    Player fresh;
    if (injection.HasBinding<std::shared_ptr<Player>>(BindKeys::Initial))
        plat::FromJson(plat::ToJson(*injection.GetInstance<std::shared_ptr<Player>>(BindKeys::Initial)), fresh);
    // These fields must be copied while the old record still exists, since the move below
    // overwrites it. A field that should outlast a preset has to be added here.
    fresh.Id = record.Id;
    fresh.timeOfCreation = record.timeOfCreation;
    fresh.clientVersion = record.clientVersion;
    fresh.spending = record.spending;
    fresh.fbConnected = record.fbConnected;
    fresh.appleConnected = record.appleConnected;
    fresh.ResetProgress();
    record = std::move(fresh);

    PresetServices services;
    // The references are kept in locals because PresetServices takes plain pointers from them;
    // they have to stay in scope until Apply returns.
    auto episodes = injection.TryGetInstance<IEpisodeList>();
    auto gacha = injection.TryGetInstance<IGachaSettingsFeature>();
    auto sideMissions = injection.TryGetInstance<SideMissions::ISideMissionsService>();
    auto quests = injection.TryGetInstance<IQuestService>();
    auto tutorials = injection.TryGetInstance<IAvailableTutorials>();
    auto statCounter = injection.TryGetInstance<IStatCounter>();
    auto availableDice = injection.TryGetInstance<IAvailableDice>();
    auto playerLevels = injection.TryGetInstance<IPlayerLevelsFeature>();
    auto serverTime = injection.TryGetInstance<kestrel::network::IServerTime>();
    services.episodes = episodes.Get();
    services.playerLevels = playerLevels.Get();
    // The settings are reached through a member call, so a null feature has to be caught here; the
    // other services pass their null on to Apply.
    services.gacha = gacha ? gacha->NormalGachaSettings() : nullptr;
    services.sideMissions = sideMissions.Get();
    services.quests = quests.Get();
    services.tutorials = tutorials.Get();
    services.statCounter = statCounter.Get();
    services.availableDice = availableDice.Get();
    services.serverTime = serverTime.Get();
    preset.Apply(record, services);
}

// Clears the list first, so loading again replaces the presets instead of doubling them. The path
// is stored in each preset because Name and Find work from it.
void PlayerProgressCheats::Load(plat::AssetDatabase& assets) {
    loaded_.clear();
    for (const std::string& path : cheats) {
        auto preset = assets.LoadRecord<PlayerProgressCheat>(path);
        preset->assetName = path;
        loaded_.push_back(preset);
    }
}

// Accepts either the spaced display name or the bare last part of the path. The first match in the
// order of cheats wins; an unknown name, or a call before Load, gives null.
std::shared_ptr<PlayerProgressCheat> PlayerProgressCheats::Find(const std::string& name) const {
    for (const auto& preset : loaded_)
        if (preset->Name() == name || preset->assetName.substr(preset->assetName.rfind('/') + 1) == name) return preset;
    return nullptr;
}

}  // namespace Harrowdel
