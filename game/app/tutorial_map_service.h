// What the game asks about the tutorial map: how many levels it has, and switching the player's map mode for good.
#pragma once

#include "game/data/feature_records.h"
#include "game/player/inventory.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class ITutorialMapService {
  public:
    virtual ~ITutorialMapService() = default;
    // Sets the player's map mode, not as a passing one, once the player is at hand; resolves when it is set.
    virtual plat::Ref<plat::Promise<>> SetProgressionMode(ProgressionMode mode) = 0;
    // The number of levels of the tutorial map, once the tutorials record has arrived (0 before).
    virtual int FtueLastIndex() const = 0;
};

class TutorialMapService : public plat::Object, public ITutorialMapService {
  public:
    TutorialMapService(const plat::Ref<plat::Promise<plat::Ref<ITutorialsFeature>>>& featurePromise,
                       plat::Ref<plat::Promise<SyncedPlayer>> playerPromise);

    plat::Ref<plat::Promise<>> SetProgressionMode(ProgressionMode mode) override;
    int FtueLastIndex() const override { return feature_ ? feature_->FtueLevelCount() : 0; }

  private:
    plat::Ref<plat::Promise<SyncedPlayer>> playerPromise_;
    plat::Ref<ITutorialsFeature> feature_;
};

}  // namespace Harrowdel
