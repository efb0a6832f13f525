/*
 * Runs a dialog whose action costs diamonds and which, when the player is short of them, unfolds a
 * pack to buy and perhaps a video to watch. PreparePurchase folds the view with Init, checks the
 * price and calls ShowBuyButtons only if the action is out of reach; BuyPack then takes the
 * purchase through to the diamonds' arrival, folds the view again and rechecks the price. The view
 * works from a layout measured once, while the mediator holds what must outlast a single tap or
 * showing. ApplyCounterVisibility and RestoreCounterVisibility form a pair around each showing.
 * ShopConfirmation stands apart: a panel that pops up, takes one yes or no and puts itself away.
 */
#include "game/shop/direct_purchase_dialog.h"

#include "game/level/core/hideable_resource.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/plain_label.h"

namespace Harrowdel {

PLAT_REGISTER(ShopConfirmation, kestrel::engine::EngineComponent, confirmYesButton, confirmNoButton);
PLAT_REGISTER(DirectPurchaseDialog, Dialog, actionButton, actionPrice, notEnoughDiamonds, areYouSure, buyButton,
              watchAdButton, watchAdSeparatorTransform, particleSource, iapBundleName, iapPriceLabel,
              diamondAmountLabel, animationDuration, showButtonsDelay, hideButtonsDelay);

namespace {

// Alpha of the action button's canvas group while it takes no taps; it is 1 while it does.
constexpr float kInactiveAlpha = 0.6f;
constexpr float kAlphaTime = 0.4f;
// The diamond counter goes back to how it stood this long after the dialog begins to close.
constexpr float kRestoreCounterDelay = 0.4f;

// Null for a missing button as well as for one whose transform is no RectTransform, so callers
// test the result once for both.
plat::RectTransform* RectOf(const plat::Ref<plat::Button>& button) {
    return button ? dynamic_cast<plat::RectTransform*>(&button->GameObject().Transform()) : nullptr;
}

// Drops the object's running tweens first, so a new target replaces an older one. With neither
// time nor delay the scale is written at once, which Init uses to fold the buttons without a
// visible animation.
void ScaleTo(plat::Transform* transform, float scale, float delay, float time) {
    if (!transform) return;
    plat::Tweens().Cancel(&transform->GameObject());
    if (time <= 0.0f && delay <= 0.0f) {
        transform->SetLocalScale(glm::vec3(scale));
        return;
    }
    plat::tween::Scale(plat::Tweens(), *transform, glm::vec3(scale), time)
        .SetDelay(delay)
        .SetEase(plat::Ease::OutBounce)
        .SetRealTime();
}

// Unlike ScaleTo it leaves the object's other tweens running: the pack's button grows and moves at
// the same time, and a cancel here would stop the growth.
void MoveTo(plat::RectTransform* rect, glm::vec2 to, float delay, float time) {
    if (!rect) return;
    plat::tween::MoveRect(plat::Tweens(), *rect, to, time).SetDelay(delay).SetEase(plat::Ease::OutBounce).SetRealTime();
}

}  // namespace

// Taken once, before anything has moved. Measuring again while the dialog is unfolded would take
// the shifted buttons and the enlarged height for the resting layout.
void DirectPurchaseDialog::Measure() {
    if (measured_) return;
    measured_ = true;
    if (auto content = Content()) defaultDialogHeight_ = content->SizeDelta().y;
    if (auto* rect = RectOf(buyButton)) buyButtonPos_ = rect->AnchoredPosition();
    if (auto* rect = RectOf(watchAdButton)) watchAdButtonPos_ = rect->AnchoredPosition();
    if (auto* rect = RectOf(actionButton)) actionButtonPos_ = rect->AnchoredPosition();
    // With the pack at y 60 and the action at y -40 the distance is 100, and a missing video
    // button is given the row at -140. Without the pack or the action it is 0, and the dialog does
    // not grow.
    buttonDistance_ = RectOf(buyButton) && RectOf(actionButton) ? buyButtonPos_.y - actionButtonPos_.y : 0.0f;
    // A dialog without a video keeps its row below the action all the same.
    if (!RectOf(watchAdButton)) watchAdButtonPos_ = actionButtonPos_ - glm::vec2(0.0f, buttonDistance_);
}

// Returns the view to its folded state at once, whatever animation was under way. Measure has to
// come first, as the stored positions and height are written back below.
void DirectPurchaseDialog::Init(int actionDiamondPrice) {
    Measure();
    buyShown_ = false;
    if (actionPrice) actionPrice->SetText(std::to_string(actionDiamondPrice));
    if (buyButton) ScaleTo(&buyButton->GameObject().Transform(), 0.0f, 0.0f, 0.0f);
    if (watchAdButton) ScaleTo(&watchAdButton->GameObject().Transform(), 0.0f, 0.0f, 0.0f);
    if (watchAdSeparatorTransform) ScaleTo(&watchAdSeparatorTransform->Transform(), 0.0f, 0.0f, 0.0f);
    if (auto* rect = RectOf(actionButton)) {
        plat::Tweens().Cancel(&rect->GameObject());
        rect->SetAnchoredPosition(actionButtonPos_);
    }
    // No cancel is needed here: ScaleTo has already dropped the tweens of this button above, a
    // move included.
    if (auto* rect = RectOf(buyButton)) rect->SetAnchoredPosition(buyButtonPos_);
    if (auto content = Content()) {
        plat::Tweens().Cancel(&content->GameObject());
        // Without the pack's button the row distance is 0 and there are no extra rows to fold
        // away, so the height is left as it stands.
        if (buyButton) content->SetSizeDelta({content->SizeDelta().x, defaultDialogHeight_});
    }
    if (buyButton) buyButton->SetInteractable(false);
    if (watchAdButton) watchAdButton->SetInteractable(false);
    ShowButtonObjects(false, false);
}

// Buttons put away are switched off as well, so that nothing of them takes a tap or stands over the texts.
void DirectPurchaseDialog::ShowButtonObjects(bool buy, bool ad) {
    if (buyButton) buyButton->GameObject().SetActive(buy);
    if (watchAdButton) watchAdButton->GameObject().SetActive(ad);
    if (watchAdSeparatorTransform) watchAdSeparatorTransform->SetActive(ad);
}

// Unfolds the view from the state Init leaves: the buttons are switched on at scale zero and then
// grow. The pack always shows; `offerAd` decides whether the video joins it, and with that the
// layout and the height.
void DirectPurchaseDialog::ShowBuyButtons(const std::string& title, int diamonds, const std::string& price,
                                          bool offerAd) {
    Measure();
    buyShown_ = true;
    ShowButtonObjects(true, offerAd);
    // The bundle's title is the store's.
    if (iapBundleName) plat::SetPlainText(*iapBundleName, title);
    if (diamondAmountLabel) diamondAmountLabel->SetText(std::to_string(diamonds));
    if (iapPriceLabel) iapPriceLabel->SetText(price);
    if (buyButton) buyButton->SetInteractable(true);
    if (watchAdButton) watchAdButton->SetInteractable(offerAd);
    // The dialog starts to grow at showButtonsDelay, the buttons follow 0.2 seconds later and the
    // separator 0.4 after them. This call must stay ahead of the MoveTo below, since ScaleTo would
    // cancel that move.
    if (buyButton) ScaleTo(&buyButton->GameObject().Transform(), 1.0f, showButtonsDelay + 0.2f, animationDuration);
    if (offerAd) {
        if (watchAdButton)
            ScaleTo(&watchAdButton->GameObject().Transform(), 1.0f, showButtonsDelay + 0.2f, animationDuration);
        if (watchAdSeparatorTransform)
            ScaleTo(&watchAdSeparatorTransform->Transform(), 1.0f, showButtonsDelay + 0.6f, animationDuration);
    } else {
        // The pack and the action stand centred where three buttons would.
        MoveTo(RectOf(buyButton), (buyButtonPos_ + actionButtonPos_) / 2.0f, showButtonsDelay, animationDuration);
        // With the pack at 60, the action at -40 and the video row at -140, the pack goes to 10
        // and the action to -90, so the two remain 100 apart.
        MoveTo(RectOf(actionButton), (actionButtonPos_ + watchAdButtonPos_) / 2.0f, showButtonsDelay,
               animationDuration);
    }
    if (auto content = Content()) {
        // One more row for the pack, two with the video: a height of 300 and a distance of 100
        // give 400 or 500.
        const float height = defaultDialogHeight_ + buttonDistance_ * (offerAd ? 2.0f : 1.0f);
        plat::tween::SizeRect(plat::Tweens(), *content, {content->SizeDelta().x, height}, animationDuration)
            .SetDelay(showButtonsDelay)
            .SetEase(plat::Ease::OutBounce)
            .SetRealTime();
    }
}

// Folds the view with an animation. The promise resolves when the dialog has shrunk, or at once if
// there is no content to shrink; the buttons stop taking taps right away, before the delay has
// passed.
plat::Ref<plat::Promise<>> DirectPurchaseDialog::HideBuyButtons() {
    auto done = plat::MakePromise<>();
    buyShown_ = false;
    if (buyButton) buyButton->SetInteractable(false);
    if (watchAdButton) watchAdButton->SetInteractable(false);
    if (buyButton) ScaleTo(&buyButton->GameObject().Transform(), 0.0f, hideButtonsDelay, animationDuration);
    if (watchAdButton) ScaleTo(&watchAdButton->GameObject().Transform(), 0.0f, hideButtonsDelay, animationDuration);
    if (watchAdSeparatorTransform)
        ScaleTo(&watchAdSeparatorTransform->Transform(), 0.0f, hideButtonsDelay, animationDuration);
    MoveTo(RectOf(actionButton), actionButtonPos_, hideButtonsDelay, animationDuration);
    plat::Ref<plat::RectTransform> content = Content();
    if (!content) {
        done->Resolve();
        return done;
    }
    // A growth still running would otherwise compete with the shrinking over the same height.
    plat::Tweens().Cancel(&content->GameObject());
    plat::tween::SizeRect(plat::Tweens(), *content, {content->SizeDelta().x, defaultDialogHeight_}, animationDuration)
        .SetDelay(hideButtonsDelay)
        .SetEase(plat::Ease::OutBounce)
        .SetRealTime()
        .OnComplete(this, [this, done] {
            // ShowBuyButtons may have been called during the shrinking; buyShown_ is then true
            // again and the buttons must stay on.
            if (!buyShown_) ShowButtonObjects(false, false);
            done->Resolve();
        });
    return done;
}

// The button is switched even if it has no canvas group; only the fade is left out then.
void DirectPurchaseDialog::SetActionButtonActive(bool active, bool animate) {
    if (!actionButton) return;
    actionButton->SetInteractable(active);
    plat::Ref<plat::CanvasGroup> group = actionButton->GameObject().GetComponent<plat::CanvasGroup>();
    if (!group) return;
    const float alpha = active ? 1.0f : kInactiveAlpha;
    // This stops all tweens of the action button's object, its move included. PreparePurchase
    // therefore calls this before ShowBuyButtons, which starts such a move.
    plat::Tweens().Cancel(&group->GameObject());
    if (animate) {
        // The fade goes to the canvas group by name: the button's object holds its image too, which a tween of the
        // object's alpha would reach first, leaving the whole button at the faded alpha.
        plat::tween::Value(plat::Tweens(), &group->GameObject(), group->Alpha(), alpha, kAlphaTime,
                           [group](float value) { group->SetAlpha(value); })
            .SetRealTime();
    } else {
        group->SetAlpha(alpha);
    }
}

// The world position the bought diamonds start from: the particle source, else the pack's button,
// else the origin.
glm::vec3 DirectPurchaseDialog::ParticleOrigin() const {
    if (particleSource) return particleSource->Transform().Position();
    return buyButton ? buyButton->GameObject().Transform().Position() : glm::vec3(0.0f);
}

// Call it once per view: each call adds another set of listeners, and a single tap would then run
// the action twice.
void DirectPurchaseDialogMediatorCore::RegisterButtons() {
    DirectPurchaseDialog& view = PurchaseView();
    plat::Object& owner = PurchaseOwner();
    if (view.actionButton) view.actionButton->onClick.AddListener(&owner, [this] { Action(); });
    if (view.buyButton) view.buyButton->onClick.AddListener(&owner, [this] { BuyPack(); });
    if (view.watchAdButton) view.watchAdButton->onClick.AddListener(&owner, [this] { WatchAd(); });
}

// Init has to come first, as it folds away whatever an earlier showing left unfolded. An
// affordable action ends here with the dialog folded.
void DirectPurchaseDialogMediatorCore::PreparePurchase() {
    DirectPurchaseDialog& view = PurchaseView();
    const int price = ActionDiamondPrice();
    view.Init(price);
    const bool affordable = CanAfford();
    if (view.notEnoughDiamonds) view.notEnoughDiamonds->SetActive(!affordable);
    view.SetActionButtonActive(affordable, false);
    if (affordable) return;
    const DiamondPack* pack = DirectPurchasePack();
    kestrel::payments::ProductPtr product = PackProduct();
    // Without a pack or its store product the dialog stays folded, with the action disabled and
    // the shortage still shown.
    if (!pack || !product) return;
    // The video is offered or not once per dialog, however often it opens.
    if (!offerAds_) offerAds_ = Randomizer && Randomizer->Hit(OfferWatchAdProbability());
    std::string title = product->name;
    // An empty key keeps the store's product name; without a language service the key itself is
    // shown.
    const std::string key = ProductNameKey();
    if (!key.empty()) title = view.Lang ? view.Lang->Get(key) : key;
    // The draw is kept but readiness is asked each time, so a dialog that drew the video still
    // opens without it while none is ready.
    view.ShowBuyButtons(title, pack->Diamonds(), product->price, *offerAds_ && AdsService && AdsService->IsReady());
}

void DirectPurchaseDialogMediatorCore::ApplyCounterVisibility() {
    // A showing while the last close is still to put the counter back keeps that close's memory.
    restoreDiamonds_.Cancel();
    plat::Ref<IHideableSingleResource> counter = HideableResources::Find(ResourceType::Diamond);
    // Say the counter was hidden and the dialog showed it. If the dialog reopens before the
    // restore has run, reading the state again would give "visible" and leave the counter on for
    // good; the flag keeps the first answer. A missing counter counts as visible.
    if (!rememberedDiamonds_) {
        wasDiamondsVisible_ = !counter || counter->Visible();
        rememberedDiamonds_ = true;
    }
    if (counter) counter->SetVisible(DiamondsVisible());
}

// Does nothing unless ApplyCounterVisibility ran before. A second call during the delay starts the
// wait anew.
void DirectPurchaseDialogMediatorCore::RestoreCounterVisibility() {
    if (!rememberedDiamonds_) return;
    restoreDiamonds_.Cancel();
    // On real time: the level may stand still behind the dialog.
    restoreDiamonds_ = plat::Tweens()
                           .DelayedCall(kRestoreCounterDelay, &PurchaseOwner(),
                                        [this] {
                                            // The memory is given up only now, so a showing during
                                            // the delay still finds it. The counter is looked up
                                            // afresh because it may have changed since the close.
                                            rememberedDiamonds_ = false;
                                            if (auto counter = HideableResources::Find(ResourceType::Diamond))
                                                counter->SetVisible(wasDiamondsVisible_);
                                        })
                           .SetRealTime();
}

// buying_ lets one purchase run at a time. It is released when the purchase fails or, after a
// success, once the view has folded.
void DirectPurchaseDialogMediatorCore::BuyPack() {
    DirectPurchaseDialog& view = PurchaseView();
    plat::Ref<IPurchaseHandler> handler = Handler();
    const DiamondPack* pack = DirectPurchasePack();
    kestrel::payments::ProductPtr product = PackProduct();
    if (buying_ || !handler || !pack || !product) return;
    buying_ = true;
    if (view.buyButton) view.buyButton->SetInteractable(false);
    const int diamonds = pack->Diamonds();
    // The grant holds the inventory and the amount but not `this`, so it does not depend on the
    // mediator. It hands back the undo action that Add returns.
    plat::Ref<IInventoryController> inventory = Inventory.Get();
    PurchaseTransaction grant([inventory, diamonds]() -> UndoAction {
        return inventory->Add(GameResources(0, diamonds), ResourceSource::SHOP);
    });
    plat::Object& owner = PurchaseOwner();
    // The dialog may be gone when the purchase settles: the diamonds are the player's either way, and the dialog
    // answers only while it is readable.
    handler->Purchase(product, IAPType::HardCurrencyBundle, PurchaseSource(), std::move(grant))
        ->Then(&owner,
               [this, diamonds] {
                   DirectPurchaseDialog& shown = PurchaseView();
                   plat::Ref<plat::Promise<>> arrived =
                       Diamonds ? Diamonds->AddFrom(diamonds, shown.ParticleOrigin()) : plat::Ref<plat::Promise<>>();
                   // The common end of a purchase, with or without the flight of diamonds. The
                   // action button is updated only after the folding, since its cancel would stop
                   // the button's move back.
                   auto landed = [this] {
                       if (ResourcesChanged) ResourcesChanged->Dispatch();
                       DirectPurchaseDialog& current = PurchaseView();
                       // A pack need not be enough: with a price of 500, 100 in hand and a pack of
                       // 300, the player has 400 and the text stays.
                       if (current.notEnoughDiamonds) current.notEnoughDiamonds->SetActive(!CanAfford());
                       current.HideBuyButtons()->Then(&PurchaseOwner(), [this] {
                           DirectPurchaseDialog& done = PurchaseView();
                           done.SetActionButtonActive(CanAfford(), true);
                           if (done.buyButton) done.buyButton->SetInteractable(true);
                           buying_ = false;
                       });
                   };
                   if (arrived) {
                       // A failed flight ends like a finished one, because the purchase itself has
                       // already succeeded.
                       arrived->Then(&PurchaseOwner(), landed).Fail(&PurchaseOwner(), [landed](const plat::Error&) {
                           landed();
                       });
                   } else {
                       landed();
                   }
               })
        .Fail(&owner, [this](const plat::Error&) {
            buying_ = false;
            DirectPurchaseDialog& shown = PurchaseView();
            // The dialog may have been folded or reopened meanwhile; the pack's button comes back
            // only while it is on show.
            if (shown.buyButton && shown.BuyButtonsShown()) shown.buyButton->SetInteractable(true);
        });
}

// The button goes off before the video is requested, so a second tap cannot request another. What
// a watched video earns is left to AdViewedAction.
void DirectPurchaseDialogMediatorCore::WatchAd() {
    if (!AdsService) return;
    DirectPurchaseDialog& view = PurchaseView();
    if (view.watchAdButton) view.watchAdButton->SetInteractable(false);
    plat::Object& owner = PurchaseOwner();
    AdsService->Show("direct_purchase")
        ->Then(&owner, [this] { AdViewedAction(); })
        .Fail(&owner, [this](const plat::Error&) {
            if (!MessageOverlay) return;
            DirectPurchaseDialog& shown = PurchaseView();
            std::string text = shown.Lang ? shown.Lang->FortuneTellerFailedMessage() : "FortuneTellerFailedMessage";
            MessageOverlay->Show(plat::Ref<plat::Object>(&PurchaseOwner()), true, text, std::nullopt, {});
        });
}

void ShopConfirmation::Awake() {
    EngineComponent::Awake();
    if (confirmYesButton) confirmYesButton->onClick.AddListener(this, [this] { Answer(true); });
    if (confirmNoButton) confirmNoButton->onClick.AddListener(this, [this] { Answer(false); });
}

void ShopConfirmation::Answer(bool accepted) {
    // False while the panel is still growing, so a tap meant for what lay beneath it is not taken
    // as an answer.
    if (!answering_) return;
    // One answer per showing, however fast the taps come.
    std::function<void()> action = accepted ? std::move(onYes_) : std::move(onNo_);
    // The callback was moved out above because SetHidden clears both. Running it last lets it call
    // Show again; in the reverse order SetHidden would wipe the new showing.
    SetHidden();
    if (action) action();
}

void ShopConfirmation::Show(std::function<void()> onYes) {
    // No and a tap beside the buttons only put the panel away.
    Show(std::move(onYes), nullptr, nullptr);
}

// Either callback may be null, and the answer then only hides the panel. Without a target the
// panel appears where it already stands.
void ShopConfirmation::Show(std::function<void()> onYes, std::function<void()> onNo, plat::RectTransform* target) {
    // The end of an earlier pop-in would otherwise set answering_ while the new one is still
    // growing.
    plat::Tweens().Cancel(&GameObject());
    onYes_ = std::move(onYes);
    onNo_ = std::move(onNo);
    popIn_ = true;
    answering_ = false;
    if (target) {
        // The middle is worked out from the rectangle, as the transform's position is the pivot:
        // with the pivot on the left edge and a width of 200, the centre lies 100 to the right.
        const plat::Rect rect = target->Rect();
        const glm::vec3 centre =
            target->TransformPoint(glm::vec3(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f));
        GameObject().Transform().SetPosition(KeptInBounds(centre));
    }
    // SetHidden leaves the scale at 1, so it must be zero before the object is switched on, or the
    // panel could flash at full size.
    GameObject().Transform().SetLocalScale(glm::vec3(0.0f));
    GameObject().SetActive(true);
    // On real time: a level that holds its clock while a dialog asks must still get its answer.
    plat::tween::Scale(plat::Tweens(), GameObject().Transform(), glm::vec3(1.0f), PopInTime)
        .SetEase(plat::Ease::OutBack)
        .SetRealTime()
        .OnComplete(this, [this] { answering_ = true; });
}

// Shifts the centre just far enough for the whole panel to fit inside `bounds`; without bounds or
// a parent it comes back unchanged.
glm::vec3 ShopConfirmation::KeptInBounds(glm::vec3 centre) const {
    auto* panel = dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
    plat::Transform* parent = panel ? panel->Parent() : nullptr;
    if (!bounds || !parent) return centre;
    // The panel's half size in world units at full scale, and the room its centre has inside the bounds.
    const plat::Rect rect = panel->Rect();
    // Measured through the parent, since the panel's own scale may be anything between 0 and 1 if
    // a pop-in was cut short.
    const glm::vec3 half =
        (parent->TransformPoint(glm::vec3(rect.width, rect.height, 0.0f)) - parent->TransformPoint(glm::vec3(0.0f))) *
        0.5f;
    const auto corners = bounds->WorldCorners();
    // For bounds from 0 to 1000 and a half width of 150 the centre may lie between 150 and 850, so
    // 900 becomes 850. If the panel is larger than the bounds, low exceeds high and that axis is
    // left alone.
    const glm::vec2 low = glm::vec2(glm::min(corners[0], corners[2])) + glm::vec2(glm::abs(half));
    const glm::vec2 high = glm::vec2(glm::max(corners[0], corners[2])) - glm::vec2(glm::abs(half));
    for (int axis = 0; axis < 2; ++axis)
        if (low[axis] <= high[axis]) centre[axis] = glm::clamp(centre[axis], low[axis], high[axis]);
    return centre;
}

void ShopConfirmation::OnPointerDown(plat::PointerEventData&) {
    // The buttons take their own presses; this is a press on the panel beside them.
    if (popIn_ && answering_) Answer(false);
}

// Drops both callbacks without running either, unlike a "no", which runs onNo_.
void ShopConfirmation::Hide() {
    SetHidden();
}

// Restores the resting state for the next showing: full scale, no callbacks and no pop-in left to
// finish. With answering_ true, a panel switched on without Show can still be closed by its
// buttons.
void ShopConfirmation::SetHidden() {
    plat::Tweens().Cancel(&GameObject());
    onYes_ = nullptr;
    onNo_ = nullptr;
    answering_ = true;
    GameObject().Transform().SetLocalScale(glm::vec3(1.0f));
    GameObject().SetActive(false);
}

}  // namespace Harrowdel
