// The offer configuration record delivered as a live feature: a container holding the global and the Chinese
// configuration, of which the edition reads one.
#pragma once

#include <string>
#include <vector>

#include "framework/util/time_values.h"
#include "game/data/runeward_live_feature.h"

namespace Harrowdel::Offers {

class IOfferFeature {
  public:
    virtual ~IOfferFeature() = default;
    // Levels of normal-mode progress needed before offers are selected.
    virtual int RequiredProgress() const = 0;
    virtual kestrel::util::TimeSpan MinFirstOfferTime() const = 0;
    virtual kestrel::util::TimeSpan DiscardThreshold() const = 0;
    virtual int DefaultGroupWeight() const = 0;
    virtual int DefaultOfferWeight() const = 0;
    // TODO(offers): groups, sets, promotion and failure settings arrive with the offer service.
};

class OfferFeature : public plat::Object, public IOfferFeature {
  public:
    int RequiredProgress() const override { return requiredProgress; }
    kestrel::util::TimeSpan MinFirstOfferTime() const override { return minFirstOfferTime; }
    kestrel::util::TimeSpan DiscardThreshold() const override { return discardThreshold; }
    int DefaultGroupWeight() const override { return defaultGroupWeight; }
    int DefaultOfferWeight() const override { return defaultOfferWeight; }

    int requiredProgress = 0;
    kestrel::util::TimeSpanVar minFirstOfferTime;
    kestrel::util::TimeSpanVar discardThreshold;
    int defaultGroupWeight = 1;
    int defaultOfferWeight = 1;
};

class IOfferFeatureContainer {
  public:
    virtual ~IOfferFeatureContainer() = default;
    // The configuration of the edition: the Chinese one in this edition.
    virtual plat::Ref<IOfferFeature> GetFeature() const = 0;
};

class OfferFeatureContainer : public RunewardLiveFeature, public IOfferFeatureContainer {
  public:
    plat::Ref<IOfferFeature> GetFeature() const override;

    plat::Ref<OfferFeature> global;
    plat::Ref<OfferFeature> china;
};

}  // namespace Harrowdel::Offers

namespace Harrowdel {
using Offers::IOfferFeature;
using Offers::IOfferFeatureContainer;
}  // namespace Harrowdel
