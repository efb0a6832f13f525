/*
 * Sells energy in two ways, a full refill paid in diamonds and a smaller grant for a video, and
 * closes the dialog once the granted energy has been delivered. The view lays out and tints what
 * it is told, while the mediator works out price, reward and cooldown from the player's data and
 * hands them over through InitContent. Both ways of getting energy change the player's data first,
 * then meet in SaveThenFly, which saves, flies the energy and ends in OnEnergyArrived. The flag
 * refilling_ is the shared guard: from the grant until the next fresh opening it turns away
 * further clicks and the bottom button. Two routines run during a cooldown, one for the label's
 * text and one that lays the dialog out again when the time is up.
 */
#include "game/shop/energy/energy_shop.h"

#include <algorithm>
#include <chrono>

#include "framework/backend/network/retry_policy.h"
#include "framework/core/log.h"
#include "framework/util/counter_format.h"
#include "framework/util/counter_units.h"
#include "game/data/game_settings.h"
#include "game/localization/lang_unit_texts.h"
#include "game/localization/text_localizer.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(EnergyShopDialog, Dialog, normalColor, disabledColor, refillButton, refillPrice, refillGraphics,
              refillConfirmation, refillQuestion, notEnoughDiamonds, adButton, adReward, cooldownLabel, adLabel,
              adGraphics);
PLAT_REGISTER(EnergyShopDialogMediator, plat::Component);

namespace {

// The scene in which the energy bar stays visible after the dialog closes; DoClose hides it in
// other scenes.
constexpr const char* kMetaScene = "Meta";

void SetActive(const plat::Ref<plat::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// A cost below 1, which is also the result when no episode holds the progress, falls back to the
// last episode. An episode asking for 0 with a last episode at 5 gives 5; an empty list leaves 0,
// which the final max lifts to 2.
int LevelEnergyCostAt(IEpisodeList& episodes, int normalProgress) {
    IEpisodeListSlice& slice = episodes.GetSlice(ProgressionMode::Normal);
    EpisodeRef episode = slice.EpisodeByProgress(normalProgress);
    int cost = episode ? episode->EnergyCost() : 0;
    if (cost < 1)
        if (EpisodeRef last = slice.LastEpisode()) cost = last->EnergyCost();
    return std::max(cost, 2);
}

std::string CooldownText(TimeSpan left, int fontSize, const IUnitTexts& units) {
    namespace counter = CounterFormatterUtil;
    const kestrel::util::ScaledCounterFormatter formatter(fontSize, -10);
    // A negative rest is shown as zero, so a cooldown that has just run out never yields negative
    // units.
    const counter::Values values = counter::ExtractValues(std::max(left, TimeSpan::zero()));
    return kestrel::util::CounterFormatterUtil::Format(
        values.majorValue, counter::LocalizeUnit(values.majorUnit, units), values.minorValue,
        counter::LocalizeUnit(values.minorUnit, units), formatter);
}

// --- The view ---

void EnergyShopDialog::Awake() {
    DirectOpenDialog::Awake();
    Tint(refillButton, refillGraphics, true);
}

// Gives the graphics and the button's disabled state one colour. While usable, even the disabled
// state carries the normal colour, so when DisableInteraction switches the buttons off during a
// save they do not turn grey; they do so only after a Tint with usable false.
void EnergyShopDialog::Tint(const plat::Ref<plat::Button>& button,
                            const std::vector<plat::Ref<plat::Graphic>>& graphics, bool usable) {
    const glm::vec4 colour = usable ? normalColor : disabledColor;
    if (button) {
        plat::ColourBlock colours = button->Colours();
        colours.disabled = colour;
        button->SetColours(colours);
    }
    for (const auto& graphic : graphics)
        if (graphic) graphic->SetColour(colour);
}

void EnergyShopDialog::Init(int price, int reward, bool refillPossible, bool adOffered, TimeSpan cooldownLeft) {
    plat::Ref<plat::RectTransform> content = Content();
    // The button's height and the content's full height are measured once and kept. Init runs many
    // times and shrinks the content itself, so measuring again would take the ad row off an
    // already reduced height.
    if (!buttonHeight_ && adButton)
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&adButton->GameObject().Transform()))
            buttonHeight_ = rect->SizeDelta().y;
    if (!normalContentHeight_ && content) normalContentHeight_ = content->SizeDelta().y;

    if (refillButton) refillButton->SetInteractable(refillPossible);
    if (refillPrice) refillPrice->SetText(std::to_string(price));
    Tint(refillButton, refillGraphics, refillPossible);
    SetActive(notEnoughDiamonds, false);

    if (adButton) {
        adButton->GameObject().SetActive(adOffered);
        if (adOffered) {
            // The ad needs room for energy as well as an expired cooldown, so at full energy, or
            // while a grant is under way, the button stands but takes no taps.
            const bool usable = refillPossible && cooldownLeft <= TimeSpan::zero();
            adButton->SetInteractable(usable);
            if (adReward) adReward->SetText("+" + std::to_string(reward));
            Tint(adButton, adGraphics, usable);
            // Init can come again in the middle of a countdown; the old routine is stopped first
            // so that two do not write to the same label.
            if (cooldown_) StopRoutine(cooldown_);
            cooldown_ = {};
            // With less than a second left there is no label, yet the button stays off until the
            // mediator lays the dialog out again.
            const bool counting = cooldownLeft >= std::chrono::seconds(1);
            if (cooldownLabel) cooldownLabel->GameObject().SetActive(counting);
            if (counting) cooldown_ = StartRoutine(Cooldown(cooldownLeft));
        }
    }
    if (content && normalContentHeight_) {
        // Derived from the stored full height, not the current one. With a content of 900 and a
        // button of 120, no ad gives 780, and a later Init with an ad gives 900 again.
        const float height = *normalContentHeight_ - (adOffered ? 0.0f : buttonHeight_.value_or(0.0f));
        content->SetSizeDelta({content->SizeDelta().x, height});
    }
}

// Counts down in its own one-second steps instead of asking the clock again. The unit texts are
// locals of the routine because the reference to them must stay valid across each wait.
plat::Routine EnergyShopDialog::Cooldown(TimeSpan left) {
    std::string shown;
    const int fontSize = cooldownLabel ? static_cast<int>(cooldownLabel->FontSize()) : 36;
    const EnglishUnitTexts english;
    std::optional<LangUnitTexts> localized;
    if (Lang) localized.emplace(*Lang);
    const IUnitTexts& units = localized ? static_cast<const IUnitTexts&>(*localized) : english;
    while (left > TimeSpan::zero()) {
        std::string text = CooldownText(left, fontSize, units);
        // The label is written only when the text differs; above an hour, where hours and minutes
        // are shown, most ticks change nothing.
        if (text != shown && cooldownLabel) cooldownLabel->SetText(text);
        shown = std::move(text);
        co_await plat::WaitSeconds(1.0f);
        left -= std::chrono::seconds(1);
    }
    if (cooldownLabel) cooldownLabel->GameObject().SetActive(false);
    cooldown_ = {};
}

void EnergyShopDialog::DisableInteraction() {
    if (refillButton) refillButton->SetInteractable(false);
    if (adButton) adButton->SetInteractable(false);
}

void EnergyShopDialog::SetAdLabelKey(const std::string& key) {
    if (adLabel) adLabel->SetKey(key);
}

bool EnergyShopDialog::AdButtonShown() const {
    return adButton && adButton->GameObject().ActiveSelf();
}

// Without a button the energy starts from the world origin.
glm::vec3 EnergyShopDialog::RefillOrigin() const {
    return refillButton ? refillButton->GameObject().Transform().Position() : glm::vec3(0.0f);
}

glm::vec3 EnergyShopDialog::AdOrigin() const {
    return adButton ? adButton->GameObject().Transform().Position() : glm::vec3(0.0f);
}

// --- The mediator ---

void EnergyShopDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto bottom = view->BottomButton())
        bottom->onClick.AddListener(this, [this] {
            // Once a grant has begun the dialog closes itself when the energy arrives, so the
            // button must not close it earlier.
            if (!refilling_) Close(std::string(DefaultCloseAction));
        });
    if (view->refillButton) view->refillButton->onClick.AddListener(this, &EnergyShopDialogMediator::RefillClicked);
    if (view->adButton) view->adButton->onClick.AddListener(this, &EnergyShopDialogMediator::AdClicked);
}

int EnergyShopDialogMediator::MaxEnergy() const {
    const auto& data = Player->Data();
    // Without player data the maximum is 0, which makes energy < max false and so leaves the
    // refill and the ad disabled.
    return data ? PlayerLevels->GetLevel(data->playerLevel).MaxEnergy() : 0;
}

bool EnergyShopDialogMediator::AdOffered() const {
    // The channel edition on Android shows no videos; elsewhere the button stands while a video can be had.
    return !(GameSettings::IsChina && GameSettings::IsAndroid) && Ads && Ads->IsReady();
}

TimeSpan EnergyShopDialogMediator::AdCooldownLeft() const {
    const auto& data = Player->Data();
    const std::int64_t now = ServerTime ? ServerTime->CurrentMillis() : 0;
    const std::int64_t last = data ? static_cast<std::int64_t>(data->lastEnergyAdView.value) : 0;
    // The settings are given the time elapsed since the last view, not the moment of that view;
    // both stamps are in milliseconds.
    return EnergySettings->GetAdCooldownLeft(
        std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(now - last)));
}

plat::Ref<plat::Promise<>> EnergyShopDialogMediator::OnPreOpen(bool reshow) {
    if (EnergyContainer) EnergyContainer->SetVisibility(true, false);
    const EnergyShopArgs& args = view->Arguments();
    if (auto close = view->CloseDialogButton()) {
        close->GameObject().SetActive(args.showCloseButton);
        // Refill and OnAdWatched switch the close and bottom buttons off and do not switch them on
        // again, so each opening has to.
        close->SetInteractable(true);
    }
    if (auto bottom = view->BottomButton()) {
        bottom->GameObject().SetActive(args.showBottomButton);
        bottom->SetInteractable(true);
    }
    // A reshow keeps the guard, since a grant may still be under way. It has to be settled before
    // InitContent, which reads it to decide whether the buttons are usable.
    if (!reshow) refilling_ = false;
    if (view->refillConfirmation) view->refillConfirmation->SetHidden();
    view->SetAdLabelKey(BoosterService && BoosterService->IsActive() ? "FillEnergyWithBooster" : "FillEnergyWithAd");
    InitContent();
    return DialogMediator::OnPreOpen(reshow);
}

// Recomputes the whole offer from the current player data. It runs on opening, after a failed
// video, when the cooldown ends and after an ad grant, so it must be repeatable: it drops the old
// timer before it may start a new one.
void EnergyShopDialogMediator::InitContent() {
    if (cooldownTimer_) StopRoutine(cooldownTimer_);
    cooldownTimer_ = {};
    const auto& data = Player->Data();
    const int energy = data ? data->energy : 0;
    const int max = MaxEnergy();
    const TimeSpan cooldown = AdCooldownLeft();
    adWatched_ = false;
    const bool offered = AdOffered();
    // Remembers for DoClose whether a video could really have been watched at this layout, which
    // takes a ready video, missing energy and no cooldown.
    adWasWatchable_ = Ads && Ads->IsReady() && energy < max && cooldown <= TimeSpan::zero();
    // Twice the level cost: a level costing 5 gives a reward of 10, and the floor of 2 gives at
    // least 4.
    adReward_ =
        2 * LevelEnergyCostAt(*Episodes, data ? data->progression.GetTotalProgress(ProgressionMode::Normal) : 0);
    if (offered && cooldown > TimeSpan::zero()) cooldownTimer_ = StartRoutine(RefillWhenCooledDown(cooldown));
    view->Init(EnergySettings->RefillPrice(), adReward_, energy < max && !refilling_, offered, cooldown);
}

plat::Routine EnergyShopDialogMediator::RefillWhenCooledDown(TimeSpan left) {
    co_await plat::WaitSeconds(static_cast<float>(std::chrono::duration<double>(left).count()));
    // The handle is cleared before InitContent, which would otherwise stop the very routine it is
    // being called from.
    cooldownTimer_ = {};
    InitContent();
}

void EnergyShopDialogMediator::RefillClicked() {
    if (refilling_ || IsClosing()) return;
    // The price is read once per click and passed on, so the amount in the question is the amount
    // that Refill charges.
    const int price = EnergySettings->RefillPrice();
    if (Inventory->GetDiamonds() < price) {
        // The diamond shop opens over this dialog, which waits below it. A scene without one keeps the player here.
        if (HardCurrencyShop) {
            HardCurrencyShop->DirectOpen(ShopTab::Diamond);
        } else if (view->notEnoughDiamonds) {
            view->notEnoughDiamonds->SetActive(true);
        }
        return;
    }
    if (view->refillQuestion && view->Lang) view->refillQuestion->SetText(view->Lang->SpendDiamondsToFillEnergy(price));
    if (view->refillConfirmation) {
        view->refillConfirmation->Show([this, price] { Refill(price); });
    } else {
        Refill(price);
    }
}

void EnergyShopDialogMediator::Refill(int price) {
    const auto& data = Player->Data();
    // Checked again because the confirmation may be answered well after the click, when a grant or
    // a close could have begun.
    if (refilling_ || IsClosing() || !data) return;
    // Taken before AddEnergy changes the data: a maximum of 30 with 12 left gives 18. If the
    // energy has filled up meanwhile, the refill ends here and nothing is paid.
    const int amount = MaxEnergy() - data->energy;
    if (amount <= 0) return;
    if (!Inventory->Consume(GameResources(0, price), ResourceSink::FILLENERGY, nullptr)) return;
    // Set only after the payment went through, so a refused payment leaves the dialog usable.
    refilling_ = true;
    if (auto close = view->CloseDialogButton()) close->SetInteractable(false);
    if (auto bottom = view->BottomButton()) bottom->SetInteractable(false);
    if (DiamondContainer) DiamondContainer->Change(-price);
    Inventory->AddEnergy(amount, ResourceSource::FILLENERGY);
    SaveThenFly(amount, view->RefillOrigin());
}

void EnergyShopDialogMediator::AdClicked() {
    if (refilling_ || IsClosing()) return;
    // With a booster the video is skipped and its energy given at once.
    if (BoosterService && BoosterService->IsActive()) {
        OnAdWatched();
        return;
    }
    if (!Ads || !Ads->IsReady()) return;
    // Keeps a second tap from asking for another video while this one is pending; on failure
    // InitContent sets the button's state anew.
    if (view->adButton) view->adButton->SetInteractable(false);
    Ads->Show("energy_shop")->Then(this, [this] { OnAdWatched(); }).Fail(this, [this](const plat::Error&) {
        if (MessageOverlay) {
            std::string text = view->Lang ? view->Lang->FortuneTellerFailedMessage() : "FortuneTellerFailedMessage";
            MessageOverlay->Show(plat::Ref<plat::Object>(this), true, text, std::nullopt, {});
        }
        InitContent();
    });
}

void EnergyShopDialogMediator::OnAdWatched() {
    const auto& data = Player->Data();
    if (refilling_ || IsClosing() || !data) return;
    const bool booster = BoosterService && BoosterService->IsActive();
    if (!booster && Analytics) Analytics->Get<AdOfferEvent>()->Send(AdPlacement::EnergyShop, true);
    refilling_ = true;
    // Starts the new cooldown. It must be stored before the InitContent below, which reads it to
    // show the countdown, and before the save, so that the stamp is saved along with the energy.
    data->lastEnergyAdView = plat::WideInt(ServerTime ? ServerTime->CurrentMillis() : 0);
    // Copied because InitContent recalculates adReward_, while the flight must show what was
    // granted.
    const int amount = adReward_;
    Inventory->AddEnergy(amount, ResourceSource::FILLENERGY);
    if (auto close = view->CloseDialogButton()) close->SetInteractable(false);
    if (auto bottom = view->BottomButton()) bottom->SetInteractable(false);
    SaveThenFly(amount, view->AdOrigin());
    // Lays out with refilling_ already set, so both purchase buttons stay off. It also clears
    // adWatched_, which is why that flag is set after this call.
    InitContent();
    // The video of this showing is had: closing reports no declined offer.
    adWatched_ = true;
}

void EnergyShopDialogMediator::SaveThenFly(int amount, glm::vec3 origin) {
    view->DisableInteraction();
    view->SetInteractable(false);
    // The energy flies once the save has settled either way: the record holds the grant, and the dialog must not be
    // left without input when the save fails.
    auto settled = [this, amount, origin] {
        view->SetInteractable(true);
        // Without an energy bar there is nothing to fly to, and the closing step follows at once.
        if (EnergyContainer) {
            EnergyContainer->AddEnergy(amount, origin, [this] { OnEnergyArrived(); });
        } else {
            OnEnergyArrived();
        }
    };
    // Both outcomes run the same continuation, each handler with its own copy of it, so amount and
    // origin outlive this call.
    Player->SaveNow(kestrel::network::RetryPolicy::AlwaysIfExists())
        ->Then(this, settled)
        .Fail(this, [settled](const plat::Error& error) {
            // The refill is in the record and goes with the next save.
            plat::Log(plat::LogLevel::Warning, "Saving the energy grant failed; it goes with the next save: {}",
                      error.What());
            settled();
        });
}

void EnergyShopDialogMediator::OnEnergyArrived() {
    // Listeners hear the new total only when the energy has arrived, though the data has held it
    // since the grant.
    if (const auto& data = Player->Data()) EnergyChanged->Dispatch(data->energy);
    if (view->IsOpen() && !IsClosing()) Close(std::string(DefaultCloseAction));
}

void EnergyShopDialogMediator::DoClose() {
    // A timer left running would lay out the dialog again after it has closed.
    if (cooldownTimer_) StopRoutine(cooldownTimer_);
    cooldownTimer_ = {};
    // Undoes the showing done in OnPreOpen, except in the scene that keeps the bar. Without a
    // level loader the scene is unknown and the bar is left as it is.
    if (EnergyContainer && LevelLoader && LevelLoader->LastLoadedScene() != kMetaScene)
        EnergyContainer->SetVisibility(false, false);
    // A video that could have been watched and was not is reported as a declined offer; a booster skips videos.
    if (!adWatched_ && adWasWatchable_ && !(BoosterService && BoosterService->IsActive()) && Analytics)
        Analytics->Get<AdOfferEvent>()->Send(AdPlacement::EnergyShop, false);
    DialogMediator::DoClose();
}

}  // namespace Harrowdel
