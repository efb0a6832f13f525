/*
 * Decides when a level run is over and what its end sets off. The tests combine a forced end, the
 * player's health and what is left on the grid; EndLevel then records the result, counts quests,
 * moves progress on and dispatches the end signal, in that order. The forwarding ender passes the
 * same calls to an inner ender, and the self-playing one replaces EndLevel alone, so both share
 * the tests. The flags for a forced end and a held victory last until the next level start signal.
 */
#include "game/app/level/level_ender.h"

#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_view.h"
#include "game/level/dialogs/dice_positioners.h"
#include "game/quests/quest_records.h"
#include "platform/core/reflect.h"
#include "platform/core/type_name.h"

namespace Harrowdel {

PLAT_REGISTER(LevelEnder, plat::Object);
PLAT_REGISTER(LevelEnderDelegate, plat::Object);
PLAT_REGISTER(MonkeyLevelEnder, LevelEnder);

void LevelEnder::PostConstruct() {
    levelStart->AddListener(this, &LevelEnder::OnLevelStart);
}

// The forced result has a meaning only while forceEnd_ is set. completedFirstTime_ is left as it
// is, since LevelEnder::EndLevel computes it afresh.
void LevelEnder::OnLevelStart() {
    forceEnd_ = false;
    forceResult_ = false;
    blockVictory_ = false;
}

bool LevelEnder::End() {
    return forceEnd_ || Failure() || Victory();
}

bool LevelEnder::Failure() {
    if (forceEnd_ && !forceResult_) return true;
    return healthBar->Health() < 1;
}

// A forced win is tested before the victory hold, so SetBlockVictory(true) cannot stop it. A
// forced loss passes the first test but makes Failure() true, so the last line returns false.
bool LevelEnder::Victory() {
    if (forceEnd_ && forceResult_) return true;
    if (blockVictory_) return false;
    bool monstersLeft = gridController->Exists<IMonsterView>(
        [](const plat::Ref<IMonsterView>& monster) { return !monster->Dead() && !monster->IgnoreLevelEnd(); });
    const IGridController& grid = *gridController.Get();
    // An item holds the victory back only if it is alive, its settings are IItemSettings and they
    // ask for the check. One that is destroyed on ground zero no longer counts once it stands on
    // the front row.
    bool itemsLeft = gridController->Exists<IItemView>([&grid](const plat::Ref<IItemView>& item) {
        if (item->DestroyOnGroundZero() && grid.IsOnFrontRow(plat::Ref<ITileOccupantView>(item))) return false;
        if (item->Dead()) return false;
        auto settings = plat::Cast<IItemSettings>(item->Settings());
        return settings && settings->CheckLevelEnd();
    });
    // With health at 0 a cleared grid is still a loss.
    return !Failure() && !monstersLeft && !itemsLeft;
}

Harrowdel::Progression* LevelEnder::Progression() {
    const auto& data = player->Data();
    return data ? &data->progression : nullptr;
}

// Only sets the flags; End() reports them when it is next asked. A later call replaces the result
// of an earlier one.
void LevelEnder::ForceEnd(bool win) {
    forceEnd_ = true;
    forceResult_ = win;
}

void LevelEnder::RecordWinPhase(const char* step) {
    if (endOfLevelIssueTracker) endOfLevelIssueTracker->RecordWinPhase(step);
}

void LevelEnder::EndLevel(bool win) {
    if (win) RecordWinPhase(Debugging::EndOfLevelIssueWinPhase::DefaultLevelEnderStart);
    Harrowdel::Progression* progression = Progression();
    int total = progression ? progression->GetTotalProgress() : 0;
    plat::Ref<LevelMeta> level = Level();
    // A later stage of a level carries no number of its own: the first stage's number counts for all its stages.
    completedFirstTime_ = level && total < level->RootLevel()->SagaMapNumber();
    // The flag must be computed before Progress() hands the progression to GoToNextLevel. With a
    // total of 11, level 12 gives 11 < 12, a first time; replayed at a total of 12 it gives false.
    // The flag ignores the result, so it can be true after a loss too, and the quest step below
    // tests win as well.
    metaRecorder->RecordResult(win, completedFirstTime_);
    UpdateQuests(false);
    Progress(win);
    const auto& selected = metaRecorder->SelectedLevel();
    if (win && completedFirstTime_ && selected && selected->type == LevelType::Sagamap) {
        if (questService) questService->Progress("cl");
        if (socialService) socialService->UpdateProgress();
    }
    if (CollectStatistics() && player->Data() && selected)
        gameRecorder->Counters().CollectStatistics(StatisticsOf(*player->Data(), selected->type));
    if (win) RecordWinPhase(Debugging::EndOfLevelIssueWinPhase::DefaultLevelEnderEnd);
    // Comes last, so listeners find the result, quests and progress already recorded.
    DispatchDialogSignal(win, {}, 0);
}

void LevelEnder::Progress(bool win) {
    plat::Ref<LevelMeta> level = Level();
    // Returning here also leaves the temporary tutorials in their list, to be moved by a later end
    // that stores progress. A missing level does not stop the rest.
    if (level && !level->StoreProgress()) return;
    if (const auto& data = player->Data()) {
        auto& temporary = data->CompletedTempTutorials;
        data->completedTutorials.insert(data->completedTutorials.end(), temporary.begin(), temporary.end());
        // Cleared after the copy, or the next end would append the same tutorials again.
        temporary.clear();
    }
    if (!win) return;
    metaRecorder->GoToNextLevel(Progression());
    if (availableDice) availableDice->RefreshExcludedDice();
}

void LevelEnder::DispatchDialogSignal(bool win, plat::Ref<IEpisode>, int) {
    if (win) RecordWinPhase(Debugging::EndOfLevelIssueWinPhase::DefaultLevelEnderDispatch);
    const auto& selected = metaRecorder->SelectedLevel();
    bool autoClose = selected && selected->levelMeta && selected->levelMeta->SkipLevelEnd();
    endSignals->Dispatch(win, autoClose);
}

// The argument is ignored: a loss counts the dice played just as a win does.
bool LevelEnder::UpdateQuests(bool) {
    if (!questService || !player->Data()) return false;
    plat::Ref<ILevelParameters> parameters = metaRecorder->LevelParameters();
    plat::Ref<IDicePositioner> positioner = parameters ? parameters->DicePositioner() : nullptr;
    if (!positioner) positioner = plat::Ref<IDicePositioner>(plat::New<DefaultDicePositioner>());
    std::vector<std::string> team;
    player->Data()->GetSelectedDiceNames(*positioner, team);
    ActiveQuests active;
    questService->GetActiveQuests(active);
    bool progressed = false;
    for (const auto& group : active) {
        auto playWithDice = plat::Cast<IPlayWithDiceQuest>(group.baseQuest);
        if (!playWithDice) continue;
        for (const auto& quest : group.quests) {
            auto sub = playWithDice->GetMatchingSubQuest(quest);
            if (!sub || !sub->IsMatchingDiceUsed(team, availableDice ? availableDice.Get().Get() : nullptr)) continue;
            int before = questService->GetProgress(quest->QuestId());
            questService->Progress(quest->QuestId());
            // Progress() has already run here, and the comparison tells whether it changed
            // anything: 3 to 4 counts, 3 to 3 does not. Once true, the result stays true for the
            // remaining quests.
            progressed = progressed || questService->GetProgress(quest->QuestId()) != before;
        }
    }
    return progressed;
}

PlayerStatistics& StatisticsOf(Harrowdel::Player& player, LevelType type) {
    // Each kind of level parameters serves one level type, so the type names the statistics its level counts into.
    switch (type) {
        case LevelType::Tournament:
            return player.TournamentStatistics;
        case LevelType::DailyEvent:
            return player.DailyLevelStatistics;
        case LevelType::TimeMachine:
            return player.TimeMachineStatistics;
        case LevelType::SpecialEvent:
            return player.SpecialEventStatistics;
        case LevelType::RecurringEvent:
            return player.RecurringEventStatistics;
        case LevelType::Adventure:
            return player.SideMissionStatistics;
        default:
            return player.SagaMapStatistics;
    }
}

void LevelEnderDelegate::EndLevel(bool win) {
    if (win && EndOfLevelIssueTracker) {
        // Taking typeid of a reference to the inner ender yields its dynamic type, so the trail
        // names the concrete class and not the interface.
        const ILevelEnder& inner = *Ender.Get();
        EndOfLevelIssueTracker->RecordWinPhase(Debugging::EndOfLevelIssueWinPhase::LevelEnderDelegateEnd,
                                               plat::ShortTypeName(typeid(inner)));
    }
    Ender->EndLevel(win);
}

void MonkeyLevelEnder::EndLevel(bool win) {
    // No progress, rewards or reports: the run only repeats the level.
    if (win) {
        // Dispatched directly and not through DispatchDialogSignal, so autoClose is false whatever
        // the level's meta says, and no win phase is recorded.
        endSignals->Dispatch(true, false);
    } else {
        LevelLoader->Load("Main", false);
    }
}

}  // namespace Harrowdel
