// The booster: a standing benefit across the meta game, bought for a number of whole days from the next midnight or
// once for good. The service answers whether it is ready, purchasable and active and grants it for the purchase
// handler; the two dialogs sell its two forms.
#pragma once

#include "framework/util/time_values.h"
#include "game/data/feature_records.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/player/inventory.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IBoosterService {
  public:
    virtual ~IBoosterService() = default;
    // Raised after every activation, extension and undo of one.
    virtual plat::Event<>& BoosterStateChanged() = 0;
    // Resolved once the booster's settings, the player record and the meta settings have arrived.
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    virtual bool IsReady() const = 0;
    virtual plat::Ref<IBoosterFeature> Feature() const = 0;
    // Whether the shop may sell the booster: the permanent one is not owned and the calendar is unlocked.
    virtual bool IsPurchasable() const = 0;
    // Either form is active.
    virtual bool IsActive() const = 0;
    // The timed booster runs now, and the permanent one is not owned.
    virtual bool IsTimedActive() const = 0;
    virtual bool IsPermanentActive() const = 0;
    // The time until the timed booster ends while it runs; zero otherwise.
    virtual kestrel::util::TimeSpan TimeLeft() const = 0;
    // Activates the timed booster for the feature's duration, or extends it while it runs; returns the undo.
    virtual UndoAction ActivateOrExtend() = 0;
    // The same for a number of whole days: a new booster ends that many days after the next midnight of the
    // server clock, a running one that many days later than before. Throws std::logic_error when not ready.
    virtual UndoAction ActivateOrExtend(int duration) = 0;
    // Grants the permanent booster; owning it already changes nothing. Throws std::logic_error when not ready.
    virtual UndoAction ActivatePermanentBooster() = 0;
};

struct BoosterDialogArgs {
    // Without it the dialog only describes the booster, as a gift does.
    bool allowPurchase = true;
};

// Sells the timed booster.
class IBoosterDialog : public virtual IDirectOpenDialog<BoosterDialogArgs> {};

// Sells the permanent booster.
class IPermanentBoosterDialog : public virtual IDirectOpenDialog<> {};

}  // namespace Harrowdel
