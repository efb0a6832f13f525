// What the root context binds for purchases: the channel store and the verification of its purchases, the purchase
// handler, the spending tracker, the booster service and the ads service, all for the whole run.
#pragma once

#include "platform/inject/inject.h"

namespace Harrowdel {

// The store, the purchase verification, the spending tracker and the purchase handler.
void BindPurchases(plat::InjectionBinder& binder);
// The booster service.
void BindBoosters(plat::InjectionBinder& binder);
// The ads service over the channel's provider, which never has an ad.
void BindAdsService(plat::InjectionBinder& binder);
// Gives the bound store its products once the purchase catalogue has loaded.
void InitializeStore(plat::InjectionBinder& binder);

}  // namespace Harrowdel
