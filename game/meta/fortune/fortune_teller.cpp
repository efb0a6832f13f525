/*
 * Runs the fortune teller: a menu button with a cooldown, and a dialog that grants a random
 * reward, usually for watching a video. The button's mediator counts down to NextFortuneTime and
 * rebuilds its state through InitButton after an unlock, a finished countdown or a closed dialog.
 * The dialog's mediator moves through its states from Ready to Success and Claimed, or to Skipped
 * when the video fails, with the bottom button driving each step through OnReveal. The reward is
 * booked and saved as soon as it is revealed; claiming afterwards only animates the counters. Both
 * sides compare server time with the last watch stored in the player's data.
 */
#include "game/meta/fortune/fortune_teller.h"

#include <algorithm>
#include <cmath>

#include "framework/core/log.h"
#include "framework/util/counter_format.h"
#include "game/data/game_settings.h"
#include "game/level/views/hud/resource_counters.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/routine.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(FortuneTellerButton, kestrel::engine::EngineComponent, button, image, timerContainer, timer,
              hudNotification);
PLAT_REGISTER(FortuneTellerButtonMediator, plat::Component);
PLAT_REGISTER(FortuneTellerDialog, Dialog, messageLabel, fortuneTeller, idle, rewardSpawnPoint, rewardImage,
              rewardLabel, diamondSprite, goldSprite, energySprite);
PLAT_REGISTER(FortuneTellerDialogMediator, plat::Component);

namespace {
// Used both to ask whether a video is ready and to show it, so the two calls concern the same
// placement.
constexpr const char* kPlacement = "fortune_teller";

// Replaces only the alpha and leaves the colour channels as they are.
void SetAlpha(plat::Graphic& graphic, float alpha) {
    glm::vec4 colour = graphic.Colour();
    colour.w = alpha;
    graphic.SetColour(colour);
}
}  // namespace

// The button's countdown and the dialog's check on opening both use this, so they agree on the
// moment. A last watch at 10:00 with an interval of four hours gives 14:00.
plat::DateTime NextFortuneTime(const Player& player, const IRewardSettings& settings) {
    return kestrel::util::Add(player.lastFortuneTellerAdWatch, settings.FortuneTellerInterval());
}

// --- The main-menu entry -------------------------------------------------------------------------------------------

void FortuneTellerButton::Awake() {
    EngineComponent::Awake();
    // Kept as the base colour for Flash, which would otherwise pick up a half-brightened colour if
    // started again mid-flash.
    if (image) originalImageColor_ = image->Colour();
}

IUnlockableFeature* FortuneTellerButton::Unlockable() {
    return GameObject().GetComponentInChildren<UnlockableFeature>().Get();
}

// A button without an unlockable feature among its children counts as locked.
bool FortuneTellerButton::Unlocked() {
    IUnlockableFeature* unlockable = Unlockable();
    return unlockable && unlockable->Unlocked();
}

int FortuneTellerButton::TimerFontSize() const {
    return timer ? static_cast<int>(timer->FontSize()) : 0;
}

// Called with each new countdown text. The timer container is shown only here, so it does not
// appear before there is a text to put in it.
void FortuneTellerButton::SetCooldown(const std::string& secondsLeft) {
    if (button) button->SetInteractable(false);
    if (timer) timer->SetText(secondsLeft);
    if (timerContainer) timerContainer->SetActive(true);
}

// Blocks the button as soon as a countdown starts, without waiting for its first text.
void FortuneTellerButton::ActivateCooldown() {
    if (button) button->SetInteractable(false);
}

void FortuneTellerButton::RemoveCooldown() {
    if (button) button->SetInteractable(true);
    if (timerContainer) timerContainer->SetActive(false);
}

void FortuneTellerButton::ShowNotification(bool show) {
    if (hudNotification) hudNotification->Notify(show);
}

void FortuneTellerButton::Flash() {
    if (!image) return;
    // Stops a flash still in progress, so that two tweens do not paint the same image.
    plat::Tweens().Cancel(&image->GameObject());
    plat::Image* picture = image.Get();
    const glm::vec4 from = originalImageColor_;
    // Blends from the original colour to opaque white: a channel at 0.4 becomes 0.7 when v is 0.5.
    // The clamp keeps v within the two end colours.
    auto paint = [picture, from](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        picture->SetColour(from + (glm::vec4(1.0f) - from) * v);
    };
    // Brightens for 0.35 seconds, holds for 0.15 and returns within 0.3, so a whole flash takes
    // 0.8 seconds.
    plat::tween::Value(plat::Tweens(), &image->GameObject(), 0.0f, 1.0f, 0.35f, paint)
        .SetEase(plat::Ease::OutQuint)
        .OnComplete(this, [this, paint] {
            if (!image) return;
            plat::tween::Value(plat::Tweens(), &image->GameObject(), 1.0f, 0.0f, 0.3f, paint)
                .SetDelay(0.15f)
                .SetEase(plat::Ease::InQuint);
        });
}

void FortuneTellerButtonMediator::OnRegister() {
    ViewMediator::OnRegister();
    // Without any one of these services the entry stays unwired; the ads and analytics services
    // are not required and are checked where they are used.
    if (!RewardSettings || !Player || !DialogStack || !CountdownService || !FortuneTellerDialog || !ServerTime) return;
    // The feature-unlock step of the start-up unlocks the entry once the player has reached its level.
    if (IUnlockableFeature* unlockable = View()->Unlockable()) {
        // Listens for a later unlock and also applies the present state, so the button is set up
        // whether the unlock comes before or after registration.
        unlockable->OnUnlocked().AddListener(this, &FortuneTellerButtonMediator::OnUnlocked);
        InitButton(unlockable->Unlocked());
    }
}

void FortuneTellerButtonMediator::OnDestroy() {
    // Set first, so that an InitButton arriving late returns before it touches the view or
    // subscribes again.
    destroyed_ = true;
    if (AdsService && adsSubscribed_)
        AdsService->AdAvailabilityChanged().RemoveListener(this, &FortuneTellerButtonMediator::OnAdAvailabilityChanged);
    if (counter_) counter_->Cancel();
    counter_ = nullptr;
    ViewMediator::OnDestroy();
}

void FortuneTellerButtonMediator::OnUnlocked() {
    InitButton(true);
}

// Can be called repeatedly: after an unlock, at the end of a countdown and after the dialog. A
// locked or inactive button gets no further than hiding its timer.
void FortuneTellerButtonMediator::InitButton(bool unlocked) {
    if (destroyed_ || !View()) return;
    FortuneTellerButton& button = *View();
    if (button.timerContainer) button.timerContainer->SetActive(false);
    if (!button.GameObject().ActiveInHierarchy() || !unlocked) return;
    if (AdsService) {
        auto& availability = AdsService->AdAvailabilityChanged();
        // Removing before adding keeps a single subscription however often this runs.
        availability.RemoveListener(this, &FortuneTellerButtonMediator::OnAdAvailabilityChanged);
        availability.AddListener(this, &FortuneTellerButtonMediator::OnAdAvailabilityChanged);
        adsSubscribed_ = true;
    }
    if (!clickSubscribed_ && button.button) {
        button.button->onClick.AddListener(this, &FortuneTellerButtonMediator::OnClick);
        clickSubscribed_ = true;
    }
    // The countdown comes first because RefreshNotification reads counter_ to decide whether the
    // player still has to wait.
    StartCountdown();
    RefreshNotification();
}

void FortuneTellerButtonMediator::RefreshNotification() {
    if (!View()) return;
    const bool counting = counter_ && counter_->RemainingMS() > 0;
    // The badge means that a fortune can be had now: a video is ready and no cooldown is running.
    View()->ShowNotification(AdsService && AdsService->IsReady() && !counting);
}

void FortuneTellerButtonMediator::OnAdAvailabilityChanged(const kestrel::ads::AdAvailabilityChangedArgs&) {
    RefreshNotification();
}

void FortuneTellerButtonMediator::StartCountdown() {
    // A running countdown is replaced, not joined, so its callbacks no longer compete with those
    // of the new one.
    if (counter_) counter_->Cancel();
    counter_ = nullptr;
    const auto& data = Player->Data();
    if (!data) return;
    const kestrel::util::TimeSpan span =
        kestrel::util::Between(ServerTime->CurrentTime(), NextFortuneTime(*data, *RewardSettings));
    counter_ = CountdownService->Countdown(span);
    // Less than a millisecond left counts as ready. The counter is dropped before any callback is
    // attached, and the null counter_ tells RefreshNotification that nothing is counting.
    if (counter_->RemainingMS() < 1) {
        counter_->Cancel();
        counter_ = nullptr;
        View()->RemoveCooldown();
        return;
    }
    counter_->SetFormatter(std::make_shared<kestrel::util::ScaledCounterFormatter>(View()->TimerFontSize(), -10));
    View()->ActivateCooldown();
    counter_->OnRemainingTimeChanged(this, &FortuneTellerButtonMediator::OnCountdownText);
    counter_->OnComplete(this, &FortuneTellerButtonMediator::OnCountdownEnd);
}

void FortuneTellerButtonMediator::OnCountdownText(const std::string& text) {
    if (View()) View()->SetCooldown(text);
}

void FortuneTellerButtonMediator::OnCountdownEnd() {
    // Dropped first, because InitButton leads to StartCountdown, which would otherwise cancel the
    // counter that has just ended.
    counter_ = nullptr;
    if (!View()) return;
    View()->RemoveCooldown();
    // Calculates the remaining time afresh from server time, so if some is still left a new
    // countdown starts and blocks the button again.
    InitButton(true);
}

void FortuneTellerButtonMediator::OnClick() {
    if (DialogStack->IsAnyDialogOpen()) return;
    if (Analytics) Analytics->MetaButtonPressed(MetaButtonType::FortuneTeller);
    FortuneTellerButton& button = *View();
    // Blocked while the dialog opens and stays open, so a second press cannot open it again.
    if (button.button) button.button->SetInteractable(false);
    button.ShowNotification(false);
    // Runs whether the dialog ended well or failed, so the button does not stay blocked.
    FortuneTellerDialog->DirectOpen()->Finally(this, [this] {
        if (!View()) return;
        // Comes before InitButton, which blocks the button again if the player took a reward and a
        // new cooldown has begun. In the opposite order the button would be usable during the
        // cooldown.
        if (View()->button) View()->button->SetInteractable(true);
        InitButton(true);
    });
}

// --- The dialog ----------------------------------------------------------------------------------------------------

void FortuneTellerDialog::Awake() {
    DirectOpenDialog::Awake();
    ftRenderers_.clear();
    if (fortuneTeller) {
        // The true argument includes inactive children, so parts hidden at this moment are faded
        // and restored too.
        ftRenderers_ = fortuneTeller->GetComponentsInChildren<plat::Image>(true);
    }
    RecordAlphas();
    if (rewardImage) {
        if (auto rect = rewardImage->GameObject().GetComponent<plat::RectTransform>()) {
            // The resting place must be noted before the first reward, because ActivateReward
            // moves the image to the spawn point and lets it travel back here.
            rewardHome_ = rect->AnchoredPosition();
            rewardHomeKnown_ = true;
        }
    }
}

// Keeps one entry per renderer in the same order, with 1 standing in for a missing renderer, so
// that ActivateReward can pair the two lists by index.
void FortuneTellerDialog::RecordAlphas() {
    originalAlphas_.clear();
    for (const auto& renderer : ftRenderers_) originalAlphas_.push_back(renderer ? renderer->Colour().w : 1.0f);
}

glm::vec3 FortuneTellerDialog::RewardParticleStartPoint() const {
    return rewardImage ? rewardImage->GameObject().Transform().Position() : glm::vec3(0.0f);
}

void FortuneTellerDialog::ShowMessage(const std::string& message, bool instant) {
    // Tweens of the previous message would go on changing the label's scale and alpha, and would
    // undo the instant setting below.
    for (plat::TweenId id : messageTweens_) plat::Tweens().Cancel(id);
    messageTweens_.clear();
    if (!messageLabel) return;
    messageLabel->SetText(message);
    plat::GameObject& label = messageLabel->GameObject();
    if (instant) {
        label.Transform().SetLocalScale(glm::vec3(1.0f));
        SetAlpha(*messageLabel, 1.0f);
        return;
    }
    // An animated message starts at 0.6 of its size and fully transparent, and reaches full size
    // and opacity together after a quarter of a second.
    label.Transform().SetLocalScale(glm::vec3(0.6f));
    messageTweens_.push_back(plat::tween::Scale(plat::Tweens(), label.Transform(), glm::vec3(1.0f), 0.25f).Id());
    SetAlpha(*messageLabel, 0.0f);
    messageTweens_.push_back(plat::tween::Alpha(plat::Tweens(), label, 1.0f, 0.25f).Id());
}

// The teller waits with a slowly breathing glow; the glow holds still while a reward is shown.
void FortuneTellerDialog::PlayIdle(bool play) {
    if (!idle) return;
    plat::Tweens().Cancel(idle.Get());
    // Cancelling can leave the glow at any size, so it is reset; a new loop then swings between 1
    // and 1.12 again.
    idle->Transform().SetLocalScale(glm::vec3(1.0f));
    if (!play) return;
    plat::tween::Scale(plat::Tweens(), idle->Transform(), glm::vec3(1.12f), 1.1f)
        .SetEase(plat::Ease::InOutSine)
        .SetLoops(-1, plat::LoopType::PingPong);
}

// Without resources this returns the dialog to its waiting look; with them it presents one reward
// and fades the teller out. OnPreOpen uses the first form, GiveReward the second.
void FortuneTellerDialog::ActivateReward(const std::optional<GameResources>& resources, int energy) {
    if (!resources) {
        if (rewardImage) {
            rewardImage->GameObject().SetActive(false);
            rewardImage->SetColour(glm::vec4(1.0f));
        }
        // The label's colour is its text colour here, so only its alpha is restored.
        if (rewardLabel) {
            rewardLabel->GameObject().SetActive(false);
            SetAlpha(*rewardLabel, 1.0f);
        }
        for (std::size_t i = 0; i < ftRenderers_.size(); ++i) {
            if (!ftRenderers_[i]) continue;
            // A fade still running would overwrite the alpha restored below.
            plat::Tweens().Cancel(&ftRenderers_[i]->GameObject());
            ftRenderers_[i]->SetColour(
                glm::vec4(glm::vec3(1.0f), i < originalAlphas_.size() ? originalAlphas_[i] : 1.0f));
        }
        PlayIdle(true);
        return;
    }
    // Only one kind is shown, with diamonds before gold before energy. A reward of 0 diamonds, 50
    // gold and 3 energy shows the gold sprite and "+50", although GiveReward books the energy as
    // well.
    int count = energy;
    const plat::render::SpriteRef* sprite = &energySprite;
    if (resources->Diamonds() >= 1) {
        sprite = &diamondSprite;
        count = resources->Diamonds();
    } else if (resources->Gold() >= 1) {
        sprite = &goldSprite;
        count = resources->Gold();
    }
    if (rewardImage) {
        rewardImage->GameObject().SetActive(true);
        rewardImage->SetSprite(*sprite);
        plat::GameObject& icon = rewardImage->GameObject();
        auto rect = icon.GetComponent<plat::RectTransform>();
        if (rect && rewardSpawnPoint && rewardHomeKnown_) {
            if (auto spawn = rewardSpawnPoint->GetComponent<plat::RectTransform>())
                rect->SetAnchoredPosition(spawn->AnchoredPosition());
            plat::tween::MoveRect(plat::Tweens(), *rect, rewardHome_, 0.45f);
        }
        icon.Transform().SetLocalScale(glm::vec3(0.2f));
        plat::tween::Scale(plat::Tweens(), icon.Transform(), glm::vec3(1.0f), 0.45f);
    }
    if (rewardLabel) {
        rewardLabel->GameObject().SetActive(true);
        rewardLabel->SetText("+" + std::to_string(count));
        SetAlpha(*rewardLabel, 0.0f);
        // The delay lets the icon finish its 0.45 seconds of movement before the amount appears.
        plat::tween::Alpha(plat::Tweens(), rewardLabel->GameObject(), 1.0f, 0.3f).SetDelay(0.55f);
    }
    PlayIdle(false);
    // The alphas are noted just before the fade to 0, since they could not be read back from the
    // renderers afterwards.
    RecordAlphas();
    for (const auto& renderer : ftRenderers_)
        if (renderer) plat::tween::Alpha(plat::Tweens(), renderer->GameObject(), 0.0f, 0.3f);
}

bool FortuneTellerDialogMediator::CanSkipAds() const {
    // Where no videos may be shown the reward comes without one; elsewhere a running booster spares the player the
    // video.
    if (!GameSettings::AdsAllowed()) return true;
    return BoosterService && BoosterService->IsReady() && BoosterService->IsActive();
}

plat::Ref<plat::Promise<>> FortuneTellerDialogMediator::OnPreOpen(bool reshow) {
    FortuneTellerDialog& dialog = *view;
    if (auto close = dialog.CloseDialogButton()) {
        // The dialog can be opened many times with the same buttons; without clearing, each
        // opening would add another handler and one press would act several times.
        close->onClick.RemoveAllListeners();
        close->onClick.AddListener(this, &FortuneTellerDialogMediator::OnCloseButtonClicked);
        // GiveReward hides this button, so it has to be brought back for the next opening.
        close->GameObject().SetActive(true);
    }
    if (auto bottom = dialog.BottomButton()) {
        bottom->onClick.RemoveAllListeners();
        bottom->onClick.AddListener(this, &FortuneTellerDialogMediator::OnReveal);
    }
    adWatched_ = false;
    state_ = State::Ready;
    reward_.reset();
    closeCoroutine_ = {};
    // Settles only the texts. OnReveal asks again when the button is pressed, so a booster that
    // starts or runs out in between decides whether a video is played.
    const bool skip = CanSkipAds();
    if (dialog.Lang)
        dialog.ShowMessage(
            skip ? dialog.Lang->FortuneTellerIntroMessageBooster() : dialog.Lang->FortuneTellerIntroMessage(), true);
    dialog.ActivateReward(std::nullopt, 0);
    if (dialog.Lang)
        dialog.SetBottomButtonText(skip ? dialog.Lang->FortuneTellerIntroButtonBooster()
                                        : dialog.Lang->FortuneTellerIntroButton());
    // Stays blocked until OnOpen has checked the time.
    if (auto bottom = dialog.BottomButton()) bottom->SetInteractable(false);
    return DialogMediator::OnPreOpen(reshow);
}

void FortuneTellerDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    const auto& data = Player->Data();
    // The exact moment already counts as due. Missing player data is treated like being too early,
    // and the dialog closes.
    if (data && NextFortuneTime(*data, *RewardSettings) <= ServerTime->CurrentTime()) {
        if (auto bottom = view->BottomButton()) bottom->SetInteractable(true);
        return;
    }
    // Too early: the bars may be stale (another device, a clock change), so they are refreshed and the dialog goes.
    EnergyChanged->Dispatch(data ? data->energy : 0);
    ResourcesChanged->Dispatch();
    Close(std::string(DefaultCloseAction));
}

// What the bottom button does depends on the state: it starts the reveal, closes after a failed
// video, or claims the reward. Once claimed, further presses have no effect.
void FortuneTellerDialogMediator::OnReveal() {
    switch (state_) {
        case State::Ready:
            if (CanSkipAds()) {
                OnAdWatched(false);
            } else if (AdsService && AdsService->IsReady(kPlacement)) {
                AdsService->Show(kPlacement)
                    ->Then(this, [this] { OnAdWatched(true); })
                    .Fail(this, [this](const plat::Error&) { OnAdFailed(); });
            } else if (PromptDialog && view->Lang) {
                // With no video ready the player is told so and the state remains Ready, so the
                // button can be tried again.
                PromptDialogArgs args;
                args.title = view->Lang->FortuneTellerTitle();
                args.body = view->Lang->FortuneTellerNoAdMessage();
                args.primary = view->Lang->Ok();
                PromptDialog->DirectOpen(args);
            }
            break;
        case State::Skipped:
            Close(std::string(DefaultCloseAction));
            break;
        case State::Success:
            VisualizeRewardClaiming(true);
            break;
        case State::Failed:
        case State::Claimed:
            break;
    }
}

// Also called with false when no video was needed. adWatched_ is set even then, which keeps
// DoClose from reporting a declined offer, while the watched event goes out only for a real video.
void FortuneTellerDialogMediator::OnAdWatched(bool didReallyWatchAd) {
    adWatched_ = true;
    if (didReallyWatchAd && Analytics) Analytics->Get<AdOfferEvent>()->Send(AdPlacement::FortuneTeller, true);
    FortuneTellerDialog& dialog = *view;
    if (dialog.Lang) {
        dialog.ShowMessage(dialog.Lang->FortuneTellerSuccessMessage(), false);
        dialog.SetBottomButtonText(dialog.Lang->FortuneTellerSuccessButton());
    }
    GiveReward();
    state_ = State::Success;
}

// Books the reward, restarts the cooldown and saves, and only then shows anything. reward_ is kept
// for VisualizeRewardClaiming, which picks the counter to animate from it.
void FortuneTellerDialogMediator::GiveReward() {
    const auto& data = Player->Data();
    if (!data) return;
    // Stays null when the player's progression belongs to no episode; the randomizer is then
    // called without modifiers.
    const RewardModifiers* modifiers = nullptr;
    if (auto episode = Episodes->EpisodeOf(data->progression)) modifiers = &episode->RewardModifiers();
    Reward reward = RewardRandomizer->GetReward(modifiers);
    // Set before SaveNow, so the start of the new cooldown is saved together with the reward.
    data->lastFortuneTellerAdWatch = ServerTime->CurrentTime();
    Inventory->Add(reward.resources, ResourceSource::FORTUNETELLER);
    if (reward.energy > 0) Inventory->AddEnergy(reward.energy, ResourceSource::FORTUNETELLER);
    if (QuestService) QuestService->Progress("ft");
    // Saved before any animation: leaving during the fly-in keeps the reward.
    Player->SaveNow(kestrel::network::RetryPolicy::Always());
    view->ActivateReward(reward.resources, reward.energy);
    // From here the player goes on through the bottom button, which claims the reward before
    // closing.
    if (auto close = view->CloseDialogButton()) close->GameObject().SetActive(false);
    reward_ = reward;
}

// The player gets no reward and the cooldown does not start, since lastFortuneTellerAdWatch is
// untouched. The next press of the bottom button closes the dialog.
void FortuneTellerDialogMediator::OnAdFailed() {
    FortuneTellerDialog& dialog = *view;
    if (dialog.Lang) {
        dialog.ShowMessage(dialog.Lang->FortuneTellerSkippedMessage(), false);
        dialog.SetBottomButtonText(dialog.Lang->FortuneTellerSkippedButton());
    }
    state_ = State::Skipped;
}

// Animates a reward that is already booked. invokeClose is false when CloseRoutine calls this,
// because that routine does the closing itself.
void FortuneTellerDialogMediator::VisualizeRewardClaiming(bool invokeClose) {
    // Prevents a second claim while the counters are still being filled.
    if (auto bottom = view->BottomButton()) bottom->SetInteractable(false);
    const float m = RewardSettings->FortuneTellerMultiplier();
    plat::Ref<plat::Promise<>> flight;
    auto fly = [&](const plat::InjectOptional<ISingleResource>& bar, int amount) {
        auto counter = bar ? plat::Cast<SingleResource>(bar.Get()) : plat::Ref<SingleResource>();
        // Rounds up after multiplying: an amount of 5 with a multiplier of 1.5 gives 7.5 and is
        // shown as 8.
        const int shown = static_cast<int>(std::ceil(m * static_cast<float>(amount)));
        if (counter) flight = counter->Add(shown, view->RewardParticleStartPoint());
    };
    if (reward_ && reward_->resources.Diamonds() >= 1) {
        fly(DiamondResource, reward_->resources.Diamonds());
    } else if (reward_ && reward_->resources.Gold() >= 1) {
        fly(GoldResource, reward_->resources.Gold());
    }
    // Changed before any CloseRoutine starts from here, so that routine does not find Success and
    // play the claim a second time.
    state_ = State::Claimed;
    const auto& data = Player->Data();
    EnergyChanged->Dispatch(data ? data->energy : 0);
    if (!invokeClose) return;
    // An energy reward or a missing counter has no flight to wait for, so closing begins at once.
    if (!flight) {
        closeCoroutine_ = StartRoutine(CloseRoutine());
        return;
    }
    // Closes after the flight whether it succeeded or failed, but only if the dialog is still
    // active by then.
    flight->Finally(this, [this] {
        if (GameObject().ActiveInHierarchy()) closeCoroutine_ = StartRoutine(CloseRoutine());
    });
}

void FortuneTellerDialogMediator::OnCloseButtonClicked() {
    // A close already under way is left to finish, so repeated clicks do not start a second one.
    if (closeCoroutine_ && closeCoroutine_->IsRunning()) return;
    closeCoroutine_ = StartRoutine(CloseRoutine());
}

plat::Routine FortuneTellerDialogMediator::CloseRoutine() {
    // Closing with a reward still unclaimed plays the claim first and gives it a second to be
    // seen.
    if (state_ == State::Success) {
        VisualizeRewardClaiming(false);
        co_await plat::WaitSeconds(1.0f);
    }
    ResourcesChanged->Dispatch();
    closeCoroutine_ = {};
    Close(std::string(DefaultCloseAction));
}

// Back acts as a press of the bottom button and is ignored whenever that button could not be
// pressed, for example before OnOpen has released it or while a claim is running.
void FortuneTellerDialogMediator::OnBackButtonPressed() {
    auto bottom = view->BottomButton();
    if (!bottom || view->State() != DialogState::Open || !bottom->GameObject().ActiveInHierarchy() ||
        !bottom->Enabled() || !bottom->Interactable())
        return;
    OnReveal();
}

// One opening reports the offer as taken or as declined, not both, because adWatched_ is set
// whenever a reward was revealed. A video that failed leaves it unset and counts as declined.
void FortuneTellerDialogMediator::DoClose() {
    // An offered video the player went without.
    if (!adWatched_ && !CanSkipAds() && Analytics)
        Analytics->Get<AdOfferEvent>()->Send(AdPlacement::FortuneTeller, false);
    DialogMediator::DoClose();
}

}  // namespace Harrowdel
