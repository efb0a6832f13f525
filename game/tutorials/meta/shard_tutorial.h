// The shard tutorial: the first time a shard meter of the Wyrdlot fills, it holds the meter open and explains the
// shards until the player taps.
#pragma once

#include "game/meta/dice/info/shard_meter.h"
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

// TODO(quests): SisterDieTutorialExecutor (the journal button, then the sister die) and
// SisterDieShardTutorialExecutor (the claim of its quest) come with the quests and the journal.

}  // namespace Harrowdel
