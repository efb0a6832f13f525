// Hard mode: the service that knows when it unlocks, switches the player's mode and keeps one dice team per block
// of five hard levels; the positioner of such a team.
#pragma once

#include <map>
#include <memory>

#include "game/data/available_dice.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/meta_recorder.h"
#include "game/meta/core/map_types.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// Levels 1 to 5 form team 0, then every five levels the next one.
int HardModeSetIndex(int sagamapNumber);

// Reads and writes a die's slot in one hard-mode team.
class HardModeDicePositioner : public plat::Object, public IDicePositioner {
  public:
    explicit HardModeDicePositioner(int setIndex) : setIndex_(setIndex) {}
    int GetPosition(const Dice& dice) const override;
    // A negative slot takes the die out of the team.
    void SetPosition(Dice& dice, int slot) const override;
    int SetIndex() const { return setIndex_; }

  private:
    int setIndex_;
};

class HardModeService : public plat::Object, public IHardModeService {
  public:
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::Inject<IEpisodeList> EpisodeList;
    plat::InjectOptional<IAvailableDice> AvailableDice;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<plat::Promise<plat::Ref<IHardModeFeature>>> FeaturePromise;

    void PostConstruct();

    int RequiredProgress() const override;
    plat::Ref<IDicePositioner> GetPositioner(int sagamapNumber) override;
    plat::Ref<plat::Promise<>> SetProgressionMode(ProgressionMode mode) override;
    // Whether a die may play the level: its element is one the level favours.
    bool IsUsableInLevel(const Dice& dice, const LevelRef& level) const;

  private:
    void OnLevelCompleted(const LevelResult& result);

    std::map<int, plat::Ref<IDicePositioner>> cachedPositioners_;
    plat::Ref<IHardModeFeature> feature_;
};

}  // namespace Harrowdel
