// The standard level ender of ordinary levels, and the forwarding ender that the enders of special level types
// (daily levels, events, side missions, titans, tournaments) derive from to reuse its victory test, quest update,
// result recording and dialog while replacing what they need.
#pragma once

#include "game/level/core/level_ender.h"

namespace Harrowdel {

class LevelEnder : public plat::Object, public ILevelEnder {
  public:
    bool End() final;
    bool Victory() final;
    // Lost when force-ended as a loss, else when the player's health is below 1.
    bool Failure() override;
    bool SupportRevive() override { return true; }
    // Whether the end is reported to the analytics.
    virtual bool ReportLevelEnd() { return true; }
    bool CollectStatistics() override { return true; }
    bool ForceEnded() final { return forceEnd_; }

    plat::Ref<IMetaRecorder> MetaRecorder() final;
    Harrowdel::Progression* Progression() final;
    plat::Ref<LevelMeta> Level() final;
    plat::Ref<IGameRecorder> GameRecorder() final;
    plat::Ref<kestrel::sync::ISyncable<Harrowdel::Player>> Player() final;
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

    bool forceEnd_ = false;
    bool forceResult_ = false;
    bool completedFirstTime_ = false;
    bool blockVictory_ = false;
};

// Forwards every member to the plain ender bound under "Default"; a win's end is recorded in the issue trail first.
class LevelEnderDelegate : public plat::Object, public ILevelEnder {
  public:
    bool End() override;
    bool Victory() override;
    bool Failure() override;
    bool SupportRevive() override;
    bool ForceEnded() override;
    bool CollectStatistics() override;

    plat::Ref<IMetaRecorder> MetaRecorder() final;
    Harrowdel::Progression* Progression() final;
    plat::Ref<LevelMeta> Level() final;
    plat::Ref<IGameRecorder> GameRecorder() final;
    plat::Ref<kestrel::sync::ISyncable<Harrowdel::Player>> Player() final;
    bool CompletedFirstTime() final;
    void SetCompletedFirstTime(bool value) final;
    bool BlockVictory() final;
    void SetBlockVictory(bool value) final;

    void EndLevel(bool win) override;
    void ForceEnd(bool win) override;
    void DispatchDialogSignal(bool win, plat::Ref<IEpisode> episode, int levelIndex) final;
    bool UpdateQuests(bool win) final;
};

}  // namespace Harrowdel
