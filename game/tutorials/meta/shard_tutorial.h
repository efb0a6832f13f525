// The shard tutorials: the first time a shard meter of the Wyrdlot fills, it holds the meter open and explains the
// shards until the player taps; the sister die's arrival through the journal button, and its shards once the quest
// that opens the Sisters' quests is claimed.
#pragma once

#include "framework/engine/level_loader.h"
#include "game/data/available_dice.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/player/sync/player_modifications.h"
#include "game/quests/journal/journal_dialog.h"
#include "game/quests/quest_service.h"
#include "game/social/social_service.h"
#include "game/tutorials/meta/meta_tutorial_executor.h"

namespace Harrowdel {

class ShardTutorialExecutor : public MetaTutorialExecutor<IShardTutorial> {
  public:
    plat::Inject<ShardMeterCollectSignal> collectSignal;
    plat::Inject<IHighlighter> highlighter;

  protected:
    plat::Routine DoActivate() override;

  private:
    void OnCollect(plat::Ref<ITutorialShardMeter> meter);
    void OnDimClicked();

    plat::Ref<ITutorialShardMeter> meter_;
};

// The journal button from the progress at which the sister die arrives: pressed, it hands the player the sister
// die, unless it is owned already.
class SisterDieTutorialExecutor : public MetaButtonTutorialExecutor<ISisterDieTutorial> {
  public:
    plat::Inject<IPlayerModificationController> playerModifications;
    plat::InjectOptional<ISocialService> socialService;
    plat::Inject<IQuestService> questService;
    plat::Inject<IAvailableDice> availableDice;
    plat::Inject<IJournalButton> journalButton;

    ProgressRequirement RequireLevel() override;
    // From that progress on, not only at it.
    ::Harrowdel::RequireProgress RequireProgress() const override;
    plat::Ref<plat::Button> TutorialButton() override { return journalButton->Button(); }
    // The strip's left end, where the journal's entry stands.
    plat::Ref<plat::Promise<>> Scroll() override;

  protected:
    void DoComplete() override;

  private:
    void GiveSisterDie(const SyncedPlayer& synced);
};

// Waits for the claim of its quest, then explains the sister die's shards until the player taps. Leaving the map
// ends the wait; the lesson stays to be given at a later start.
class SisterDieShardTutorialExecutor : public MetaTutorialExecutor<ISisterDieShardTutorial> {
  public:
    plat::Inject<IQuestService> questService;
    plat::Inject<IHighlighter> highlighter;
    plat::InjectOptional<IMetaSettings> metaSettings;
    plat::Inject<kestrel::engine::ChangingSceneSignal> changingScene;

    ::Harrowdel::RequireProgress RequireProgress() const override;
    plat::GameObject* HandTarget() override { return PopDownObject(*popDownText).Peek(); }

  protected:
    plat::Routine DoActivate() override;

  private:
    void OnQuestClaimed(const plat::Ref<IQuest>& quest);
    void OnSceneChange();
    void StopListening();
    void OnDimClicked();

    bool shown_ = false;
};

}  // namespace Harrowdel
