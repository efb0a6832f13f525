/*
 * Runs the currency shop: a view of sliding sections, a mediator that fills them and carries out
 * purchases, and a banner for players who have never paid. The view turns taps on packs into
 * events, which the mediator listens to from its registration on. Before each opening the mediator
 * locks the input, rebuilds the special offers, fills the shard rows if that has not been done and
 * moves to the wanted section; the input returns when the dialog is open. Purchases change the
 * inventory or the record first and animate afterwards, so what was bought does not depend on an
 * animation finishing.
 */
#include "game/shop/currency/hard_currency_shop.h"

#include "framework/core/log.h"
#include "framework/util/counter_format.h"
#include "game/data/game_settings.h"
#include "game/dice/dice_view.h"
#include "game/level/core/hideable_resource.h"
#include "game/level/views/hud/resource_counters.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_ENUM(ShopTab, Diamond, Gold, Shard, Special);
PLAT_REGISTER(BuyToRemoveAdsBanner, kestrel::engine::EngineComponent, canvasGroup, tween);
PLAT_REGISTER(BuyToRemoveAdsBannerMediator, plat::Component);
PLAT_REGISTER(HardCurrencyShopDialog, Dialog, shopSections, banners, frameColors, shopContent, tabButtons,
              hardCurrencyPacks, softCurrencyPacks, boosterPackRoot, boosterPack, permanentBoosterRoot,
              permanentBooster, specialOfferContainer, noOffersRoot, shardOfferContainer, noShardOffersLabel,
              shardOffersRefreshTime, shardMeter, refreshButton, scrollTween, areYouSure, diamondsMissingConfirmation,
              buyToRemoveAds);
PLAT_REGISTER(HardCurrencyShopDialogMediator, plat::Component);
PLAT_REGISTER(HardCurrencyShopDialogProxy, plat::Object);

// ---- Remove-ads banner ----

void BuyToRemoveAdsBanner::SetTemporarilyHidden(bool hidden) {
    // Kept apart from visible_, so hiding the banner for a section does not overwrite what the
    // mediator worked out about the player.
    temporarilyHidden_ = hidden;
    SetState(visible_, true);
}

void BuyToRemoveAdsBanner::SetState(bool visible, bool animate) {
    visible_ = visible;
    if (!canvasGroup) return;
    // A fade still under way would go on writing the alpha after the new value is set.
    plat::Tweens().Cancel(&canvasGroup->GameObject());
    if (animate && tween.Duration() > 0.0f) {
        tween.AlphaCanvas(*canvasGroup, TargetAlpha());
    } else {
        canvasGroup->SetAlpha(TargetAlpha());
    }
}

void BuyToRemoveAdsBannerMediator::AwakeAndRegistered() {
    // The first answer is set without a fade; later changes of the spending status come through
    // the listener, which OnDestroy takes off again.
    Compute(false);
    if (SpendingTracker)
        SpendingTracker->SpedingStatusChanged().AddListener(this, &BuyToRemoveAdsBannerMediator::OnSpendingChanged);
}

void BuyToRemoveAdsBannerMediator::OnDestroy() {
    if (SpendingTracker)
        SpendingTracker->SpedingStatusChanged().RemoveListener(this, &BuyToRemoveAdsBannerMediator::OnSpendingChanged);
    ViewMediator::OnDestroy();
}

void BuyToRemoveAdsBannerMediator::Compute(bool animate) {
    if (!View()) return;
    // The channel edition on Android plays no videos before levels, so there is nothing a purchase would remove.
    // Elsewhere the banner speaks to a player who has reached the levels with videos and has never paid.
    bool visible = false;
    if (!(GameSettings::IsChina && GameSettings::IsAndroid) && MetaSettings && Player && Player->Data()) {
        const ProgressRequirement& videos = MetaSettings->InterstitialLevel();
        const Harrowdel::Player& record = *Player->Data();
        // A negative level means no banner at all. The level itself counts as reached: with level
        // 12, a progress of 11 hides the banner and 12 shows it to a non-spender.
        visible = videos.level >= 0 && record.progression.GetTotalProgress(videos.mode) >= videos.level &&
                  record.spending.status == PlayerSpendingStatus::NonSpender;
    }
    View()->SetState(visible, animate);
}

// ---- The view ----

void HardCurrencyShopDialog::Awake() {
    DirectOpenDialog::Awake();
    for (const plat::Ref<plat::Button>& button : {boosterPack, permanentBooster})
        if (button)
            if (plat::Ref<BoosterPackItem> item = button->GameObject().GetComponent<BoosterPackItem>())
                button->onClick.AddListener(this, [this, item] { BoosterPackClicked.Dispatch(item.Get()); });
    for (HardCurrencyItem* item : hardCurrencyPacks)
        if (item && item->Button())
            item->Button()->onClick.AddListener(this, [this, item] { HardPackClicked.Dispatch(item); });
    for (SoftCurrencyItem* item : softCurrencyPacks) {
        if (!item) continue;
        // The item's own button field may be empty in the layout, because the base item looks it
        // up no earlier than its first SetInteractable call, which a gold pack need not have had
        // by now.
        plat::Ref<plat::Button> button = item->button ? item->button : item->GameObject().GetComponent<plat::Button>();
        if (button) button->onClick.AddListener(this, [this, item] { SoftPackClicked.Dispatch(item); });
    }
    if (tabButtons)
        for (int i = 0; i < tabButtons->entries.Count(); ++i)
            if (plat::Ref<plat::Button> tab = tabButtons->entries[i].button)
                tab->onClick.AddListener(this, [this, i] { tabButtons->Event_TabClicked(i); });
    // The first showing may have filled the special section before the view woke: its answer stands.
    if (noOffersRoot && !noOffersSet_) noOffersRoot->SetActive(false);
    if (areYouSure) areYouSure->SetHidden();
    if (diamondsMissingConfirmation) diamondsMissingConfirmation->SetHidden();
}

// Both are set, but a tab change later moves the last opened section alone. Opened on Gold and
// switched to Shard, the dialog comes back to Shard when it is shown again.
void HardCurrencyShopDialog::DoDirectOpen(ShopTab tab) {
    LastOpenedSection = tab;
    DirectOpenSection = tab;
}

void HardCurrencyShopDialog::GetShardOffers(std::vector<plat::Ref<ShardShopOffer>>& offers) const {
    if (!shardOfferContainer) return;
    for (plat::Transform* child : shardOfferContainer->Children())
        if (plat::Ref<ShardShopOffer> row = child->GameObject().GetComponent<ShardShopOffer>()) offers.push_back(row);
}

// Borrows a list item from the prefab provider and keeps it in offerItems_ until one of the hide
// methods gives it back. On failure the list does not grow, which is how InitSpecialOffers tells
// whether anything was added.
void HardCurrencyShopDialog::AddSpecialOffer(plat::Ref<IOfferInstance> instance,
                                             plat::Ref<kestrel::util::ICounter> counter) {
    if (!OfferPrefabProvider || !specialOfferContainer) return;
    plat::Ref<Offers::BaseOfferListItem> item;
    try {
        item = OfferPrefabProvider->GetListItem(instance->Offer()->id);
    } catch (const std::exception& e) {
        // An offer without a list item is left out of the section.
        kestrel::debug::Log::Error(e.what());
        return;
    }
    // The tap handler holds the provider and not the dialog, so it does not depend on the shop's
    // view.
    plat::Ref<IOfferPrefabProvider> provider(OfferPrefabProvider.Get());
    item->Init(instance, std::move(counter), [provider](plat::Ref<IOfferInstance> shown) {
        try {
            provider->GetDialog(shown->Offer()->id)->DirectOpen(OfferDialogArgs{shown, OfferPurchasePath::Shop});
        } catch (const std::exception& e) {
            kestrel::debug::Log::Error(e.what());
        }
    });
    plat::Transform& transform = item->GameObject().Transform();
    transform.SetParent(specialOfferContainer.Get(), false);
    transform.SetLocalScale(glm::vec3(1.0f));
    item->GameObject().SetActive(true);
    offerItems_.push_back(item);
}

void HardCurrencyShopDialog::HideSpecialOffer(const Offers::Offer& offer) {
    // Compares the offer's address, so an equal offer held in another object is not found; without
    // a match nothing happens.
    auto found = std::ranges::find_if(
        offerItems_, [&](const auto& item) { return item->Arg() && item->Arg()->Offer().get() == &offer; });
    if (found == offerItems_.end()) return;
    plat::Ref<Offers::BaseOfferListItem> item = *found;
    offerItems_.erase(found);
    if (OfferPrefabProvider) OfferPrefabProvider->ReturnListItem(*item);
}

void HardCurrencyShopDialog::HideAllSpecialOffers() {
    // The list is emptied before the items go back, so nothing that runs during a return can find
    // a returned item in it.
    std::vector<plat::Ref<Offers::BaseOfferListItem>> items = std::move(offerItems_);
    offerItems_.clear();
    for (const auto& item : items)
        if (item && OfferPrefabProvider) OfferPrefabProvider->ReturnListItem(*item);
}

void HardCurrencyShopDialog::SetNoOffersMessageVisibility(bool visible) {
    noOffersSet_ = true;
    if (noOffersRoot) noOffersRoot->SetActive(visible);
}

// ---- The mediator ----

void HardCurrencyShopDialogMediator::OnRegister() {
    HardCurrencyShopDialog& dialog = *view;
    // A question about a row stays inside the window of the sections, clear of the ribbons and the tabs.
    if (dialog.shopContent && dialog.areYouSure)
        dialog.areYouSure->bounds =
            plat::Ref<plat::RectTransform>(dynamic_cast<plat::RectTransform*>(dialog.shopContent->Parent()));
    dialog.BoosterPackClicked.AddListener(this, &HardCurrencyShopDialogMediator::OnBoosterClicked);
    dialog.SoftPackClicked.AddListener(this, &HardCurrencyShopDialogMediator::OnSoftPackClicked);
    if (dialog.tabButtons)
        dialog.tabButtons->TabClicked().AddListener(this, [this](int index) { OnToggleClicked(index, false); });
    // Before the store has its products a tap on a diamond pack does nothing.
    if (Store)
        Store->WaitUntilReady()->Then(this, [this] {
            if (!destroyed_)
                view->HardPackClicked.AddListener(this, &HardCurrencyShopDialogMediator::OnHardPackClicked);
        });
    // The count towards new shard offers starts when the service is ready; false means no offers
    // are replaced at this point.
    if (ShardShopService) ShardShopService->Ready()->Then(this, [this] { RefreshShardOffers(false); });
    if (dialog.refreshButton) {
        dialog.refreshButton->onClick.AddListener(this, [this] {
            if (ShardShopService && Player && ShardShopService->Refresh(*Player->Data(), true))
                Player->SaveNow(nullptr);
            PopulateShardOffers();
        });
        dialog.refreshButton->GameObject().SetActive(false);
    }
    if (BoosterService)
        BoosterService->BoosterStateChanged().AddListener(this,
                                                          &HardCurrencyShopDialogMediator::UpdateBoosterVisibility);
    DialogMediator::OnRegister();
}

void HardCurrencyShopDialogMediator::OnDestroy() {
    // Promises from the store and the offer service can still settle after this, and their
    // callbacks look at the flag. The counter is cancelled because its callbacks call into this
    // mediator.
    destroyed_ = true;
    if (shardOfferRefreshCounter_) shardOfferRefreshCounter_->Cancel();
    shardOfferRefreshCounter_ = nullptr;
    if (BoosterService)
        BoosterService->BoosterStateChanged().RemoveListener(this,
                                                             &HardCurrencyShopDialogMediator::UpdateBoosterVisibility);
    DialogMediator::OnDestroy();
}

plat::Ref<plat::Promise<>> HardCurrencyShopDialogMediator::OnPreOpen(bool reshow) {
    if (Dialogs) Dialogs->ClearAllOfType<IOfferDialog>();
    // InitSpecialOffers repeats this once the offers are in, but leaves early while their service
    // is not ready, so the booster rows need this call.
    UpdateBoosterVisibility();
    SetInput(false);
    InitSpecialOffers();
    // Rows filled by an earlier showing or refresh are kept; new offers fill them again through
    // RefreshShardOffers.
    if (!shardsPopulated_) PopulateShardOffers();
    HardCurrencyShopDialog& dialog = *view;
    OnToggleClicked(static_cast<int>(reshow ? dialog.LastOpenedSection : dialog.DirectOpenSection), true);
    // The toggle hid the confirmations, which turns the input on; it stays off until the dialog is fully open.
    SetInput(false);
    return DialogMediator::OnPreOpen(reshow);
}

void HardCurrencyShopDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    SetInput(true);
}

void HardCurrencyShopDialogMediator::Close(std::string closeAction) {
    HideConfirmation();
    DialogMediator::Close(std::move(closeAction));
}

void HardCurrencyShopDialogMediator::SetInput(bool on) {
    if (view) view->SetInteractable(on);
}

void HardCurrencyShopDialogMediator::HideConfirmation() {
    HardCurrencyShopDialog& dialog = *view;
    // Turning the input on is part of hiding, so a caller that wants it off, as OnPreOpen and
    // BuyShards do, must call SetInput(false) afterwards.
    SetInput(true);
    if (dialog.areYouSure) dialog.areYouSure->Hide();
    if (dialog.diamondsMissingConfirmation) dialog.diamondsMissingConfirmation->Hide();
}

float HardCurrencyShopDialogMediator::SectionWidth() const {
    if (!view->shopContent || view->shopContent->GameObject().Transform().ChildCount() == 0) return 0.0f;
    // The first section's width stands for them all when the slide is worked out; without sections
    // it is 0.
    auto first = view->shopContent->GameObject().Transform().Child(0).GameObject().GetComponent<plat::RectTransform>();
    return first ? first->Rect().width : 0.0f;
}

float HardCurrencyShopDialogMediator::SectionSpacing() const {
    if (!view->shopContent) return 0.0f;
    auto layout = view->shopContent->GameObject().GetComponent<plat::HorizontalLayoutGroup>();
    return layout ? layout->Spacing() : 0.0f;
}

void HardCurrencyShopDialogMediator::OnToggleClicked(int index, bool instant) {
    HardCurrencyShopDialog& dialog = *view;
    const int count = static_cast<int>(dialog.shopSections.size());
    // With no sections laid out any index from 0 up passes, so the tab and the frame still follow;
    // otherwise the index must name a section.
    if (index < 0 || (count > 0 && index >= count)) return;
    dialog.LastOpenedSection = static_cast<ShopTab>(index);
    if (dialog.tabButtons) dialog.tabButtons->Select(index, instant);
    // Back to the top by the list's own position: the scroll view's normalised position goes through world space,
    // which has no inverse while the dialog's pop-in starts it at scale 0.
    for (int i = 0; i < count; ++i)
        if (plat::Ref<plat::ScrollRect> section = dialog.shopSections[static_cast<std::size_t>(i)];
            section && i != currentSectionIndex_)
            if (plat::RectTransform* list = section->Content()) {
                // The current section is left out of the reset, for it is still in view as the
                // slide begins, and a second tap on its tab keeps its place. Going from section 0
                // to 2 resets 1, 2 and any later ones, while 0 is put back to the top by the next
                // switch away from 2.
                section->StopMovement();
                list->SetAnchoredPosition({list->AnchoredPosition().x, 0.0f});
            }
    if (index < static_cast<int>(dialog.frameColors.size()))
        if (DialogBase* frame = dialog.FrameBase(); frame && frame->frame)
            frame->frame->SetColour(dialog.frameColors[static_cast<std::size_t>(index)]);
    HideConfirmation();
    // Must come before the index below changes: it halts the section being left, which the loop
    // above skipped.
    if (currentSectionIndex_ < count && dialog.shopSections[static_cast<std::size_t>(currentSectionIndex_)])
        dialog.shopSections[static_cast<std::size_t>(currentSectionIndex_)]->StopMovement();
    for (std::size_t i = 0; i < dialog.banners.size(); ++i)
        if (dialog.banners[i]) dialog.banners[i]->SetActive(static_cast<int>(i) == index);
    currentSectionIndex_ = index;
    if (dialog.buyToRemoveAds)
        dialog.buyToRemoveAds->SetTemporarilyHidden(dialog.LastOpenedSection == ShopTab::Gold ||
                                                    dialog.LastOpenedSection == ShopTab::Shard);
    if (!dialog.shopContent) return;
    // A slide still running towards the previous tab would pull against the new target.
    plat::Tweens().Cancel(slide_);
    const glm::vec2 target(SectionPosition(index, SectionWidth(), SectionSpacing()), 0.0f);
    if (instant || dialog.scrollTween.Duration() <= 0.0f) {
        dialog.shopContent->SetAnchoredPosition(target);
    } else {
        slide_ = dialog.scrollTween.Move(*dialog.shopContent, target).Id();
    }
}

// Both booster rows go together when the booster cannot be sold, as after the permanent one is
// bought. The permanent row also goes while a listed offer contains it, so the shop does not sell
// it in two places at once.
void HardCurrencyShopDialogMediator::UpdateBoosterVisibility() {
    if (!view) return;
    HardCurrencyShopDialog& dialog = *view;
    const bool purchasable = BoosterService && BoosterService->IsReady() && BoosterService->IsPurchasable();
    if (dialog.boosterPackRoot) dialog.boosterPackRoot->SetActive(purchasable);
    const bool offered = std::ranges::any_of(dialog.OfferItems(), [](const auto& item) {
        return item->Arg() && item->Arg()->Offer()->contents.permanentBooster;
    });
    if (dialog.permanentBoosterRoot) dialog.permanentBoosterRoot->SetActive(purchasable && !offered);
}

void HardCurrencyShopDialogMediator::InitSpecialOffers() {
    if (destroyed_ || !view) return;
    HardCurrencyShopDialog& dialog = *view;
    // Starts from an empty section, so a repeated call does not show an offer twice.
    dialog.HideAllSpecialOffers();
    dialog.SetNoOffersMessageVisibility(false);
    if (!OfferService || !OfferService->IsReady()) {
        // Several openings may pass before the service is ready; the flag keeps them to one
        // waiting callback.
        if (OfferService && !waitingForOffers_) {
            waitingForOffers_ = true;
            OfferService->WaitUntilReady()->Then(this, [this] { InitSpecialOffers(); });
        }
        dialog.SetNoOffersMessageVisibility(true);
        return;
    }
    Offers::OfferInstances offers;
    OfferService->GetCurrentOffers(offers);
    // Goes from the back, so an erased entry shifts just those already looked at.
    for (std::size_t i = offers.size(); i-- > 0;)
        if (!offers[i]->CanBeShown()) offers.erase(offers.begin() + static_cast<std::ptrdiff_t>(i));
    // An offer's own order wins, then its group's, and 0 is the start value when neither gives
    // one. The sort puts low numbers first: an offer with order 5 comes after one that has none
    // but sits in a group of order 2. Equal orders may come out in any sequence.
    auto orderOf = [](const plat::Ref<IOfferInstance>& instance) {
        int order = 0;
        if (!instance->Offer()->GetOrder(order)) instance->Group()->GetOrder(order);
        return order;
    };
    std::ranges::sort(offers, {}, orderOf);
    bool added = false;
    for (const auto& instance : offers) {
        plat::Ref<kestrel::util::ICounter> counter =
            CountdownService ? CountdownService->Countdown(instance->TimeLeft()) : plat::Ref<kestrel::util::ICounter>();
        const std::size_t before = dialog.OfferItems().size();
        dialog.AddSpecialOffer(instance, counter);
        // AddSpecialOffer may skip an offer, so the message about no offers goes by what was
        // really added and not by the number of offers.
        added |= dialog.OfferItems().size() > before;
    }
    UpdateBoosterVisibility();
    if (!added) dialog.SetNoOffersMessageVisibility(true);
}

void HardCurrencyShopDialogMediator::OnBoosterClicked(BoosterPackItem* item) {
    if (!item) return;
    HideConfirmation();
    plat::Ref<BoosterPackItem> held(item);
    // A purchase in the dialog can change the days left in the row and whether the rows are shown
    // at all, so both are worked out again when the dialog answers.
    auto refresh = [this, held](const std::string&) {
        if (held) held->ForceRefresh();
        UpdateBoosterVisibility();
    };
    if (item->permanentBooster) {
        if (PermanentBoosterDialog) PermanentBoosterDialog->DirectOpen()->Then(this, refresh);
        return;
    }
    if (BoosterDialog) BoosterDialog->DirectOpen(BoosterDialogArgs{true})->Then(this, refresh);
}

// ---- Diamonds ----

void HardCurrencyShopDialogMediator::OnHardPackClicked(HardCurrencyItem* item) {
    if (!item || !item->Interactable() || !PurchaseHandler || !Inventory) return;
    // Disabling the item at once makes the check above refuse a second tap while the purchase is
    // open; success and failure both enable it again.
    item->SetInteractable(false);
    HideConfirmation();
    kestrel::payments::ProductPtr product = item->Product();
    const int diamonds = item->CurrencyPack().Diamonds();
    plat::Ref<IInventoryController> inventory = Inventory.Get();
    // The grant holds the inventory and the amount and nothing of the dialog, so it can run after
    // the shop is closed.
    PurchaseTransaction transaction(
        [inventory, diamonds] { return inventory->Add(GameResources(0, diamonds), ResourceSource::SHOP); });
    plat::Ref<HardCurrencyItem> held(item);
    // The handler's answer can come after the shop or its scene is gone: it touches only what is still there.
    auto purchase =
        PurchaseHandler->Purchase(product, IAPType::HardCurrencyBundle, IAPSource::DiamondShop, std::move(transaction));
    purchase->Then(this, [this, held, diamonds] {
        if (held) held->SetInteractable(true);
        plat::Ref<ISingleResource> counter = Diamonds.Get();
        // With no counter or no item to fly from, listeners are told at once; otherwise they are
        // told when the flight ends.
        if (!counter || !held) {
            if (ResourcesChanged) ResourcesChanged->Dispatch();
            return;
        }
        // A counter that slides away comes in for the diamonds to land on, and goes again once they have.
        if (auto hideable = plat::Cast<IHideableSingleResource>(counter)) {
            hideable->SetVisible(true);
            hideable->Add(diamonds, held->ItemParticles())->Then(this, [this, hideable] {
                if (ResourcesChanged) ResourcesChanged->Dispatch();
                hideable->SetVisible(false);
            });
            return;
        }
        counter->AddFrom(diamonds, held->ItemParticles())->Then(this, [this] {
            if (ResourcesChanged) ResourcesChanged->Dispatch();
        });
    });
    purchase->Fail(this, [held](const plat::Error&) {
        if (held) held->SetInteractable(true);
    });
}

// ---- Gold ----

void HardCurrencyShopDialogMediator::ShowDiamondsMissing() {
    HardCurrencyShopDialog& dialog = *view;
    if (!dialog.diamondsMissingConfirmation) return;
    // Agreeing leads to the diamond section, with a slide; refusing just takes the question away.
    dialog.diamondsMissingConfirmation->Show(
        [this] {
            HideConfirmation();
            OnToggleClicked(static_cast<int>(ShopTab::Diamond), false);
        },
        [this] { HideConfirmation(); });
}

void HardCurrencyShopDialogMediator::OnSoftPackClicked(SoftCurrencyItem* item) {
    if (!item || !Inventory) return;
    HardCurrencyShopDialog& dialog = *view;
    // Checked before asking, so the player is not asked about a pack they cannot pay for: with 80
    // diamonds and a price of 100 the missing-diamonds question comes instead.
    if (!Inventory->Has(item->Cost())) {
        ShowDiamondsMissing();
        return;
    }
    // Without the question in the layout nothing is bought, unlike a shard offer, which is then
    // bought directly.
    if (!dialog.areYouSure) return;
    plat::Ref<SoftCurrencyItem> held(item);
    dialog.areYouSure->Show(
        [this, held] {
            if (held) BuyGold(held.Get());
        },
        [this] { HideConfirmation(); }, item->GameObject().GetComponent<plat::RectTransform>().Get());
}

void HardCurrencyShopDialogMediator::BuyGold(SoftCurrencyItem* item) {
    HideConfirmation();
    // The balance may have changed since the question was shown, so the payment itself decides; if
    // it fails no gold is given.
    if (!Inventory->Consume(item->Cost(), ResourceSink::SHOP, nullptr)) return;
    if (ResourcesChanged) ResourcesChanged->Dispatch();
    Inventory->Add(item->Product(), ResourceSource::SHOP);
    // Saved once both the payment and the gold are in, and before the flight, so closing the shop
    // during the flight loses nothing.
    if (Player) Player->SaveNow(nullptr);
    plat::Ref<ISingleResource> counter = Gold.Get();
    if (!counter) return;
    counter->AddFrom(item->goldAmount, item->ItemParticles())->Then(this, [this] {
        if (ResourcesChanged) ResourcesChanged->Dispatch();
    });
}

// ---- Shards ----

bool HardCurrencyShopDialogMediator::IsShardOfferPurchasable(const std::string& diceName) const {
    std::shared_ptr<Dice> dice = Player ? Player->Data()->FindDice(diceName, true) : nullptr;
    // A die not found in the record can take shards. One that is found can while some are still
    // missing to its maximum; without the dice catalogue that cannot be told, and the answer is
    // no.
    if (!dice) return true;
    if (!AvailableDice) return false;
    return AvailableDice->ShardsToMaxAll(diceName, dice->Level(), dice->Evolution(), dice->Shards()) > 0;
}

// Lays the offers over the rows by place: row i shows offer i, and BuyShards depends on this to
// find the stored offer again. Rows are hidden first and shown as they are filled, so those beyond
// the last offer stay hidden. Missing rows are cloned from the first: 6 offers on 4 rows make 2
// clones, which stay in the container for the next filling.
void HardCurrencyShopDialogMediator::PopulateShardOffers() {
    HardCurrencyShopDialog& dialog = *view;
    shardsPopulated_ = true;
    std::vector<plat::Ref<ShardShopOffer>> rows;
    dialog.GetShardOffers(rows);
    for (const auto& row : rows) row->GameObject().SetActive(false);
    // Static, so the reference below has an empty list to bind to that outlives the choice.
    static const std::vector<PlayerShardOffer> none;
    const std::vector<PlayerShardOffer>& offers =
        Player && ShardShopService && AvailableDice ? Player->Data()->shardShop.Offers() : none;
    if (dialog.noShardOffersLabel) dialog.noShardOffersLabel->SetActive(offers.empty());
    if (rows.empty() || !dialog.shardOfferContainer) return;
    plat::Ref<ShardShopOffer> prototype = rows.front();
    float height = 0.0f;
    const auto layout = dialog.shardOfferContainer->GameObject().GetComponent<plat::VerticalLayoutGroup>();
    const float spacing = layout ? layout->Spacing() : 0.0f;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        plat::Ref<ShardShopOffer> row;
        if (i < rows.size()) {
            row = rows[i];
        } else {
            row = prototype->GameObject().Clone<ShardShopOffer>();
            row->GameObject().Transform().SetParent(&dialog.shardOfferContainer->GameObject().Transform(), false);
            rows.push_back(row);
        }
        const PlayerShardOffer& offer = offers[i];
        const std::string diceName = offer.Dice.value_or("");
        // One spacing is counted per row, the last included: 3 rows of 200 with a spacing of 10
        // give 630.
        height += row->Height() + spacing;
        if (row->nextOfferTimer && prototype->nextOfferTimer)
            row->nextOfferTimer->SetText(prototype->nextOfferTimer->Content());
        row->SetSoldOut(offer.Purchased);
        plat::Ref<plat::Button> button = row->GameObject().GetComponent<plat::Button>();
        if (button) {
            // Rows are reused, so without this each filling would add another listener and one tap
            // would be handled several times. A sold row keeps an enabled button with no listener.
            button->onClick.RemoveAllListeners();
            if (!offer.Purchased) button->onClick.AddListener(this, [this, row] { ShardPurchase(row); });
            button->SetInteractable(true);
        }
        const GameResources cost = ShardShopService->GetCost(offer);
        std::string badge;
        if (const DiceHandle* handle = AvailableDice->Find(diceName)) {
            // The catalogue hands out a const handle, but loading the prefab changes it. A die the
            // catalogue lacks gives an empty badge.
            auto& loadable = const_cast<DiceHandle&>(*handle);
            if (!loadable.Loaded() && ResourceManager) ResourceManager->LoadPrefab(loadable);
            if (plat::Ref<plat::GameObject> prototypeDie = loadable.Loaded() ? loadable.PrototypeObject() : nullptr)
                if (plat::Ref<IDiceView> die = prototypeDie->GetComponent<IDiceView>()) {
                    badge = die->GachaBadge();
                    if (badge.empty())
                        if (auto concrete = plat::Cast<DiceView>(die)) badge = concrete->thumbnail;
                }
        }
        const std::string title = Lang ? Lang->Get(diceName) : diceName;
        row->Populate(title, offer, badge, cost,
                      [this](const std::string& name) { return IsShardOfferPurchasable(name); });
        if (row->shardMeter && prototype->shardMeter && row != prototype) row->shardMeter->Copy(*prototype->shardMeter);
        if (row->shardMeter) row->shardMeter->SetAmount(diceName);
        row->GameObject().Transform().SetLocalScale(glm::vec3(1.0f));
        row->GameObject().SetActive(true);
    }
    if (auto rect = dialog.shardOfferContainer) rect->SetSizeWithCurrentAnchors(1, height);
}

// Keeps the offers turning over: the counter's completion calls this with true, which asks the
// service for new offers and starts the next counter. With false it just starts the counter.
void HardCurrencyShopDialogMediator::RefreshShardOffers(bool refresh) {
    if (destroyed_ || !ShardShopService) return;
    if (refresh && Player && ShardShopService->Refresh(*Player->Data(), true)) {
        Player->SaveNow(nullptr);
        PopulateShardOffers();
    }
    // The old counter goes first, or two of them would write the time.
    if (shardOfferRefreshCounter_) shardOfferRefreshCounter_->Cancel();
    shardOfferRefreshCounter_ = ShardShopService->GetCounter();
    if (!shardOfferRefreshCounter_) return;
    const int fontSize = view->shardOffersRefreshTime ? static_cast<int>(view->shardOffersRefreshTime->FontSize()) : 40;
    shardOfferRefreshCounter_->SetFormatter(std::make_shared<kestrel::util::ScaledCounterFormatter>(fontSize, -10));
    shardOfferRefreshCounter_->OnRemainingTimeChanged(this, &HardCurrencyShopDialogMediator::OnShardTime);
    shardOfferRefreshCounter_->OnComplete(this, [this] { RefreshShardOffers(true); });
}

void HardCurrencyShopDialogMediator::OnShardTime(const std::string& timeLeft) {
    if (!view || !Lang) return;
    if (view->shardOffersRefreshTime) view->shardOffersRefreshTime->SetText(Lang->NextShardOffers(timeLeft));
    std::vector<plat::Ref<ShardShopOffer>> rows;
    view->GetShardOffers(rows);
    // Rows are looked up at each tick, as a filling may have cloned more since the last.
    for (const auto& row : rows)
        if (row->nextOfferTimer) row->nextOfferTimer->SetText(Lang->NextShardOffer(timeLeft));
}

void HardCurrencyShopDialogMediator::ShardPurchase(plat::Ref<ShardShopOffer> row) {
    if (!row || row->SoldOut() || !Inventory) return;
    HardCurrencyShopDialog& dialog = *view;
    if (!Inventory->Has(row->Cost())) {
        ShowDiamondsMissing();
        return;
    }
    // A free offer is taken without a question, as is any offer when the layout has none.
    if (row->Cost().Diamonds() < 1 || !dialog.areYouSure) {
        BuyShards(row);
        return;
    }
    dialog.areYouSure->Show([this, row] { BuyShards(row); }, [this] { HideConfirmation(); },
                            row->GameObject().GetComponent<plat::RectTransform>().Get());
}

// Buys the offer and then plays the collection, with the input off meanwhile so that no second
// purchase begins in between. The exit for a refused purchase turns it on again, and so does
// finish.
void HardCurrencyShopDialogMediator::BuyShards(plat::Ref<ShardShopOffer> row) {
    HideConfirmation();
    SetInput(false);
    Harrowdel::Player& record = *Player->Data();
    std::vector<PlayerShardOffer>& offers = record.shardShop.Offers();
    // The row's copy of the offer finds the stored one by its place among the rows.
    std::vector<plat::Ref<ShardShopOffer>> rows;
    view->GetShardOffers(rows);
    PlayerShardOffer* stored = nullptr;
    // A row past the last stored offer finds nothing, and the purchase is dropped.
    for (std::size_t i = 0; i < rows.size() && i < offers.size(); ++i)
        if (rows[i] == row) stored = &offers[i];
    if (!stored || !ShardShopService->Purchase(record, *stored)) {
        SetInput(true);
        return;
    }
    Player->SaveNow(nullptr);
    const int cost = row->Cost().Diamonds();
    if (Diamonds && cost > 0) Diamonds->Change(-cost);
    if (ResourcesChanged) ResourcesChanged->Dispatch();
    const std::string diceName = row->DiceName();
    auto finish = [this, row, diceName] {
        if (!view) return;
        std::vector<plat::Ref<ShardShopOffer>> all;
        view->GetShardOffers(all);
        // Several rows can sell shards of the same die, and each of their meters has to show the
        // new amount.
        for (const auto& other : all)
            if (other->DiceName() == diceName && other->shardMeter) other->shardMeter->SetAmount(diceName);
        row->SetSoldOut(true);
        if (auto button = row->GameObject().GetComponent<plat::Button>()) button->onClick.RemoveAllListeners();
        SetInput(true);
    };
    // Without a meter to collect into there is nothing to wait for, so the row is marked sold at
    // once.
    if (!view->shardMeter) {
        finish();
        return;
    }
    view->shardMeter->Collect(diceName, row->Shards(), 0)->Then(this, finish);
}

}  // namespace Harrowdel
