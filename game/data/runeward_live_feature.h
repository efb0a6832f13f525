// The game's base of every settings record.
#pragma once

#include "game/data/live_feature.h"

namespace Harrowdel {

// The game's base of a settings record: its own translations, and never server-only in this edition.
class RunewardLiveFeature : public kestrel::livefeature::LiveFeature {
  public:
    const ILiveLang* Lang() const override { return &translations; }
    bool ServerOnly() const override;

    LiveLang translations;
};

}  // namespace Harrowdel
