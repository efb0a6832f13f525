#include "game/timed/patrols/screens/patrol_menu.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "framework/core/log.h"
#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(PatrolMenuUI, kestrel::engine::EngineComponent, slotIndex, title, titleColors, button, unlockable,
              purchasableContents, availableContents, buyButton, priceText, boosterHint, rerollButton, slots, slotDice,
              unlockConfirmation, confirmYes, confirmNo, chests, elementIcons, claimButton, claimButtonScale,
              startButton, energy, progressMeter, progressBar, progressAnimation, progressAnimationTween, remainingTime,
              powerMeter, powerBar, requiredPower);
PLAT_REGISTER(PatrolMenuUIMediator, plat::Component);

namespace {

void SetShown(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class C>
void SetShownOf(const plat::Ref<C>& component, bool shown) {
    if (component) component->GameObject().SetActive(shown);
}

void SetSprite(const plat::Ref<plat::Image>& image, const std::string& name) {
    if (!image) return;
    plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
    image->SetSprite(sprites && !name.empty() ? sprites->Find(name) : plat::render::SpriteRef());
}

void Rewire(const plat::Ref<plat::Button>& button, plat::Object* owner, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (action) button->onClick.AddListener(owner, [action] { action(); });
}

}  // namespace

// --- The panel --------------------------------------------------------------------------------------------------

plat::Ref<plat::Button> PatrolMenuUI::DiceSlot(int index) const {
    return index >= 0 && index < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(index)]
                                                                : plat::Ref<plat::Button>();
}

void PatrolMenuUI::Init(ILang* lang, const IPatrolState& state) {
    slotCount_ = state.Slots();
    ActivateReroll(false);
    StopPulse();
    if (title) {
        title->SetText(lang ? lang->Get(state.Name()) : state.Name());
        const auto category = static_cast<std::size_t>(state.Category());
        if (category < titleColors.size()) title->SetColour(titleColors[category]);
    }
    SetShown(purchasableContents, false);
    SetShown(availableContents, true);
    ShowConfirmation(false);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const bool used = static_cast<int>(i) < slotCount_;
        if (slots[i]) {
            slots[i]->SetInteractable(used);
            slots[i]->GameObject().SetActive(used);
        }
        SetDice(static_cast<int>(i), {});
    }
    if (energy) energy->SetText(std::to_string(state.Energy()));
    SetShownOf(claimButton, false);
    SetShownOf(startButton, false);
    StopProgressAnimation();
    SetShown(progressMeter, false);
    SetShown(powerMeter, false);
    for (std::size_t i = 0; i < chests.size(); ++i) SetShownOf(chests[i], static_cast<int>(i) < state.Chests());
}

void PatrolMenuUI::SetCallbacks(std::function<void()> onStart, std::function<void()> onClaim,
                                std::function<void()> onReroll, std::function<void(int)> addDice) {
    Rewire(startButton, this, std::move(onStart));
    Rewire(rerollButton, this, std::move(onReroll));
    Rewire(claimButton, this, [this, onClaim] {
        StopPulse();
        if (onClaim) onClaim();
    });
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int slot = static_cast<int>(i);
        Rewire(slots[i], this, [addDice, slot] {
            if (addDice) addDice(slot);
        });
    }
}

void PatrolMenuUI::SetPurchasable(int diamonds, bool activeBooster, std::function<void()> unlockWithDiamonds) {
    if (title) title->SetText("");
    if (priceText) priceText->SetText(std::to_string(diamonds));
    SetShown(purchasableContents, true);
    SetShown(availableContents, false);
    // A slot that costs nothing (or is bought already) and only waits for a booster offers no purchase.
    SetShownOf(buyButton, diamonds > 0);
    SetShown(boosterHint, activeBooster && diamonds <= 0);
    Rewire(buyButton, this, std::move(unlockWithDiamonds));
}

void PatrolMenuUI::ActivateReroll(bool on) {
    if (rerollButton) rerollButton->SetInteractable(on);
}

void PatrolMenuUI::SetChestIcon(int chest, ElementType element) {
    if (chest < 0 || chest >= static_cast<int>(chests.size())) return;
    const auto icon = static_cast<std::size_t>(element);
    SetSprite(chests[static_cast<std::size_t>(chest)], icon < elementIcons.size() ? elementIcons[icon] : std::string());
}

void PatrolMenuUI::UpdatePower(int power, int required) {
    if (requiredPower) requiredPower->SetText(std::to_string(power) + " / " + std::to_string(required));
    if (powerBar)
        powerBar->SetFillAmount(required > 0 ? static_cast<float>(power) / static_cast<float>(required) : 1.0f);
    SetShown(powerMeter, power < required);
    SetShownOf(startButton, power >= required);
}

void PatrolMenuUI::SetStarted() {
    ActivateReroll(false);
    for (auto& slot : slots)
        if (slot) slot->SetInteractable(false);
    SetShownOf(claimButton, false);
    SetShownOf(startButton, false);
    SetShown(powerMeter, false);
    SetShown(progressMeter, true);
    StartProgressAnimation();
}

void PatrolMenuUI::SetCompleted(const std::string& text) {
    SetShownOf(claimButton, true);
    StopPulse();
    if (claimButton)
        claimPulse_ =
            plat::tween::Scale(plat::Tweens(), claimButton->GameObject().Transform(), glm::vec3(claimButtonScale), 0.5f)
                .SetEase(plat::Ease::InOutSine)
                .SetPingPong()
                .Id();
    SetShownOf(startButton, false);
    SetShown(powerMeter, false);
    ActivateReroll(false);
    for (auto& slot : slots)
        if (slot) slot->SetInteractable(false);
    // The claim takes the bar's place at the panel's foot.
    UpdateProgress(true, 1.0f, text);
    StopProgressAnimation();
    SetShown(progressMeter, false);
}

void PatrolMenuUI::UpdateProgress(bool started, float progress, const std::string& text) {
    if (progressBar)
        progressBar->SetFillAmount(!started          ? 0.0f
                                   : progress < 0.0f ? 0.025f
                                                     : std::min(progress, 1.0f) * 0.975f + 0.025f);
    if (remainingTime) remainingTime->SetText(text);
}

void PatrolMenuUI::SetDice(int slot, const std::string& portrait) {
    if (slot < 0 || slot >= static_cast<int>(slotDice.size())) return;
    const plat::Ref<plat::Image>& image = slotDice[static_cast<std::size_t>(slot)];
    SetSprite(image, portrait);
    SetShownOf(image, !portrait.empty());
}

void PatrolMenuUI::ShowConfirmation(bool shown) {
    SetShown(unlockConfirmation, shown);
}

std::shared_ptr<kestrel::util::ICounterFormatter> PatrolMenuUI::GetTimerFormatter() {
    if (!timerFormatter_) {
        const int size = remainingTime ? static_cast<int>(remainingTime->FontSize()) : 30;
        timerFormatter_ = std::make_shared<kestrel::util::ScaledCounterFormatter>(size, -5);
    }
    return timerFormatter_;
}

void PatrolMenuUI::StopPulse() {
    if (claimPulse_.generation != 0) plat::Tweens().Cancel(claimPulse_);
    claimPulse_ = {};
    if (claimButton) claimButton->GameObject().Transform().SetLocalScale(glm::vec3(1.0f));
}

void PatrolMenuUI::StartProgressAnimation() {
    StopProgressAnimation();
    if (!progressAnimation || progressAnimationTween.Duration() <= 0.0f) return;
    plat::RectTransform* parent = progressAnimation->ParentRect();
    if (!parent) return;
    plat::Transform& slide = progressAnimation->GameObject().Transform();
    glm::vec3 start = slide.LocalPosition();
    start.x = 0.0f;
    slide.SetLocalPosition(start);
    const float target = parent->Rect().x - progressAnimation->Rect().x;
    progressSlide_ = progressAnimationTween.MoveLocalX(progressAnimation->GameObject(), target)
                         .OnComplete(this,
                                     [this] {
                                         progressSlide_ = {};
                                         StartProgressAnimation();
                                     })
                         .Id();
}

void PatrolMenuUI::StopProgressAnimation() {
    if (progressSlide_.generation != 0) plat::Tweens().Cancel(progressSlide_);
    progressSlide_ = {};
}

void PatrolMenuUI::OnDestroy() {
    if (claimPulse_.generation != 0) plat::Tweens().Cancel(claimPulse_);
    StopProgressAnimation();
    EngineComponent::OnDestroy();
}

// --- Its mediator -----------------------------------------------------------------------------------------------

void PatrolMenuUIMediator::OnRegister() {
    ViewMediator::OnRegister();
    view->SetCallbacks([this] { StartPatrol(); }, [this] { Claim(); }, [this] { Reroll(); },
                       [this](int slot) { AddDice(slot); });
    Patrols->Ready()->Then(this, [this] {
        if (IsDestroyed() || !view) return;
        Patrols->DiceAdded().AddListener(this, &PatrolMenuUIMediator::OnDiceAdded);
        if (DialogCount) DialogCount->AddListener(this, &PatrolMenuUIMediator::OnDialogCount);
        subscribed_ = true;
        auto build = [this] {
            if (!IsDestroyed() && view) Build();
        };
        if (Dice)
            Dice->Ready()->Finally(this, build);
        else
            build();
    });
}

void PatrolMenuUIMediator::Build() {
    const int index = view->Index();
    if (index >= Patrols->SlotCount()) {
        view->GameObject().SetActive(false);
        return;
    }
    view->ShowConfirmation(false);
    if (Patrols->IsUnlocked(index))
        ShowUnlocked(true);
    else
        ShowPurchase();
    initialized_ = true;
}

void PatrolMenuUIMediator::ShowUnlocked(bool rerollAllowed) {
    CancelCounters();
    const int index = view->Index();
    IPatrolState& state = Patrols->GetState(index);
    view->Init(Lang.Get().Peek(), state);
    dice_.assign(static_cast<std::size_t>(state.Slots()), std::nullopt);
    if (const auto& sent = state.Dice())
        for (std::size_t i = 0; i < sent->size() && i < dice_.size(); ++i)
            if ((*sent)[i]) SetSlot(static_cast<int>(i), (*sent)[i]);
    UpdateChests();
    UpdatePower();
    if (Patrols->IsClaimable(state)) {
        view->SetCompleted(Lang ? Lang->Get("TimeMachineRewardTitle") : std::string());
    } else if (state.IsActivated()) {
        ShowStarted();
    } else {
        view->UpdateProgress(false, 0.0f, Patrols->GetDurationString(index, view->GetTimerFormatter().get()));
        view->ActivateReroll(rerollAllowed && Patrols->IsRerollAvailable(state));
    }
    ScheduleBoosterExpiry();
}

void PatrolMenuUIMediator::ShowPurchase() {
    const int index = view->Index();
    // A slot bought once is never sold again: while it waits for a booster it shows no price.
    const int price = Patrols->IsBought(index) ? 0 : Patrols->GetDiamondsToUnlock(index);
    view->SetPurchasable(price, Patrols->RequiresBooster(index), [this] { Buy(); });
}

void PatrolMenuUIMediator::Buy() {
    const int index = view->Index();
    if (Patrols->IsBought(index)) return;
    const int price = Patrols->GetDiamondsToUnlock(index);
    if (Player->Data()->resources.Diamonds() < price) {
        if (HardCurrencyShop) HardCurrencyShop->DirectOpen(ShopTab::Diamond);
        return;
    }
    view->ShowConfirmation(true);
    if (view->confirmNo) {
        view->confirmNo->onClick.RemoveAllListeners();
        view->confirmNo->onClick.AddListener(this, [this] { view->ShowConfirmation(false); });
    }
    if (view->confirmYes) {
        view->confirmYes->onClick.RemoveAllListeners();
        view->confirmYes->onClick.AddListener(this, [this, index, price] {
            view->ShowConfirmation(false);
            if (!Patrols->UnlockWithDiamonds(index)) return;
            if (DiamondResource) DiamondResource->Change(-price);
            if (Patrols->IsUnlocked(index))
                ShowUnlocked(true);
            else
                ShowPurchase();
        });
    }
}

void PatrolMenuUIMediator::SetSlot(int slot, std::optional<std::string> name) {
    if (slot < 0 || slot >= static_cast<int>(dice_.size())) return;
    // A die the player does not own fills no slot.
    if (name && !Player->Data()->FindDice(*name, true)) name.reset();
    dice_[static_cast<std::size_t>(slot)] = name;
    view->SetDice(slot, name ? PatrolDiePortrait(Dice.Get().Peek(), *name) : std::string());
}

void PatrolMenuUIMediator::AddDice(int slot) {
    if (!DiceBox || slot < 0 || slot >= static_cast<int>(dice_.size())) return;
    plat::Ref<IPatrolService> patrols = Patrols.Get();
    DiceBoxArgs args = DiceBoxArgs::Create(DiceBoxMode::Select, positioner_);
    args.SetSelectedDice(dice_[static_cast<std::size_t>(slot)].value_or(""));
    args.SetRestrictions([patrols](const std::string& name) { return patrols->IsDiceActivatedToPatrol(name); });
    DiceBox->DirectOpen(args)->Then(this, [this, slot](const std::string& result) {
        if (IsDestroyed() || !view) return;
        const int index = view->Index();
        if (Patrols->GetState(index).IsActivated()) return;
        if (result.empty() || result == "OK") {
            SetSlot(slot, std::nullopt);
        } else if (Player->Data()->FindDice(result, true)) {
            // Every panel, this one too, gives the die up first: a die stands in one slot at most.
            Patrols->NotifyDiceAdded(result, index);
            SetSlot(slot, result);
        } else {
            SetSlot(slot, std::nullopt);
        }
        UpdateChests();
        UpdatePower();
    });
}

void PatrolMenuUIMediator::OnDiceAdded(const std::string& name, int) {
    if (!initialized_ || IsDestroyed() || !view) return;
    const int index = view->Index();
    if (index >= Patrols->SlotCount() || Patrols->GetState(index).IsActivated()) return;
    for (std::size_t i = 0; i < dice_.size(); ++i) {
        if (dice_[i] != name) continue;
        SetSlot(static_cast<int>(i), std::nullopt);
        UpdateChests();
        UpdatePower();
    }
}

void PatrolMenuUIMediator::OnDialogCount(int count, bool, plat::Ref<IDialog>) {
    view->ShowConfirmation(false);
    // A die may have been levelled up in its dialog.
    if (count == 0 && initialized_ && !dice_.empty()) {
        const IPatrolState& state = Patrols->GetState(view->Index());
        if (!state.IsActivated()) UpdatePower();
    }
}

void PatrolMenuUIMediator::UpdateChests() {
    const IPatrolState& state = Patrols->GetState(view->Index());
    const int unconditional = state.UnconditionalChests();
    for (int i = 0; i < state.Chests(); ++i) {
        const bool met = Patrols->IsChestConditionFulfilled(state, i, state.IsActivated() ? nullptr : &dice_);
        const int k = i - unconditional;
        const ElementType element =
            met || k < 0 ? ElementType::NoElement : state.Elements()[static_cast<std::size_t>(k)];
        view->SetChestIcon(i, element);
    }
}

void PatrolMenuUIMediator::UpdatePower() {
    int power = 0;
    const Harrowdel::Player& record = *Player->Data();
    if (StatCounter)
        for (const auto& name : dice_)
            if (name)
                if (auto die = record.FindDice(*name, true)) power += StatCounter->GetPowerValue(*die, nullptr);
    int recommended = 0;
    if (LevelBalancer && Episodes) {
        IEpisodeListSlice& normal = Episodes->GetSlice(ProgressionMode::Normal);
        const int progress = record.progression.GetTotalProgress(ProgressionMode::Normal);
        const int last = std::max(0, normal.GetLevelCount(false) - 2);
        if (plat::Ref<LevelMeta> level = normal.LevelByProgress(std::min(progress, last), true)) {
            const float multiplier =
                Patrols->PowerRequirementMultiplier() * static_cast<float>(view->SlotCount()) / 6.0f;
            if (auto strength = LevelBalancer->CalculateLevelStrength(level, {}, nullptr, multiplier, -1.0f))
                recommended = strength->RecommendedTeamPower();
        }
    }
    view->UpdatePower(power, std::max(10, recommended));
}

void PatrolMenuUIMediator::ShowStarted() {
    view->SetStarted();
    const int index = view->Index();
    if (counter_) counter_->Cancel();
    counter_ = Patrols->GetTimer(index);
    if (!counter_) return;
    counter_->SetFormatter(view->GetTimerFormatter());
    const double total = std::chrono::duration<double>(Patrols->GetState(index).Duration()).count();
    counter_->OnRemainingTimeChanged(this, [this, total, index](const std::string& text) {
        if (!view || !counter_) return;
        // The countdown runs on frame time; the patrol ends on the server clock. When the two part (a clock that
        // jumped, a stalled device), the panel follows the server: it completes, or takes a new countdown.
        const std::int64_t serverMS =
            std::chrono::duration_cast<std::chrono::milliseconds>(
                kestrel::util::ClampToZero(Patrols->GetState(index).Ends(Patrols->CurrentTime())))
                .count();
        if (std::llabs(serverMS - counter_->RemainingMS()) > 2000) {
            Resync();
            return;
        }
        const float progress =
            total > 0.0 ? static_cast<float>(1.0 - static_cast<double>(counter_->RemainingSeconds()) / total) : 1.0f;
        view->UpdateProgress(true, progress, text);
    });
    counter_->OnComplete(this, [this] {
        counter_ = nullptr;
        if (view) view->SetCompleted(Lang ? Lang->Get("TimeMachineRewardTitle") : std::string());
    });
}

void PatrolMenuUIMediator::Resync() {
    // Not inside the countdown's own handler: the next frame replaces it.
    if (resync_.IsRunning()) return;
    resync_ = plat::Tweens()
                  .DelayedCall(0.0f, this,
                               [this] {
                                   resync_ = plat::Tween();
                                   if (IsDestroyed() || !view) return;
                                   const int index = view->Index();
                                   if (counter_) counter_->Cancel();
                                   counter_ = nullptr;
                                   if (Patrols->IsClaimable(Patrols->GetState(index)))
                                       view->SetCompleted(Lang ? Lang->Get("TimeMachineRewardTitle") : std::string());
                                   else if (Patrols->IsActive(index))
                                       ShowStarted();
                               })
                  .SetRealTime();
}

void PatrolMenuUIMediator::StartPatrol() {
    const int index = view->Index();
    if (!Patrols->IsUnlocked(index)) return;
    auto started = [this, index] {
        if (!Patrols->Activate(index, dice_)) return false;
        ShowStarted();
        if (EnergyChanged) EnergyChanged->Dispatch(Player->Data()->energy);
        return true;
    };
    if (started() || !EnergyShop) return;
    // Short of energy: the shop, then one more try once it closes.
    EnergyShop->DirectOpen(EnergyShopArgs::AsSubDialog())->Finally(this, [this, index, started] {
        if (!IsDestroyed() && view && Patrols->IsUnlocked(index) && !Patrols->IsActive(index)) started();
    });
}

void PatrolMenuUIMediator::Claim() {
    const int index = view->Index();
    if (!Patrols->IsClaimable(Patrols->GetState(index))) return;
    if (view->claimButton) view->claimButton->SetInteractable(false);
    auto rebuild = [this, index] {
        if (IsDestroyed() || !view) return;
        if (view->claimButton) view->claimButton->SetInteractable(true);
        // The dialog claims the patrol with its rewards; without a dialog the patrol is claimed here.
        if (Patrols->IsClaimable(Patrols->GetState(index))) Patrols->MarkClaimed(index);
        if (Patrols->IsUnlocked(index))
            ShowUnlocked(true);
        else
            ShowPurchase();
    };
    if (RewardDialog)
        RewardDialog->DirectOpen(index)->Finally(this, rebuild);
    else
        rebuild();
}

void PatrolMenuUIMediator::Reroll() {
    const int index = view->Index();
    const IPatrolState& state = Patrols->GetState(index);
    if (state.IsActivated() || !Patrols->IsRerollAvailable(state)) return;
    Patrols->Reroll(index);
    // One reroll per showing: the next comes when the panel is built again.
    ShowUnlocked(false);
}

void PatrolMenuUIMediator::ScheduleBoosterExpiry() {
    if (boosterCounter_) boosterCounter_->Cancel();
    boosterCounter_ = nullptr;
    const int index = view->Index();
    if (!Patrols->RequiresBooster(index) || Patrols->IsActive(index) || !Booster->IsTimedActive()) return;
    boosterCounter_ = Patrols->GetBoosterAvailableTimer(index);
    if (!boosterCounter_) return;
    boosterCounter_->OnComplete(this, [this, index] {
        boosterCounter_ = nullptr;
        if (view && !Patrols->IsUnlocked(index)) ShowPurchase();
    });
}

void PatrolMenuUIMediator::CancelCounters() {
    if (counter_) counter_->Cancel();
    counter_ = nullptr;
    if (boosterCounter_) boosterCounter_->Cancel();
    boosterCounter_ = nullptr;
}

void PatrolMenuUIMediator::OnDestroy() {
    CancelCounters();
    if (subscribed_) {
        if (Patrols.Get().IsReadable()) Patrols->DiceAdded().RemoveListener(this, &PatrolMenuUIMediator::OnDiceAdded);
        if (DialogCount.Get().IsReadable()) DialogCount->RemoveListener(this, &PatrolMenuUIMediator::OnDialogCount);
    }
    ViewMediator::OnDestroy();
}

}  // namespace Harrowdel
