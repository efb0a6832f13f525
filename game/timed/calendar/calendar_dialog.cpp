/*
 * Shows the daily reward calendar, pays the slot the player presses, and marks the menu button
 * while a reward waits. Opening the dialog refreshes the booster panel, builds the slots if the
 * calendar or the booster has changed, and then sets their states from the calendar service. A
 * press runs the booster effect, the service's grant and the flight of the reward, and the slots
 * are set again when grant and flight are both done. The collecting_ flag spans that whole path
 * and keeps a second press out. The service, not the slot's look, decides whether a day is paid.
 */
#include "game/timed/calendar/calendar_dialog.h"

#include <cmath>

#include "framework/core/log.h"
#include "framework/core/promise_util.h"
#include "game/dice/dice_badge.h"
#include "game/localization/lang.h"
#include "game/meta/dice/info/shard_meter.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/routine.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(DailyRewardSlot, kestrel::engine::EngineComponent, passedAlpha, todayColor, backgroundImage, banner,
              dayLabel, rewardImage, amount, button, collectable, collectableNotification, collected, boosterMarker);
PLAT_REGISTER(CalendarDialog, Dialog, grid, gridGroup, slotPrototype, nextReward, activeBoosterRoot,
              inactiveBoosterRoot, boosterDurationLabel, boosterButton, boosterSticker, freeHunt, shardMeter,
              energySprite, goldSprite, diamondSprite, freeGachaSprite, xpSprite, shardSprite, banners);
PLAT_REGISTER(CalendarDialogMediator, plat::Component);
PLAT_REGISTER(CalendarButton, kestrel::engine::EngineComponent, button, hudNotification);
PLAT_REGISTER(CalendarButtonMediator, plat::Component);

namespace {
void SetAlpha(plat::Graphic* graphic, float alpha) {
    if (!graphic) return;
    glm::vec4 colour = graphic->Colour();
    colour.w = alpha;
    graphic->SetColour(colour);
}
}  // namespace

// One day or less, even zero or a negative span, shows as 1. Above that the nearest whole day is
// shown: 1.4 gives 1, 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4.
int BoosterDaysShown(kestrel::util::TimeSpan timeLeft) {
    const double days = static_cast<double>(timeLeft.count()) / static_cast<double>(plat::DateTime::TicksPerDay);
    if (days <= 1.0) return 1;
    return static_cast<int>(std::nearbyint(days));  // the default rounding sends halves to the even number
}

// --- One slot ------------------------------------------------------------------------------------------------------

void DailyRewardSlot::SetDay(int day, std::string label, plat::render::SpriteRef bannerSprite) {
    day_ = day;
    if (dayLabel) dayLabel->SetText(std::move(label));
    // Without a sprite the slot keeps the banner it was cloned with; the reward pictures below
    // follow the same rule.
    if (banner && bannerSprite.sprite) banner->SetSprite(bannerSprite);
}

void DailyRewardSlot::SetReward(const DailyReward& reward, plat::render::SpriteRef picture) {
    reward_ = reward;
    if (rewardImage && picture.sprite) rewardImage->SetSprite(picture);
}

// Changes the image alone and leaves reward_ as it is, so Animate can swap in a die's badge while
// the slot still stands for the same reward.
void DailyRewardSlot::SetPicture(plat::render::SpriteRef picture) {
    if (rewardImage && picture.sprite) rewardImage->SetSprite(picture);
}

// The value is the full amount, which Collect later reads back through RewardAmount for the
// flight. While the booster is on the label shows half of it: 200 is kept, "100" is written.
void DailyRewardSlot::SetAmount(int value, bool boosted) {
    rewardAmount_ = value;
    if (amount) amount->SetText(std::to_string(boosted ? value / 2 : value));
}

// The world position from which the reward's flight starts; a slot without a reward image uses its
// own.
glm::vec3 DailyRewardSlot::RewardOrigin() const {
    return rewardImage ? rewardImage->GameObject().Transform().Position() : GameObject().Transform().Position();
}

// Can be called again on the same slot, since colour, scale and tween are put back to a known
// start first. It also clears the button's listeners, so a click handler has to be added after
// this call, as SetSlotStates does.
void DailyRewardSlot::SetState(bool today, bool passed, bool collectableNow, bool boosterActive) {
    if (boosterMarker) boosterMarker->SetActive(boosterActive && !passed);
    if (button) {
        button->SetInteractable(collectableNow);
        button->onClick.RemoveAllListeners();
    }
    if (collectable) collectable->SetActive(today);
    if (collected) collected->SetActive(passed);
    // Nothing here writes the text back; SetAmount does so when the slots are rebuilt.
    if (passed && amount) amount->SetText("");
    // Taken once, before the first tint. Read on a later call, it could pick up today's colour or
    // a faded alpha as if it were the original.
    if (!originalColor_ && backgroundImage) originalColor_ = backgroundImage->Colour();
    // The old pulse has to end before the scale is reset below, or it would go on writing its own
    // scale over it.
    if (pulse_.generation != 0) plat::Tweens().Cancel(pulse_);
    pulse_ = {};
    if (collectableNotification) {
        collectableNotification->SetActive(collectableNow);
        plat::Transform& mark = collectableNotification->Transform();
        mark.SetLocalScale(glm::vec3(1.0f));
        if (collectableNow)
            pulse_ = plat::tween::Scale(plat::Tweens(), mark, glm::vec3(1.15f), 0.6f)
                         .SetEase(plat::Ease::InOutSine)
                         .SetPingPong()
                         .Id();
    }
    const float alpha = passed ? passedAlpha : 1.0f;
    if (backgroundImage) {
        glm::vec4 colour = today ? todayColor : originalColor_.value_or(glm::vec4(1.0f));
        // The background's own alpha is scaled, while the image, amount and banner have theirs
        // replaced. With passedAlpha 0.5, a background of alpha 0.8 goes to 0.4 and the image to
        // 0.5. Starting from the stored colour keeps repeated calls from fading it further.
        colour.w *= alpha;
        backgroundImage->SetColour(colour);
    }
    SetAlpha(rewardImage.Get(), alpha);
    SetAlpha(amount.Get(), alpha);
    SetAlpha(banner.Get(), passed ? alpha : 1.0f);
}

// --- The dialog ----------------------------------------------------------------------------------------------------

plat::render::SpriteRef CalendarDialog::PictureOf(RewardType type) const {
    switch (type) {
        case RewardType::Energy:
            return energySprite;
        case RewardType::Gold:
            return goldSprite;
        case RewardType::Diamond:
            return diamondSprite;
        case RewardType::Wyrdlot:
            return freeGachaSprite;
        case RewardType::Experience:
            return xpSprite;
        case RewardType::Shard:
            return shardSprite;
        default:
            // An empty reference makes SetReward leave the cloned slot's picture in place.
            return {};
    }
}

void CalendarDialog::SetTimedBoosterActive(kestrel::util::TimeSpan timeLeft) {
    if (activeBoosterRoot) activeBoosterRoot->SetActive(true);
    if (inactiveBoosterRoot) inactiveBoosterRoot->SetActive(false);
    if (boosterDurationLabel && Lang)
        boosterDurationLabel->SetText(Lang->BoosterCalendarTimeLeft(BoosterDaysShown(timeLeft)));
}

void CalendarDialog::SetPermanentBoosterActive() {
    if (activeBoosterRoot) activeBoosterRoot->SetActive(true);
    if (inactiveBoosterRoot) inactiveBoosterRoot->SetActive(false);
    // Clears a count of days that an earlier timed booster may have left in the label.
    if (boosterDurationLabel) boosterDurationLabel->SetText("");
}

void CalendarDialog::SetBoosterAsInactive() {
    if (activeBoosterRoot) activeBoosterRoot->SetActive(false);
    if (inactiveBoosterRoot) inactiveBoosterRoot->SetActive(true);
}

// Scales the sticker from 1 to 1.3 and back, two loops of 0.18 seconds, so about 0.36 seconds in
// all. The collection waits on this promise, so it also resolves when the owner is destroyed, and
// at once when the sticker is missing or not visible.
plat::Ref<plat::Promise<>> CalendarDialog::PlayBoosterEffect() {
    if (!boosterSticker || !boosterSticker->ActiveInHierarchy()) return plat::ResolvedPromise();
    auto done = plat::MakePromise<>();
    plat::Transform& sticker = boosterSticker->Transform();
    plat::Tweens().Cancel(&*boosterSticker);
    sticker.SetLocalScale(glm::vec3(1.0f));
    plat::tween::Scale(plat::Tweens(), sticker, glm::vec3(1.3f), 0.18f)
        .SetEase(plat::Ease::OutQuad)
        .SetLoops(2, plat::LoopType::PingPong)
        .OnComplete(this, [done] { done->Resolve(); })
        .OnOwnerDestroyed(this, [done] { done->Resolve(); });
    return done;
}

// Leaves a flag on the loaded dialog, which the mediator's OnOpen reads, so a request made before
// the dialog is open is kept until then.
void CalendarDialogProxy::RequestBoosterOffer() {
    this->LoadDialog(false)->Then(this, [this] {
        if (auto dialog = this->Instance()) dialog->PendingBoosterOffer = true;
    });
}

// --- Its mediator --------------------------------------------------------------------------------------------------

plat::Ref<plat::Promise<>> CalendarDialogMediator::OnPreOpen(bool reshow) {
    CancelTimer();
    // Has to come before Populate, because SetSlotStates offers no slot while this flag is set.
    collecting_ = false;
    if (Calendar->CanCollect()) {
        if (view->nextReward) view->nextReward->SetText("");
    } else {
        StartNextRewardTimer();
    }
    if (view->shardMeter) view->shardMeter->GameObject().SetActive(false);
    if (view->boosterButton) {
        // The dialog can be opened many times; clearing first leaves a single listener, so one
        // press opens one booster dialog.
        view->boosterButton->onClick.RemoveAllListeners();
        view->boosterButton->onClick.AddListener(this, &CalendarDialogMediator::OpenBoosterDialog);
    }
    Populate();
    return DialogMediator::OnPreOpen(reshow);
}

void CalendarDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    if (!view->PendingBoosterOffer) return;
    // Cleared before the offer opens, so one request leads to one offer and the next opening of
    // the calendar is plain.
    view->PendingBoosterOffer = false;
    OpenBoosterDialog();
}

void CalendarDialogMediator::OpenBoosterDialog() {
    if (!BoosterDialog) return;
    BoosterDialog->DirectOpen(BoosterDialogArgs{.allowPurchase = true})->Finally(this, [this] {
        // The player may have gained a booster meanwhile; Populate then sees the changed state and
        // rebuilds the amounts. The calendar itself may also have closed, hence the check.
        if (view.IsReadable() && view->IsOpen()) Populate();
    });
}

// Amounts are fixed when a slot is built, so a change of the booster since the last call forces a
// rebuild even for the same calendar. A permanent booster is asked about first and so wins over a
// timed one. States come last because they are set on the slots just built.
void CalendarDialogMediator::Populate() {
    const bool active = Booster->IsActive();
    const bool force = boosterShown_ != active;
    boosterShown_ = active;
    if (Booster->IsPermanentActive()) {
        view->SetPermanentBoosterActive();
    } else if (Booster->IsTimedActive()) {
        view->SetTimedBoosterActive(Booster->TimeLeft());
    } else {
        view->SetBoosterAsInactive();
    }
    BuildSlots(force);
    SetSlotStates();
}

void CalendarDialogMediator::BuildSlots(bool force) {
    const int index = Calendar->CurrentCalendarIndex();
    // An unchanged calendar keeps its slots, and SetSlotStates alone updates them.
    if (!force && index == calendarIndex_ && !slots_.empty()) return;
    calendarIndex_ = index;
    for (auto& slot : slots_)
        if (slot) slot->GameObject().DestroyImmediate();
    slots_.clear();
    if (!view->slotPrototype || !view->grid) return;
    view->slotPrototype->GameObject().SetActive(false);
    plat::Ref<ICalendar> calendar = Calendar->CurrentCalendar();
    const bool boosted = Booster->IsActive();
    std::optional<std::string> rewardDice = Calendar->GetRewardDice(nullptr);
    std::vector<DailyReward> rewards = Calendar->GetRewards();
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        DailyReward reward = rewards[i];
        int amount = 0;
        if (reward.Type() == RewardType::Shard && reward.CollectedDiceName().empty() && !reward.DiceName() &&
            !rewardDice) {
            // No die can take shards any more: the slot pays their worth in gold.
            const int gold = reward.Amount() * (calendar ? calendar->GoldPerShard() : 0);
            // The reward itself becomes gold, so the picture, the grant and the flight all take
            // the gold path from here on.
            reward = DailyReward::ReplaceTypeAndAmount(reward, RewardType::Gold, gold);
            amount = boosted ? gold * 2 : gold;
        } else {
            amount = Calendar->GetAmount(reward.Type(), reward.Amount());
        }
        plat::Ref<DailyRewardSlot> slot = view->slotPrototype->GameObject().Clone<DailyRewardSlot>();
        slot->GameObject().Transform().SetParent(&view->grid->GameObject().Transform(), false);
        // Days count from 1 while the index counts from 0.
        const int day = static_cast<int>(i) + 1;
        slot->GameObject().SetName("Day" + std::to_string(day));
        slot->GameObject().SetActive(true);
        plat::render::SpriteRef banner =
            view->banners.empty() ? plat::render::SpriteRef{} : view->banners[i % view->banners.size()];
        slot->SetDay(day, Lang ? Lang->CalendarDay(day) : std::to_string(day), banner);
        slot->SetReward(reward, view->PictureOf(reward.Type()));
        slot->SetAmount(amount, boosted);
        slots_.push_back(slot);
    }
}

void CalendarDialogMediator::SetSlotStates() {
    const bool boosted = Booster->IsActive();
    for (auto& slot : slots_) {
        if (!slot) continue;
        const int day = slot->Day();
        // Nothing is offered while a collection runs. Test mode makes the slots clickable, but
        // Collect still asks the service, so it pays nothing extra.
        const bool collectable = !collecting_ && (Calendar->CanCollect(day) || view->testMode);
        slot->SetState(Calendar->IsToday(day), Calendar->HasPassed(day), collectable, boosted);
        // Added after SetState, which has just removed the earlier listeners; the other way round
        // the click would be lost.
        if (collectable && slot->button) slot->button->onClick.AddListener(this, [this, slot] { OnSlotClicked(slot); });
    }
}

void CalendarDialogMediator::OnSlotClicked(plat::Ref<DailyRewardSlot> slot) {
    if (collecting_ || !slot) return;
    // Set before the booster effect starts, since a press on another slot during the effect would
    // otherwise begin a second collection.
    collecting_ = true;
    if (slot->button) {
        slot->button->SetInteractable(false);
        slot->button->onClick.RemoveAllListeners();
    }
    if (slot->collectableNotification) slot->collectableNotification->SetActive(false);
    plat::Ref<plat::Promise<>> pre = Booster->IsActive() ? view->PlayBoosterEffect() : plat::ResolvedPromise();
    pre->Then(this, [this, slot] { Collect(slot); });
}

void CalendarDialogMediator::Collect(plat::Ref<DailyRewardSlot> slot) {
    // Switched back on at the end of the three ways out: refusal, success and failure.
    if (view->gridGroup) view->gridGroup->SetInteractable(false);
    const DailyReward& reward = slot->Reward();
    const int day = slot->Day();
    // The service decides: a slot it does not hold collectable (already paid, a failed save retried) pays nothing.
    if (!Calendar->CanCollect(day)) {
        kestrel::debug::Log::Warning("[Calendar] Slot " + std::to_string(day) +
                                     " is not collectable; nothing is paid.");
        collecting_ = false;
        if (view->gridGroup) view->gridGroup->SetInteractable(true);
        SetSlotStates();
        return;
    }
    std::optional<std::string> dice;
    // The die is chosen once, before the grant, so that the service and the animation are given
    // the same one.
    if (reward.Type() == RewardType::Shard) dice = Calendar->GetRewardDice(reward.Dice());
    plat::Ref<plat::Promise<>> service;
    plat::Ref<plat::Promise<>> animation;
    const int paid = slot->RewardAmount();
    if (reward.Type() == RewardType::Experience) {
        auto xp = Calendar->CollectXp(day);
        auto done = plat::MakePromise<>();
        // The experience promise carries a value, so its outcome is passed on to a plain promise
        // that can be joined with the animation's. Both endings are forwarded; otherwise the
        // joined promise could wait forever and the grid would stay locked.
        xp->Then(this, [done](const ExperienceLevelUpInfo&) { done->Resolve(); });
        xp->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
        service = done;
        animation = plat::ResolvedPromise();
    } else {
        // The bars are shown before the grant, so that the flight counts the gain up to the new total.
        auto bar = reward.Type() == RewardType::Gold      ? GoldResource.Get()
                   : reward.Type() == RewardType::Diamond ? DiamondResource.Get()
                                                          : plat::Ref<ISingleResource>();
        const int before = bar ? bar->Amount() : 0;
        service = Calendar->Collect(day, reward, dice);
        // Puts the bar back to its old total if the grant has already moved it. From 100 with 50
        // paid, the flight then starts at 100 and not at 150.
        if (bar) bar->SetAmount(before);
        animation = Animate(*slot, paid, dice);
    }
    auto both = kestrel::promise::PromiseUtil::All({service, animation});
    // Runs once both the grant and the flight have succeeded, so the other displays are told of
    // the new totals after the flight has ended.
    both->Then(this, [this] {
        if (!view.IsReadable()) return;
        if (ResourcesChanged) ResourcesChanged->Dispatch();
        if (EnergyChanged && Player && Player->Data()) EnergyChanged->Dispatch(Player->Data()->energy);
        // Cleared before SetSlotStates, which would otherwise show no slot as collectable.
        collecting_ = false;
        SetSlotStates();
        if (view->gridGroup) view->gridGroup->SetInteractable(true);
        StartNextRewardTimer();
    });
    both->Fail(this, [this, slot](const plat::Error&) {
        if (!view.IsReadable()) return;
        collecting_ = false;
        // The slots follow the service: after a failed save the collection stands in memory and is not offered
        // again, so it is paid once.
        SetSlotStates();
        if (view->gridGroup) view->gridGroup->SetInteractable(true);
        // The countdown starts only if nothing is left to collect; a reward still on offer needs
        // no waiting time.
        if (!Calendar->CanCollect()) StartNextRewardTimer();
    });
}

// Only shows the gain; the grant is made by the service. Where the display for a reward is
// missing, the switch falls out to a resolved promise, so the collection still finishes.
plat::Ref<plat::Promise<>> CalendarDialogMediator::Animate(DailyRewardSlot& slot, int paid,
                                                           const std::optional<std::string>& dice) {
    const glm::vec3 origin = slot.RewardOrigin();
    switch (slot.Reward().Type()) {
        case RewardType::Energy:
            if (EnergyBar) return EnergyBar->AddEnergy(paid, origin, nullptr);
            break;
        case RewardType::Shard:
            // Without a die there is no meter to fill, so no flight is shown.
            if (!dice || dice->empty()) break;
            if (AvailableDice)
                if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current()) {
                    const std::string badge =
                        GachaBadgeOf(*AvailableDice, Resources ? Resources.Get().Get() : nullptr, *dice);
                    if (!badge.empty()) slot.SetPicture(sprites->Find(badge));
                }
            if (view->shardMeter) return view->shardMeter->Collect(*dice, paid, 0);
            break;
        case RewardType::Gold:
            if (GoldResource) return GoldResource->AddFrom(paid, origin);
            break;
        case RewardType::Diamond:
            if (DiamondResource) return DiamondResource->AddFrom(paid, origin);
            break;
        case RewardType::Wyrdlot:
            if (view->freeHunt) return view->freeHunt->Collect(paid);
            break;
        default:
            break;
    }
    return plat::ResolvedPromise();
}

// The running counter is cancelled first, so a single one writes the label. If the service gives
// no counter, the label keeps its text.
void CalendarDialogMediator::StartNextRewardTimer() {
    CancelTimer();
    counter_ = Calendar->GetTimeToNextReward();
    if (!counter_) return;
    counter_->OnRemainingTimeChanged(this, [this](const std::string& text) {
        if (view.IsReadable() && view->nextReward && Lang) view->nextReward->SetText(Lang->DailyRewardNext(text));
    });
}

// Harmless to repeat, since the counter is dropped after the cancel; closing and destruction both
// come through here.
void CalendarDialogMediator::CancelTimer() {
    if (counter_) counter_->Cancel();
    counter_ = nullptr;
}

void CalendarDialogMediator::DoClose() {
    CancelTimer();
    DialogMediator::DoClose();
}

void CalendarDialogMediator::OnDestroy() {
    CancelTimer();
    DialogMediator::OnDestroy();
}

// --- The menu entry ------------------------------------------------------------------------------------------------

IUnlockableFeature* CalendarButton::Unlockable() {
    return GameObject().GetComponentInChildren<UnlockableFeature>().Get();
}

void CalendarButtonMediator::OnRegister() {
    ViewMediator::OnRegister();
    // Without both services nothing is subscribed, so the handlers below can use them unchecked.
    if (!Calendar || !Dialog) return;
    if (IUnlockableFeature* unlockable = View()->Unlockable()) {
        unlockable->OnUnlocked().AddListener(this, &CalendarButtonMediator::OnUnlocked);
        // An entry unlocked before this point may send no further signal, so the handler is called
        // directly.
        if (unlockable->Unlocked()) OnUnlocked();
    }
}

// May run more than once, so each subscription has its own flag. The mark waits until the calendar
// is ready, because it depends on what can be collected.
void CalendarButtonMediator::OnUnlocked() {
    CalendarButton& button = *View();
    if (button.button && !clickSubscribed_) {
        button.button->onClick.AddListener(this, &CalendarButtonMediator::OnClick);
        clickSubscribed_ = true;
    }
    Calendar->Ready()->Then(this, [this] {
        RefreshMark();
        if (!collectedSubscribed_) {
            Calendar->Collected().AddListener(this, &CalendarButtonMediator::OnCollected);
            collectedSubscribed_ = true;
        }
    });
}

void CalendarButtonMediator::OnClick() {
    CalendarButton& button = *View();
    if (button.button) button.button->SetInteractable(false);
    Dialog->DirectOpen(false)->Finally(this, [this] {
        // The menu may have gone while the dialog was open.
        if (!View()) return;
        if (View()->button) View()->button->SetInteractable(true);
        RefreshMark();
    });
}

// Drops the mark at once without asking the service; RefreshMark asks it again when the dialog's
// promise settles.
void CalendarButtonMediator::OnCollected() {
    if (View() && View()->hudNotification) View()->hudNotification->Notify(false);
}

void CalendarButtonMediator::RefreshMark() {
    if (View() && View()->hudNotification) View()->hudNotification->Notify(Calendar->CanCollect());
}

void CalendarButtonMediator::OnDestroy() {
    // The subscription is made only after the calendar is ready, so an entry destroyed earlier has
    // none to remove.
    if (Calendar && collectedSubscribed_)
        Calendar->Collected().RemoveListener(this, &CalendarButtonMediator::OnCollected);
    ViewMediator::OnDestroy();
}

}  // namespace Harrowdel
