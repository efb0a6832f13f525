/*
 * Runs a level's start in one pass and leaves the rest to promises. The recorder's selected level
 * drives it: its episode fills the scene's shared override and replace lists, its meta is loaded
 * and laid out on the grid, and its type picks the started event and the experience reward. The
 * lists are filled before loading begins, and the grid is cleared before it is populated.
 * Readiness and start are announced once the board is populated and the loading scene is gone, so
 * both promises have to resolve.
 */
#include "game/app/level/level_start.h"

#include <algorithm>
#include <stdexcept>

#include "framework/backend/analytics/game_events.h"
#include "framework/core/promise_all.h"
#include "framework/util/random.h"
#include "game/data/level_events.h"
#include "game/level/board/level_creator.h"
#include "game/level/core/grid_view.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace Harrowdel {

PLAT_REGISTER(LevelSceneStartCommand, plat::Command);

// The run's entries go in without a name check, the episode's only under names not held yet,
// counting those just added from the episode itself. With an empty target, a run of {A} and an
// episode of {A, B, B} leave the run's A and the first B.
void MergeOccupantOverrides(std::vector<OccupantOverride>& into, std::vector<OccupantOverride>& run,
                            const std::vector<OccupantOverride>& episode) {
    for (OccupantOverride& own : run) {
        // The loop takes references, so the mark also stays on the run's own list, not just on the
        // copies.
        own.alwaysOverride = true;
        into.push_back(own);
    }
    for (const OccupantOverride& theirs : episode) {
        bool shadowed = std::ranges::any_of(into, [&](const OccupantOverride& held) {
            return held.occupantHandle.Name() == theirs.occupantHandle.Name();
        });
        if (!shadowed) into.push_back(theirs);
    }
}

int SideMissionProgress(const Harrowdel::Player& player, const std::string& mission) {
    for (const auto& entry : player.sideMissions)
        if (entry.name == mission) return entry.progress;
    return 0;
}

int CountTitanAttempt(Harrowdel::Player& player, const std::string& titan) {
    auto found =
        std::ranges::find_if(player.allTitanAttempts, [&](const auto& record) { return record.name == titan; });
    if (found == player.allTitanAttempts.end()) {
        player.allTitanAttempts.push_back({titan, 0});
        // Adding a record may move the vector's storage and make the old iterator invalid, so it
        // is taken anew. A titan's first call stores 0 here and returns 1, the second returns 2.
        found = player.allTitanAttempts.end() - 1;
    }
    return ++found->attempts;
}

void LevelSceneStartCommand::Execute() {
    DoExecute(*Player->Data());
    GameRecorder->SetLevelStartTime(ServerTime->CurrentTime());
    if (LevelMusic && LevelMusic.Get()) BackgroundMusic->Play(LevelMusic.Get(), 1.0f);
}

void LevelSceneStartCommand::DoExecute(Harrowdel::Player& player) {
    Highlighter->Unhighlight();
    const std::optional<SelectedLevel>& chosen = MetaRecorder->SelectedLevel();
    if (!chosen) throw std::logic_error("a level's scene started without a selected level");
    // A copy, so that the sequence stays on one selection even if a listener of the signals below
    // changes the recorder's.
    const SelectedLevel selected = *chosen;
    if (selected.episode) EpisodeInit(*selected.episode);
    plat::Ref<LevelMeta> level = selected.levelMeta;
    // The level's chance from here on comes from the play generator, seeded for this start of this stage.
    kestrel::util::SeedPlay(level->LevelName());
    level->SetCurrent(level->Current() + 1);
    // More than a report: for a titan level this call also adds the attempt to the player record.
    if (LevelParameters->SendAnalytics()) SendStartedEvent(selected, player);

    plat::Ref<plat::IPromise<>> loaded = LevelCreator->LoadLevel(level);
    LevelLoaded->Dispatch(selected.episode, level, Player->Data());
    plat::Ref<plat::IPromise<>> populated = LevelInit(level);
    plat::Ref<plat::Promise<>> unloaded = plat::MakePromise<>();
    // Only the loading screen waits for the load. The promise is captured by value, so it outlives
    // this call until the routine resolves it.
    loaded->Then(this, [this, unloaded] { Coroutine->Start(UnloadLoadingScreen(unloaded)); });
    // The command lives on in these listeners until the level is ready.
    kestrel::promise::All<>::Of({populated, unloaded})->Then(this, [this, level] {
        LevelReady->Dispatch(level);
        LevelStart->Dispatch();
    });
    GameRecorder->SetRewardExperience(RewardExperience(selected, player));
}

int LevelSceneStartCommand::RewardExperience(const SelectedLevel& selected, const Harrowdel::Player& player) const {
    if (selected.type == LevelType::Tutorial) {
        const LevelMeta& level = *selected.levelMeta;
        // With a total progress of 3, level 4 is new (3 < 4) and pays its override; once the
        // progress is 4, a replay pays 0.
        bool firstTime = player.progression.GetTotalProgress(ProgressionMode::Tutorial) < level.SagaMapNumber();
        return firstTime ? level.TutorialXpOverride() : 0;
    }
    return MetaRecorder->LevelEnergyCost() * Experience->EnergyToXpRatio();
}

void LevelSceneStartCommand::SendStartedEvent(const SelectedLevel& selected, Harrowdel::Player& player) {
    if (!Analytics) return;
    const LevelMeta& level = *selected.levelMeta;
    switch (selected.type) {
        case LevelType::Tutorial:
            Analytics->Get<FirstTimeFunnel>()->Send(selected.levelMeta->RootLevel()->SagaMapNumber(),
                                                    level.SubLevelIndex(), false);
            break;
        case LevelType::Sagamap: {
            if (!EpisodeList) break;
            const ProgressionMode mode = player.progression.GetMode();
            // The mirror of the tutorial's first-time test: with a progress of 5 in this mode,
            // level 5 counts as a repeat (4 < 5) and level 6 as new (5 < 5 fails).
            const bool grind =
                selected.levelMeta->RootLevel()->SagaMapNumber() - 1 < player.progression.GetTotalProgress(mode);
            Analytics->Get<LevelStarted>()->Send(*EpisodeList, selected.levelMeta, mode, grind);
            break;
        }
        case LevelType::Titan: {
            const TitanInstancePtr titan = TitansService ? TitansService->CurrentTitan().Data() : TitanInstancePtr();
            if (!titan || !titan->Titan()) break;
            const std::string& name = titan->Titan()->TitanName();
            // Counted only after the titan is known to be there, so a missing one leaves no record
            // behind.
            const int attempts = CountTitanAttempt(player, name);
            Analytics->Get<SideMissionStarted>()->Send(
                analytics::EnumValue{"Titan", static_cast<int>(LevelType::Titan)}, name, attempts);
            break;
        }
        case LevelType::Tournament: {
            const InstancePtr tournament = TournamentService ? TournamentService->Tournament() : InstancePtr();
            if (!tournament) break;
            Analytics->Get<SideMissionStarted>()->Send(
                analytics::EnumValue{"Tournament", static_cast<int>(LevelType::Tournament)},
                tournament->Name().value_or(""), player.tournamentProgress.Progress());
            break;
        }
        case LevelType::DailyEvent:
            SendActivityStarted(selected.type, "DailyEvent", DailyLevelActivity.Get().Peek());
            break;
        case LevelType::SpecialEvent:
            SendActivityStarted(selected.type, "SpecialEvent", SpecialEventActivity.Get().Peek());
            break;
        case LevelType::RecurringEvent:
            SendActivityStarted(selected.type, "RecurringEvent", RecurringEventActivity.Get().Peek());
            break;
        case LevelType::Adventure:
            SendActivityStarted(selected.type, "Adventure", SideMissionActivity.Get().Peek());
            break;
        default:
            // TimeMachine and Test levels send nothing.
            break;
    }
}

void LevelSceneStartCommand::SendActivityStarted(LevelType type, const char* typeName, ILevelActivity* activity) {
    std::string name;
    int progress = 0;
    // StartedActivity fills both variables; when it returns false they are not used and nothing is
    // sent.
    if (!activity || !activity->StartedActivity(name, progress)) return;
    Analytics->Get<SideMissionStarted>()->Send(analytics::EnumValue{typeName, static_cast<int>(type)}, name, progress);
}

void LevelSceneStartCommand::EpisodeInit(IEpisode& episode) {
    auto& groups = episode.ReplaceGroups().list;
    // The groups are appended without a check for duplicates, unlike the episode's overrides,
    // which are matched by name.
    ReplaceGroups.Get()->insert(ReplaceGroups.Get()->end(), groups.begin(), groups.end());
    MergeOccupantOverrides(*OccupantOverrides.Get(), LevelParameters->OccupantOverrides(),
                           episode.OccupantOverrides().list);
}

plat::Ref<plat::IPromise<>> LevelSceneStartCommand::LevelInit(plat::Ref<LevelMeta> level) {
    // A level that goes on in this scene may leave survivors of its last stage. Only clearing the tiles would keep
    // them listed on the grid, where one on the front row would keep the new stage from falling into place.
    std::vector<plat::Ref<ITileOccupantView>> leftovers = GridController->Occupants();
    // The loop runs over its own copy of the list, so destroying an occupant cannot disturb the
    // iteration.
    for (const auto& occupant : leftovers) GridController->DestroyOccupant(occupant);
    plat::Ref<IGridView> grid = GridController->Grid();
    for (int y = 0; y < grid->Height(); ++y)
        for (int x = 0; x < grid->Width(); ++x)
            if (plat::Ref<ITileView> tile = grid->TileAt(x, y)) tile->RemoveOccupant();
    // Has to come last: the sweep above would take newly placed occupants off their tiles again.
    return LevelCreator->Populate(level, level->Level().Layout());
}

plat::Routine LevelSceneStartCommand::UnloadLoadingScreen(plat::Ref<plat::Promise<>> done) {
    plat::SceneManager& scenes = plat::Engine::Current().Scenes();
    if (scenes.IsLoaded(LoadingSceneName.Get())) {
        plat::Ref<plat::SceneOperation> unloading = scenes.UnloadSceneAsync(LoadingSceneName.Get());
        while (!unloading->IsDone()) co_await plat::NextFrame();
    }
    // Reached with or without a loading scene; if it were skipped, the combined promise would
    // never resolve and neither LevelReady nor LevelStart would be dispatched.
    done->Resolve();
}

}  // namespace Harrowdel
