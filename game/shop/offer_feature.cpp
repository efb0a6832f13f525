/*
 * Registers the offer configuration and its container with their fields, and picks the container's
 * record for the edition.
 */
#include "game/shop/offer_feature.h"

#include "game/data/game_settings.h"
#include "platform/core/codec.h"

namespace Harrowdel::Offers {

PLAT_REGISTER(OfferFeature, plat::Object, requiredProgress, minFirstOfferTime, discardThreshold, defaultGroupWeight,
              defaultOfferWeight);
PLAT_REGISTER(OfferFeatureContainer, RunewardLiveFeature, global, china);

plat::Ref<IOfferFeature> OfferFeatureContainer::GetFeature() const {
    // The flag is read on each call; no choice is kept.
    return plat::Ref<IOfferFeature>(GameSettings::IsChina ? china : global);
}

}  // namespace Harrowdel::Offers
