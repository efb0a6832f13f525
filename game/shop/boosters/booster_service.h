// The booster's rules over the player record and the server clock. Nothing runs on a timer: every answer is worked
// out when asked, and the state changes only through the activations and their undo actions.
#pragma once

#include "framework/backend/identity/server_time.h"
#include "game/data/meta_settings.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/shop/boosters/boosters.h"

namespace Harrowdel {

class BoosterService : public plat::Object, public IBoosterService {
  public:
    BoosterService(plat::Ref<kestrel::network::IServerTime> serverTime,
                   plat::Ref<plat::Promise<plat::Ref<IBoosterFeature>>> feature,
                   plat::Ref<plat::Promise<plat::Ref<kestrel::sync::ISyncable<Player>>>> player,
                   plat::Ref<plat::Promise<plat::Ref<IMetaSettings>>> metaSettings);

    plat::Event<>& BoosterStateChanged() override { return boosterStateChanged_; }
    plat::Ref<plat::Promise<>> Ready() const override { return ready_; }
    bool IsReady() const override { return ready_->IsResolved(); }
    plat::Ref<IBoosterFeature> Feature() const override { return feature_; }
    bool IsPurchasable() const override;
    bool IsActive() const override { return IsPermanentActive() || IsTimedActive(); }
    bool IsTimedActive() const override;
    bool IsPermanentActive() const override;
    kestrel::util::TimeSpan TimeLeft() const override;
    UndoAction ActivateOrExtend() override;
    UndoAction ActivateOrExtend(int duration) override;
    UndoAction ActivatePermanentBooster() override;

    // The timed booster's end for a purchase at `now`: that many whole days after the next midnight.
    static DateTime FirstExpiry(DateTime now, int duration);

  private:
    Player& Record() const;
    void CheckReady(const char* operation) const;

    plat::Ref<kestrel::network::IServerTime> serverTime_;
    std::shared_ptr<Player> player_;
    plat::Ref<IMetaSettings> metaSettings_;
    plat::Event<> boosterStateChanged_;
    plat::Ref<plat::Promise<>> ready_;
    plat::Ref<IBoosterFeature> feature_;
};

}  // namespace Harrowdel
