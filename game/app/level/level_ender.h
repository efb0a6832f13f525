// The standard level ender of ordinary levels, and the forwarding ender that the enders of special level types
// (daily levels, events, side missions, titans, tournaments) derive from to reuse its victory test, quest update,
// result recording and dialog while replacing what they need.
#pragma once

#include "framework/engine/level_loader.h"
#include "game/data/available_dice.h"
#include "game/data/meta_recorder.h"
#include "game/issues/end_of_level_issue_tracker.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_ender.h"
#include "game/level/core/level_signals.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/quests/quest_service.h"
#include "game/social/social_service.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class LevelEnder : public plat::Object, public ILevelEnder {
  public:
    // Counts the complete-levels quest and, at every level's end, the play-with-dice quests.
    plat::InjectOptional<IQuestService> questService;
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> player;
    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<IMetaRecorder> metaRecorder;
    plat::Inject<IGridController> gridController;
    plat::Inject<IHealthBar> healthBar;
    plat::Inject<LevelEndSignals> endSignals;
    plat::InjectOptional<ISocialService> socialService;
    // The catalogue, whose excluded dice a won level may let in.
    plat::InjectOptional<IAvailableDice> availableDice;
    plat::InjectOptional<Debugging::IEndOfLevelIssueTracker> endOfLevelIssueTracker;
    plat::Inject<LevelStartSignal> levelStart;

    // A level of several stages plays them all in one scene with this one ender, so each start clears the last
    // stage's forced end and victory hold.
    void PostConstruct();

    bool End() final;
    bool Victory() final;
    // Lost when force-ended as a loss, else when the player's health is below 1.
    bool Failure() override;
    bool SupportRevive() override { return true; }
    // Whether the end is reported to the analytics.
    virtual bool ReportLevelEnd() { return true; }
    bool CollectStatistics() override { return true; }
    bool ForceEnded() final { return forceEnd_; }

    plat::Ref<IMetaRecorder> MetaRecorder() final { return metaRecorder.Get(); }
    Harrowdel::Progression* Progression() final;
    plat::Ref<LevelMeta> Level() final { return gameRecorder->Level(); }
    plat::Ref<IGameRecorder> GameRecorder() final { return gameRecorder.Get(); }
    plat::Ref<kestrel::sync::ISyncable<Harrowdel::Player>> Player() final { return player.Get(); }
    bool CompletedFirstTime() final { return completedFirstTime_; }
    void SetCompletedFirstTime(bool value) final { completedFirstTime_ = value; }
    bool BlockVictory() final { return blockVictory_; }
    void SetBlockVictory(bool value) final { blockVictory_ = value; }

    void EndLevel(bool win) override;
    void ForceEnd(bool win) override;
    void DispatchDialogSignal(bool win, plat::Ref<IEpisode> episode, int levelIndex) final;
    bool UpdateQuests(bool win) final;

  private:
    // Moves the temporary tutorials into the completed ones and, on a win, goes on to the next level; nothing for a
    // stage that has a next one.
    void Progress(bool win);
    void RecordWinPhase(const char* step);
    void OnLevelStart();

    bool forceEnd_ = false;
    bool forceResult_ = false;
    bool completedFirstTime_ = false;
    bool blockVictory_ = false;
};

// The statistics record of the player that a finished level of this type counts into.
PlayerStatistics& StatisticsOf(Harrowdel::Player& player, LevelType type);

// Forwards every member to the plain ender bound under "Default"; a win's end is recorded in the issue trail first.
class LevelEnderDelegate : public plat::Object, public ILevelEnder {
  public:
    plat::Inject<ILevelEnder> Ender{"Default"};
    plat::InjectOptional<Debugging::IEndOfLevelIssueTracker> EndOfLevelIssueTracker;

    bool End() override { return Ender->End(); }
    bool Victory() override { return Ender->Victory(); }
    bool Failure() override { return Ender->Failure(); }
    bool SupportRevive() override { return Ender->SupportRevive(); }
    bool ForceEnded() override { return Ender->ForceEnded(); }
    bool CollectStatistics() override { return Ender->CollectStatistics(); }

    plat::Ref<IMetaRecorder> MetaRecorder() final { return Ender->MetaRecorder(); }
    Harrowdel::Progression* Progression() final { return Ender->Progression(); }
    plat::Ref<LevelMeta> Level() final { return Ender->Level(); }
    plat::Ref<IGameRecorder> GameRecorder() final { return Ender->GameRecorder(); }
    plat::Ref<kestrel::sync::ISyncable<Harrowdel::Player>> Player() final { return Ender->Player(); }
    bool CompletedFirstTime() final { return Ender->CompletedFirstTime(); }
    void SetCompletedFirstTime(bool value) final { Ender->SetCompletedFirstTime(value); }
    bool BlockVictory() final { return Ender->BlockVictory(); }
    void SetBlockVictory(bool value) final { Ender->SetBlockVictory(value); }

    void EndLevel(bool win) override;
    void ForceEnd(bool win) override { Ender->ForceEnd(win); }
    void DispatchDialogSignal(bool win, plat::Ref<IEpisode> episode, int levelIndex) final {
        Ender->DispatchDialogSignal(win, std::move(episode), levelIndex);
    }
    bool UpdateQuests(bool win) final { return Ender->UpdateQuests(win); }
};

// The ender of a level that plays itself: a win opens the win dialog and nothing more, a loss plays the level again.
class MonkeyLevelEnder : public LevelEnder {
  public:
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;

    bool ReportLevelEnd() override { return false; }
    bool CollectStatistics() override { return false; }
    void EndLevel(bool win) override;
};

}  // namespace Harrowdel
