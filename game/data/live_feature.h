// The base of every settings record delivered in a live-feature bundle.
#pragma once

#include "game/data/live_feature_configuration.h"
#include "game/data/live_lang.h"
#include "platform/core/object.h"

namespace kestrel::livefeature {

class ILiveFeature {
  public:
    virtual ~ILiveFeature() = default;
    virtual const LiveFeatureInfo& Info() const = 0;
    // The record's own translations, or null.
    virtual const Harrowdel::ILiveLang* Lang() const = 0;
};

// A data asset: loaded from its bundle, shared by every holder.
class LiveFeature : public plat::Object, public virtual ILiveFeature {
  public:
    const LiveFeatureInfo& Info() const override { return info; }
    virtual bool ServerOnly() const { return false; }
    const Harrowdel::ILiveLang* Lang() const override { return nullptr; }

    LiveFeatureInfo info;
    bool serverOnlyIOS = false;
    bool serverOnlyAndroid = false;
};

class ILiveFeatureList {
  public:
    virtual ~ILiveFeatureList() = default;
    // The first record whose key is key, or empty.
    virtual plat::Ref<LiveFeature> Get(const std::string& key) const = 0;
};

// The records of an authored list, by key; nothing of this edition reads one.
class LiveFeatureList : public plat::Object, public ILiveFeatureList {
  public:
    plat::Ref<LiveFeature> Get(const std::string& key) const override;
    std::vector<plat::Ref<LiveFeature>> features;
};

}  // namespace kestrel::livefeature
