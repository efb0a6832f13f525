/*
 * Settles, one after another, the purchases the store still holds as pending when the meta scene
 * starts. Resolve turns a product id into a Data record, which carries what the dialog shows and
 * the action that adds the goods. DoMetaStart passes that action to the purchase handler, keeps a
 * count of failed tries per transaction on the device, and reports the outcome in a dialog before
 * it takes the next purchase.
 */
#include "game/app/meta/purchase_startup_events.h"

#include "framework/core/log.h"

namespace Harrowdel {

using kestrel::debug::Log;

std::string UnclaimedPurchasesStartup::Text(const std::string& key, const kestrel::TextParams& params) const {
    // Without a language service the bare key is shown and the parameters are dropped.
    return Lang ? Lang->Get(key, params) : key;
}

std::optional<UnclaimedPurchasesStartup::Data> UnclaimedPurchasesStartup::ResolveDiamondPack(
    const std::string& ingameId) const {
    // The result may be read only from a resolved promise, hence the test before it. An empty
    // return lets Resolve go on to the next kind of product.
    if (!PriceSettings || !PriceSettings->IsResolved() || !Inventory) return std::nullopt;
    plat::Ref<IHardCurrencyPriceSettings> settings = std::get<0>(PriceSettings->Result());
    std::vector<DiamondPack> packs;
    settings->GetAllPacks(packs);
    for (const DiamondPack& pack : packs) {
        if (!pack.Product() || pack.Product()->IngameId() != ingameId) continue;
        Data data;
        data.iapType = IAPType::HardCurrencyBundle;
        data.iapSource = IAPSource::Unknown;
        // The action runs later, inside the purchase handler, when the local list of packs is
        // gone. It therefore captures the amount and its own reference to the inventory, not the
        // pack.
        const int diamonds = pack.Diamonds();
        plat::Ref<IInventoryController> inventory(Inventory.Get());
        data.addToInventory = [inventory, diamonds] {
            return inventory->Add(GameResources(0, diamonds), ResourceSource::SHOP);
        };
        // The title is a text key; a catalogue that holds the words themselves shows them as they are.
        data.localizedName =
            Lang && Lang->HasKey(pack.OfflineTitle()) ? Lang->Get(pack.OfflineTitle()) : pack.OfflineTitle();
        data.diamonds = diamonds;
        return data;
    }
    return std::nullopt;
}

std::optional<UnclaimedPurchasesStartup::Data> UnclaimedPurchasesStartup::ResolveOffer(
    const std::string& ingameId) const {
    // The prefix keeps the ids of other products from being put to the offer service.
    if (!ingameId.starts_with("offer.") || !OfferService || !OfferService->IsReady()) return std::nullopt;
    std::shared_ptr<const Offers::Offer> offer;
    std::string dice;
    if (!OfferService->TryResolvePendingPurchase(ingameId, offer, dice)) return std::nullopt;
    Data data;
    data.iapType = IAPType::SpecialOffer;
    data.iapSource = IAPSource::Unknown;
    plat::Ref<IOfferService> service(OfferService.Get());
    // The action shares ownership of the offer and holds its own copy of the dice key, because it
    // outlives this call.
    data.addToInventory = [service, offer, dice] { return service->AddOfferToInventory(*offer, dice); };
    std::string subtitle;
    offer->GetSubtitle(subtitle);
    // The dice name is a text key itself, so it is translated before it fills the subtitle's
    // parameter; without dice the parameter is empty. An offer without a subtitle gets an empty
    // name.
    data.localizedName = subtitle.empty() ? std::string() : Text(subtitle, {dice.empty() ? "" : Text(dice)});
    const Offers::OfferContents& contents = offer->contents;
    data.gold = contents.gold;
    data.diamonds = contents.diamonds;
    data.wyrdlots = contents.wyrdlots;
    data.evolution = contents.evolution;
    data.shards = contents.shards;
    data.permanentBooster = contents.permanentBooster;
    data.diceName = dice;
    return data;
}

std::optional<UnclaimedPurchasesStartup::Data> UnclaimedPurchasesStartup::ResolveBooster(
    const std::string& ingameId) const {
    if (!BoosterService || !BoosterService->Feature()) return std::nullopt;
    plat::Ref<IBoosterService> boosters(BoosterService.Get());
    plat::Ref<IBoosterFeature> feature = boosters->Feature();
    // The feature has two products, one that runs for a number of days and a permanent one. Each
    // may be missing, so it is tested before its id is compared.
    if (feature->Product() && feature->Product()->IngameId() == ingameId) {
        Data data;
        data.iapType = IAPType::Booster;
        data.iapSource = IAPSource::Booster;
        data.addToInventory = [boosters] { return boosters->ActivateOrExtend(); };
        data.localizedName = Text("BoosterDialogTitle", {feature->DurationInDays()});
        data.booster = true;
        return data;
    }
    if (feature->PermaBoostProduct() && feature->PermaBoostProduct()->IngameId() == ingameId) {
        Data data;
        data.iapType = IAPType::PermanentBooster;
        data.iapSource = IAPSource::PermanentBooster;
        data.addToInventory = [boosters] { return boosters->ActivatePermanentBooster(); };
        data.localizedName = Text("PermanentBoosterTitle");
        data.permanentBooster = true;
        return data;
    }
    return std::nullopt;
}

// The first kind that knows the id wins. A purchase without a product, or with an id that none of
// them knows, gives an empty result, and DoMetaStart then reports it as failed without consuming
// it.
std::optional<UnclaimedPurchasesStartup::Data> UnclaimedPurchasesStartup::Resolve(
    const kestrel::payments::Purchase& purchase) const {
    if (!purchase.product) return std::nullopt;
    const std::string& id = purchase.product->ingameId;
    if (auto pack = ResolveDiamondPack(id)) return pack;
    if (auto offer = ResolveOffer(id)) return offer;
    return ResolveBooster(id);
}

plat::Routine UnclaimedPurchasesStartup::DoMetaStart() {
    // Everything Resolve relies on must be ready first; otherwise a good id would go unrecognised
    // and its purchase be reported as failed. The step does not wait for the services: it ends
    // here and touches no purchase.
    if (!Store || !Store->IsReady() || !BoosterService || !BoosterService->IsReady() || !PurchaseHandler ||
        !PriceSettings || !PriceSettings->IsResolved() || !OfferService || !OfferService->IsReady())
        co_return;
    // The list is held by value, so finalizing a purchase inside the loop does not disturb the
    // iteration or the reference taken from it.
    const std::vector<kestrel::payments::Purchase> purchases = Store->AllPendingPurchases();
    if (purchases.empty()) co_return;

    plat::Ref<plat::Object> self(this);
    // Lifted with the same self after the loop. An early co_return added in between would leave
    // the refresh blocked.
    if (AppResume) AppResume->SetRefreshBlock(self, true);
    const int total = static_cast<int>(purchases.size());
    for (int n = 1; n <= total; ++n) {
        const kestrel::payments::Purchase& purchase = purchases[n - 1];
        if (LoadingOverlay) {
            // Hidden and shown anew for each purchase, so that the text carries the present count,
            // such as 2 of 3.
            LoadingOverlay->Hide(self);
            LoadingOverlay->Show(self, false, Text("PendingPurchaseProcess", {n, total}), std::nullopt, {});
            LoadingOverlay->ShowSpinner(true);
        }
        co_await plat::WaitRealSeconds(1.0f);

        std::optional<Data> data = Resolve(purchase);
        // Empty means that the purchase was not recognised, which differs from false, a try that
        // failed. An empty value skips the try count and the finalizing, and the status stays
        // Failed.
        std::optional<bool> succeeded;
        std::optional<PurchaseIssue> issue;
        if (data) {
            StartIssueTracking(purchase.product->ingameId);
            auto settled = PurchaseHandler->ConsumeUnclaimedPurchase(purchase, data->iapType, data->iapSource, true,
                                                                     PurchaseTransaction(data->addToInventory));
            co_await settled;
            StopIssueTracking();
            succeeded = settled->IsResolved();
            if (!*succeeded)
                if (const auto* failure = settled->Failure().As<PurchaseHandlerException>()) issue = failure->issue;
        }
        if (LoadingOverlay) LoadingOverlay->Hide(self);

        PendingPurchaseStatus status = PendingPurchaseStatus::Failed;
        const std::optional<std::string> transactionId =
            purchase.receipt ? purchase.receipt->transactionId : std::optional<std::string>();
        if (succeeded) {
            if (ResourcesChanged) ResourcesChanged->Dispatch();
            if (DiceUpgrade) DiceUpgrade->ForceRefresh();
            if (*succeeded) {
                if (LocalDeviceData) LocalDeviceData->SetTransactionValidationTryCount(transactionId, 0);
                status = PendingPurchaseStatus::Resolved;
            } else {
                // The count includes the present try, and giving up takes more tries than the
                // limit: if it were 3, tries one to three would stay Pending and the fourth would
                // be finalized. An invalid receipt gives up on the first try.
                const int attempts =
                    (LocalDeviceData ? LocalDeviceData->GetTransactionValidationTryCount(transactionId) : 0) + 1;
                if (LocalDeviceData) LocalDeviceData->SetTransactionValidationTryCount(transactionId, attempts);
                if (attempts > PURCHASE_FAILURE_LIMIT || issue == PurchaseIssue::InvalidReceipt) {
                    Log::Error("[UnclaimedPurchasesStartup] Purchase handled (result: FAIL)");
                    // Giving up closes the transaction: its count is cleared and the store
                    // finalizes the purchase, so it is not kept for another try.
                    if (LocalDeviceData) LocalDeviceData->SetTransactionValidationTryCount(transactionId, 0);
                    Store->FinalizePurchase(purchase);
                    status = PendingPurchaseStatus::Failed;
                } else {
                    status = PendingPurchaseStatus::Pending;
                }
            }
        }

        if (PendingPurchaseDialog) {
            PendingPurchaseDialogArgs args;
            args.purchaseNumber = n;
            args.totalNumberOfPurchases = total;
            args.status = status;
            if (data) {
                args.name = data->localizedName;
                // Only the contents part is copied into the arguments; the action and the purchase
                // types stay behind. An unrecognised purchase leaves the contents and the name at
                // their defaults.
                static_cast<PurchaseContents&>(args) = *data;
            }
            args.productId = purchase.product ? purchase.product->ingameId : "";
            args.transactionId = transactionId.value_or("");
            co_await PendingPurchaseDialog->DirectOpen(args);
        }
    }
    if (AppResume) AppResume->SetRefreshBlock(self, false);
}

}  // namespace Harrowdel
