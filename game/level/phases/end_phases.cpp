/*
 * Closes a level as won or lost. Both executors wait out a delay, set the shared latch and call
 * the level ender; the latch keeps a level that has ended from being ended again. A win first
 * clears monsters that do not count for the level's end, while a loss may pass through a revive
 * offer and a help dialog before Leave. Analytics go out only if the level's parameters allow it.
 */
#include "game/level/phases/end_phases.h"

#include "framework/backend/analytics/game_events.h"
#include "game/data/level_events.h"
#include "game/data/progression.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_view.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(WinPhase, Phase, victoryDelay);
PLAT_REGISTER(LosePhase, Phase, defeatDelay);

namespace {

// Empty when there is no recorder or no selected level; comparing an empty result with a level
// type is false, so callers need no separate check.
std::optional<LevelType> SelectedType(ILevelEnder& ender) {
    plat::Ref<IMetaRecorder> recorder = ender.MetaRecorder();
    if (!recorder) return std::nullopt;
    const auto& selected = recorder->SelectedLevel();
    if (!selected) return std::nullopt;
    return selected->type;
}

bool SendsAnalytics(const plat::InjectOptional<ILevelParameters>& parameters) {
    return parameters && parameters->SendAnalytics();
}

// The turns auto play took in this level; 0 when the level's roller cannot auto play.
int AutoPlayRolls(const plat::InjectOptional<ISwipeRoller>& roller) {
    if (!roller) return 0;
    // Only some rollers implement auto play, hence the runtime cast, which yields null for the
    // others.
    auto* autoPlay = dynamic_cast<ISwipeRollerWithAutoPlay*>(roller.Get().Get());
    return autoPlay ? autoPlay->AutoPlayTurns() : 0;
}

// A replay: the level's map number lies within what the player had already beaten.
bool Grind(int mapNumber, int totalProgress) {
    // With a progress of 4, map number 5 gives 4 < 4 and is a first win; once progress is 5, the
    // same level is a replay.
    return mapNumber - 1 < totalProgress;
}

}  // namespace

bool WinPhaseExecutor::Intercept() {
    if (latch->Ended()) return false;
    // A block is used up by the check that meets it: this call refuses the win, and the next one
    // decides normally.
    if (levelEnder->BlockVictory()) {
        levelEnder->SetBlockVictory(false);
        return false;
    }
    // Loot still on the board holds the win until it is collected or gone.
    const bool lootPending = gridController->Exists<IItemView>([](const plat::Ref<IItemView>& item) {
        // A detached item has left the board, so its loot no longer counts as pending.
        if (item->State() == OccupantState::Detached) return false;
        plat::Ref<ITileOccupantSettings> settings = item->Settings();
        return settings && !settings->Loots().empty();
    });
    // A forced victory does not wait for loot.
    if (levelEnder->ForceEnded() && levelEnder->Victory()) return true;
    return levelEnder->Victory() && !lootPending;
}

void WinPhaseExecutor::Record(const char* step) {
    if (endOfLevelIssueTracker) endOfLevelIssueTracker->RecordWinPhase(step);
}

plat::Routine WinPhaseExecutor::DoStart(plat::Ref<IWinPhase> phase) {
    Record("1");
    const float delay = phase->VictoryDelay();
    if (delay > 0.0f) co_await plat::WaitSeconds(delay);
    // Gathered into a list first, so the damage below does not alter the grid while it is being
    // searched. Each monster takes its full health as damage.
    std::vector<plat::Ref<IMonsterView>> ignored;
    gridController->GetOccupants<IMonsterView>(
        ignored, [](const plat::Ref<IMonsterView>& monster) { return monster->IgnoreLevelEnd(); });
    for (const auto& monster : ignored)
        gridController->DamageOccupantP(plat::Ref<ITileOccupantView>(monster), kestrel::geom::Coordinate::NONE,
                                        monster->FullHealth(), true, true);
    if (endOfLevelIssueTracker) endOfLevelIssueTracker->StartLogTimer();
    Record("2");
    EndLevel();
    co_await plat::NextFrame();
}

void WinPhaseExecutor::EndLevel() {
    plat::Ref<LevelMeta> level = levelEnder->Level();
    Progression* progression = levelEnder->Progression();
    // A later stage's map number is its first stage's.
    const int mapNumber = level ? level->RootLevel()->SagaMapNumber() : 0;
    // Progress, mode and the flow flag are read before the level ender runs, because ending the
    // level may advance them. Grind would otherwise take a first win for a replay.
    const int totalProgress = progression ? progression->GetTotalProgress() : 0;
    const ProgressionMode mode = progression ? progression->GetMode() : ProgressionMode::Normal;
    const bool flowCompletedBefore = progression && progression->FirstTimeFlowCompleted;
    // Set before the level ender is called, so anything that checks the latch during that call
    // already sees the level as ended.
    latch->Set();
    levelEnder->EndLevel(true);
    if (!SendsAnalytics(levelParameters) || !analytics) return;
    const std::optional<LevelType> type = SelectedType(*levelEnder);
    if (type == LevelType::Tutorial) {
        analytics->Get<FirstTimeFunnel>()->Send(mapNumber, level ? level->SubLevelIndex() : 0, true);
        // Sent only when the flag turned true during the EndLevel call above, so replaying a
        // tutorial does not report completion again.
        if (!flowCompletedBefore && progression && progression->FirstTimeFlowCompleted)
            analytics->Get<TutorialCompleted>()->Send();
    } else if (type == LevelType::Sagamap && episodeList && level) {
        analytics->Get<LevelCompleted>()->Send(*episodeList, level, mode, levelEnder->CompletedFirstTime(),
                                               healthBar ? healthBar->Health() : 0, Grind(mapNumber, totalProgress),
                                               AutoPlayRolls(swipeRoller));
    }
}

void LosePhaseExecutor::PostConstruct() {
    if (tutorialsFeaturePromise)
        tutorialsFeaturePromise->Then(
            this, [this](const plat::Ref<ITutorialsFeature>& feature) { tutorialsFeature_ = feature; });
}

plat::Routine LosePhaseExecutor::DoStart(plat::Ref<ILosePhase> phase) {
    const float delay = phase->DefeatDelay();
    if (delay > 0.0f) co_await plat::WaitSeconds(delay);
    // Reset before any path that can set it; a callback or Leave may do so before the wait below
    // begins.
    done_ = false;
    if (levelEnder->SupportRevive() && reviveDialog) {
        plat::Ref<IReviveDialog> dialog = reviveDialog.Get();
        dialog->DirectOpen()
            ->Then(this, [this, dialog](const std::string& action) { OnReviveDialogClose(dialog->IsRevived(action)); })
            // A revive offer that fails to show or to close counts as declined; the level must still end.
            .Fail(this, [this](const plat::Error&) { OnReviveDialogClose(false); });
    } else {
        Leave();
    }
    co_await plat::WaitUntil(this, [this] { return done_; });
}

void LosePhaseExecutor::OnReviveDialogClose(bool revived) {
    // A revive ends only this phase: the latch stays unset and the level ender is not called, so
    // play can go on.
    if (revived) {
        done_ = true;
        return;
    }
    const std::optional<LevelType> type = SelectedType(*levelEnder);
    plat::Ref<LevelMeta> level = levelEnder->Level();
    if (type == LevelType::Sagamap && SendsAnalytics(levelParameters) && analytics && episodeList && level) {
        std::vector<plat::Ref<IMonsterView>> left;
        // Counts the monsters that still stood between the player and victory; dead ones and those
        // ignored for the level's end are left out.
        gridController->GetOccupants<IMonsterView>(left, [](const plat::Ref<IMonsterView>& monster) {
            return !monster->Dead() && !monster->IgnoreLevelEnd();
        });
        Progression* progression = levelEnder->Progression();
        // Still the progress from before the end of the level, as Leave comes later.
        const int totalProgress = progression ? progression->GetTotalProgress() : 0;
        analytics->Get<LevelFailed>()->Send(
            *episodeList, level, progression ? progression->GetMode() : ProgressionMode::Normal,
            static_cast<int>(left.size()), Grind(level->RootLevel()->SagaMapNumber(), totalProgress),
            AutoPlayRolls(swipeRoller));
    }
    plat::Ref<IMetaRecorder> recorder = levelEnder->MetaRecorder();
    auto player = levelEnder->Player();
    const bool hideTips = player && player->Data() && player->Data()->hideFailTips;
    if (recorder && type && !recorder->HasShownHelpDialog() && !hideTips && tutorialsFeature_ && levelFailHelpDialog &&
        tutorialsFeature_->ShouldShowLevelFailHelpDialog(*type)) {
        // Marked before opening, so the dialog is not offered again even if opening it fails.
        // Finally then calls Leave in either case, and the routine keeps waiting until it does.
        recorder->SetHasShownHelpDialog(true);
        levelFailHelpDialog->DirectOpen()->Finally(this, [this] { Leave(); });
        return;
    }
    Leave();
}

void LosePhaseExecutor::Leave() {
    if (latch->Ended()) return;
    // The latch goes first, as in a win, so a repeated call stops at the check above and the level
    // ender hears of the defeat once.
    latch->Set();
    levelEnder->EndLevel(false);
    // The level is over: the routine ends, the switcher finishes one more pass and parks.
    done_ = true;
}

}  // namespace Harrowdel
