/*
 * Fills one booster entry in stages, as the things it shows become known. Start draws what the
 * service can say at once and then waits for the service; its readiness redraws the entry and
 * starts the wait for the store, whose product brings the price. Refresh is the common end of each
 * stage and works the entry out from the service's present state, so it can be repeated freely.
 * The callbacks check the destroyed flag first, since a promise may settle after the entry is
 * gone.
 */
#include "game/shop/boosters/booster_pack_item.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(BoosterPackItem, kestrel::engine::EngineComponent, titleLabel, descriptionLabel, priceTagRoot, priceLabel,
              permanentBooster);

// Rounds up by adding a day less one tick before the division, and a time below zero counts as
// zero. The cap matters because a purchase runs from the next midnight: 3 days bought at 18:00
// leave 3 days and 6 hours, which round up to 4 and show as 3.
int BoosterPackItem::DaysLeft(kestrel::util::TimeSpan timeLeft, int duration) {
    constexpr std::int64_t day = kestrel::util::TimeSpan(std::chrono::hours(24)).count();
    const std::int64_t ticks = std::max<std::int64_t>(timeLeft.count(), 0);
    const auto days = static_cast<int>((ticks + day - 1) / day);
    return std::min(days, duration);
}

void BoosterPackItem::Start() {
    EngineComponent::Start();
    started_ = true;
    Refresh();
    if (BoosterService) BoosterService->Ready()->Then(this, [this] { OnServiceReady(); });
}

void BoosterPackItem::OnEnable() {
    EngineComponent::OnEnable();
    // Until the price is in, the start and ready callbacks draw the entry; afterwards each showing
    // works out the days left anew.
    if (fullyInitialized_) Refresh();
}

void BoosterPackItem::OnDestroy() {
    destroyed_ = true;
    EngineComponent::OnDestroy();
}

void BoosterPackItem::OnServiceReady() {
    if (destroyed_) return;
    Refresh();
    if (Store) Store->WaitUntilReady()->Then(this, [this] { OnStoreReady(); });
}

void BoosterPackItem::OnStoreReady() {
    if (destroyed_ || !BoosterService) return;
    plat::Ref<IBoosterFeature> feature = BoosterService->Feature();
    if (!feature) return;
    const std::shared_ptr<IAPInfo>& info = permanentBooster ? feature->PermaBoostProduct() : feature->Product();
    kestrel::payments::ProductPtr product = info ? Store->GetProductById(info->IngameId()) : nullptr;
    // A product the store does not know leaves the price tag as it was.
    if (!product) return;
    if (priceLabel) priceLabel->SetText(product->price);
    SetPriceTagShown(true);
    // Must follow the line above: while the timed booster runs, this hides the price tag again.
    Refresh();
    fullyInitialized_ = true;
}

void BoosterPackItem::SetPriceTagShown(bool shown) {
    if (priceTagRoot) priceTagRoot->SetActive(shown);
}

void BoosterPackItem::SetInteractable(bool interactable) {
    if (plat::Ref<plat::Button> button = GameObject().GetComponent<plat::Button>())
        button->SetInteractable(interactable);
}

void BoosterPackItem::Refresh() {
    if (!started_ || destroyed_) return;
    auto text = [this](const std::string& key) { return Lang ? Lang->Get(key) : key; };
    if (!BoosterService || !BoosterService->IsReady() || !BoosterService->Feature()) {
        if (titleLabel) titleLabel->SetText("");
        if (descriptionLabel) descriptionLabel->SetText("");
        SetPriceTagShown(false);
        SetInteractable(false);
        return;
    }
    const int duration = BoosterService->Feature()->DurationInDays();
    if (permanentBooster) {
        if (titleLabel) titleLabel->SetText(text("PermanentBoosterTitle"));
        if (descriptionLabel) descriptionLabel->SetText(text("PermanentBoosterItemDesc"));
        SetPriceTagShown(true);
    } else if (BoosterService->IsTimedActive()) {
        if (descriptionLabel && Lang)
            descriptionLabel->SetText(
                Lang->BoosterItemTimeLeft(duration, DaysLeft(BoosterService->TimeLeft(), duration)));
        SetPriceTagShown(false);
    } else {
        if (descriptionLabel && Lang) descriptionLabel->SetText(Lang->BoosterItemDesc(duration));
        SetPriceTagShown(true);
    }
    SetInteractable(true);
}

}  // namespace Harrowdel
