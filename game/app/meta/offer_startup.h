// The meta start-up's offer step: after two lost levels in a row the failure offer's dialog opens, then a few other
// current offers that were not promoted lately, each waiting for the one before to close.
#pragma once

#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/engine/audio_player.h"
#include "game/app/bind_keys.h"
#include "game/app/meta/meta_startup.h"
#include "game/data/meta_recorder.h"
#include "game/shop/offers/offer_feature.h"
#include "game/shop/offers/offer_service.h"
#include "game/shop/offers/screens/offer_dialogs.h"

namespace Harrowdel {

class OfferStartup : public MetaStartupEvent {
  public:
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<IOfferService> OfferService;
    plat::InjectOptional<IOfferPrefabProvider> OfferPrefabProvider;
    plat::InjectOptional<kestrel::network::IServerTime> ServerTime;
    plat::InjectOptional<IOfferFeature> OfferFeature;
    plat::InjectOptional<IMetaRecorder> MetaRecorder;
    plat::InjectOptional<plat::Promise<>> StartPromise{BindKeys::Start};
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> SyncedPlayer;

    // The group whose offer is promoted for the lost levels, or empty; stamps the failure trigger when there is one.
    std::string ProcessFailOffers();
    // The promise of the opened dialog's close action, or empty when no dialog opened.
    CloseActionPromise Promote(const plat::Ref<IOfferInstance>& instance, OfferPurchasePath path);
    plat::Ref<IOfferInstance> PickRandomOfferToPromote(const Offers::OfferInstances& candidates) const;
    static int GetOfferOrder(const IOfferInstance& instance);
    void SetPromotionCooldowns(const Offers::OfferInstances& promotable, const Offers::OfferInstances& promoted);

  protected:
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel
