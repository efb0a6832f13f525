#include "game/meta/gacha/gacha_dialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "framework/core/log.h"
#include "game/dice/dice_view.h"
#include "game/effects/effector.h"
#include "game/meta/gacha/gacha_ui.h"
#include "platform/core/reflect.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

using kestrel::debug::Log;

PLAT_REGISTER(GachaBuyButton, kestrel::engine::EngineComponent, button, currencyPriceContainer, currencyPriceText,
              freePriceContainer, freePriceText);
PLAT_REGISTER(GachaDialog, Dialog, diceContainer, orb, orbGlow, prizeIcon, revealBurst, backgroundColors,
              preEventBgColor, elementBackground, elementParticleParent, elementParticles, preEventParticle, favourText,
              carousel, carouselFader, previewCarousel, buyButton, fullScreenButton, infoButton, tapToStopText,
              rollInstruction, allGainedMessage, bonusContainer, bonusGoldAmount, bonusXpAmount, bonusClaimButton,
              gachaTitle, chosenItemEffect, discardedItemEffect, orbSpinSpeed, diceRotateSlowAmount, spinDownTime,
              spinSound, revealSound, claimSound);
PLAT_REGISTER(GachaDialogMediator, plat::Component);

// ---- Roll button ----

plat::Ref<plat::Button> GachaBuyButton::Button() {
    return button;
}

void GachaBuyButton::UpdatePriceInfo(int freeRolls, int price) {
    const bool free = freeRolls > 0;
    SetShown(freePriceContainer, free);
    SetShown(currencyPriceContainer, !free);
    ILang* lang = Lang ? Lang.Get().Get() : texts;
    if (freePriceText) freePriceText->SetText(lang ? lang->GachaRollFree(freeRolls) : std::to_string(freeRolls));
    if (currencyPriceText) currencyPriceText->SetText(std::to_string(price));
}

// ---- Dialog view ----

plat::Ref<IGachaBuyButton> GachaDialog::BuyButton() {
    return buyButton;
}

void GachaDialog::ShowAllGainedMessage(bool show) {
    if (!allGainedMessage || allGainedMessage->ActiveSelf() == show) return;
    allGainedMessage->SetActive(show);
}

void GachaDialog::SetBackgroundElement(int dayOfWeek) {
    if (!elementBackground || dayOfWeek < 0 || dayOfWeek >= static_cast<int>(backgroundColors.size())) return;
    elementBackground->SetColour(backgroundColors[static_cast<std::size_t>(dayOfWeek)]);
}

void GachaDialog::SetBackgroundNeutral() {
    if (elementBackground) elementBackground->SetColour(preEventBgColor);
}

void GachaDialog::PlaceBackgroundEffect(const plat::Ref<plat::GameObject>& model) {
    if (!model) return;
    plat::Transform* parent = elementParticleParent ? static_cast<plat::Transform*>(elementParticleParent.Peek())
                                                    : model->Transform().Parent();
    elementParticle_ = model->Clone({.parent = parent});
    elementParticle_->Transform().SetLocalPosition(glm::vec3(0.0f));
    elementParticle_->Transform().SetLocalEulerAngles(glm::vec3(0.0f));
    elementParticle_->Transform().SetLocalScale(glm::vec3(1.0f));
    elementParticle_->SetActive(true);
}

void GachaDialog::ReplayBackgroundEffect() {
    elementParticle_->SetActive(true);
    for (const auto& system : elementParticle_->GetComponentsInChildren<plat::ParticleSystem>(true)) {
        system->Clear(false);
        system->Play(false);
    }
}

void GachaDialog::SetBackgroundElementEffects(int dayOfWeek) {
    if (elementParticle_ && dayOfWeek == bgDay_) {
        ReplayBackgroundEffect();
        return;
    }
    if (elementParticle_) elementParticle_->Destroy();
    elementParticle_ = nullptr;
    bgDay_ = dayOfWeek;
    if (dayOfWeek >= 0 && dayOfWeek < static_cast<int>(elementParticles.size()))
        PlaceBackgroundEffect(elementParticles[static_cast<std::size_t>(dayOfWeek)]);
    SetBackgroundElement(dayOfWeek);
}

void GachaDialog::SetBackgroundEffectNeutral() {
    if (elementParticle_) {
        ReplayBackgroundEffect();
        return;
    }
    PlaceBackgroundEffect(preEventParticle);
    SetBackgroundNeutral();
}

void GachaDialog::StopBackgroundParticle() {
    // Motes that wheel rather than burn out are put away at once; the reset brings them back.
    if (elementParticle_) elementParticle_->SetActive(false);
}

int GachaDialog::BonusGoldAmount() const {
    if (!bonusGoldAmount) return 0;
    const std::string& text = bonusGoldAmount->Content();
    int amount = 0;
    std::from_chars(text.data(), text.data() + text.size(), amount);
    return amount;
}

void GachaDialog::SetBonusGoldAmount(int amount) {
    if (bonusGoldAmount) bonusGoldAmount->SetText(std::to_string(amount));
}

// ---- Mediator ----

// The set-up comes before the base registration, which may open the dialog at once.
void GachaDialogMediator::OnRegister() {
    GachaDialog& dialog = *view;
    if (auto service = plat::Cast<Harrowdel::GachaService>(GachaService.Get())) {
        if (Experience) service->UseExperience(Experience.Get());
        if (Shop) {
            plat::Ref<IHardCurrencyShopDialog> shop = Shop.Get();
            service->openDiamondShop = [shop] {
                if (shop) shop->DirectOpen(ShopTab::Diamond);
            };
        }
    }
    if (dialog.fullScreenButton) dialog.fullScreenButton->onClick.AddListener(this, [this] { SlowDown(); });
    if (ResourcesChanged) ResourcesChanged->AddListener(this, &GachaDialogMediator::ShowHeldGold);
    if (dialog.buyButton && dialog.buyButton->button) dialog.buyButton->button->SetInteractable(false);
    if (MetaSettingsPromise)
        MetaSettingsPromise->Then(this, [this](const plat::Ref<IMetaSettings>& settings) { metaSettings = settings; });
    if (dialog.carousel) dialog.carousel->CreateItems();
    if (dialog.buyButton && Lang) dialog.buyButton->texts = Lang.Get().Get();
    GachaService->Ready()->Then(this, [this] {
        GachaDialog& ready = *view;
        if (ready.buyButton && ready.buyButton->button)
            ready.buyButton->button->onClick.AddListener(this, [this] { Roll(); });
        if (ready.bonusClaimButton) ready.bonusClaimButton->onClick.AddListener(this, [this] { Claim(); });
        if (ready.infoButton)
            ready.infoButton->onClick.AddListener(this, [this] {
                if (HuntInfo && rollInfo) HuntInfo->DirectOpen(rollInfo);
            });
    });
    DialogMediator::OnRegister();
}

std::string GachaDialogMediator::BadgeOf(const std::string& diceName) const {
    if (rollInfo)
        for (const auto& item : rollInfo->AllChoices())
            if (item->DiceName() == diceName) return item->Sprite();
    return {};
}

void GachaDialogMediator::PrepareRoll() {
    GachaDialog& dialog = *view;
    const int minItems =
        dialog.carousel ? dialog.carousel->NumVisibles() + dialog.carousel->ChosenDistanceFromVisibles() : 8;
    rollInfo = GachaService->GenerateRoll(minItems);
    const bool empty = rollInfo->AllChoices().empty();
    dialog.ShowAllGainedMessage(empty);
    if (dialog.buyButton) dialog.buyButton->UpdatePriceInfo(GachaService->FreeRolls(), GachaService->PriceToRoll());
}

plat::Ref<plat::Promise<>> GachaDialogMediator::OnPreOpen(bool reshow) {
    // Shown again under a closing dialog in the middle of a roll: the roll goes on as it stands.
    if (reshow && rolling) return DialogMediator::OnPreOpen(reshow);
    GachaDialog& dialog = *view;
    dialog.ShowAllGainedMessage(false);
    SetShown(dialog.fullScreenButton, false);
    SetShown(dialog.bonusContainer, false);
    SetShown(dialog.tapToStopText, false);
    SetShown(dialog.prizeIcon, false);
    SetShown(dialog.revealBurst, false);
    SetShown(dialog.carouselFader, false);
    SetShown(dialog.orb, true);
    if (dialog.carousel) dialog.carousel->Clear();
    playbacking = false;
    spinAngle = 0.0f;
    if (dialog.orb) dialog.orb->GameObject().Transform().SetLocalEulerAngles(glm::vec3(0.0f));
    PrepareRoll();
    if (dialog.infoButton) dialog.infoButton->SetInteractable(false);
    return DialogMediator::OnPreOpen(reshow);
}

void GachaDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    if (rolling) return;
    GachaDialog& dialog = *view;
    UpdateBackground();
    const bool canRoll = GachaService->CanGacha();
    const bool any = rollInfo && !rollInfo->AllChoices().empty();
    if (dialog.buyButton && dialog.buyButton->button) dialog.buyButton->button->SetInteractable(canRoll);
    if (dialog.infoButton) dialog.infoButton->SetInteractable(any);
    ResetInstruction();
    SetShown(dialog.rollInstruction, canRoll);
    Log::Info(
        fmt::format("[GachaDialogMediator] open: can roll {}, outcomes {}", canRoll, rollInfo ? rollInfo->Count() : 0));
    StartPreviewCarousel();
    dialog.OnReady().Dispatch();
}

void GachaDialogMediator::UpdateBackground() {
    GachaDialog& dialog = *view;
    const bool unlocked = metaSettings && Player->Data() &&
                          Player->Data()->progression.GetTotalProgress(metaSettings->DailyLevelLevel().mode) >=
                              metaSettings->DailyLevelLevel().level;
    const bool shown =
        unlocked && Player->Data() && static_cast<int>(Player->Data()->dice.size()) >= GachaService->NumScriptedDice();
    if (!shown || !rollInfo) {
        dialog.SetBackgroundEffectNeutral();
        if (dialog.favourText) dialog.favourText->SetText("");
        return;
    }
    const int day = ServerTime ? ServerTime->CurrentTime().DayOfWeek() : 0;
    dialog.SetBackgroundElementEffects(day);
    static const char* keys[] = {"GachaFavourRare",  "GachaFavourFire", "GachaFavourWater",
                                 "GachaFavourEarth", "GachaFavourAir",  "GachaFavourMisfortune"};
    const int element = static_cast<int>(rollInfo->boostedElement);
    if (dialog.favourText && Lang && element >= 0 && element < 6) dialog.favourText->SetText(Lang->Get(keys[element]));
}

void GachaDialogMediator::StartPreviewCarousel() {
    plat::Ref<PreviewCarousel> ring = view->previewCarousel;
    if (!ring || !rollInfo) return;
    const auto& teasers = GachaService->BoostPreviews();
    if (teasers.empty()) return;
    if (ring->carouselObjects.empty() || rollInfo->boostedElement != ring->boostedElement) {
        for (const auto& object : ring->carouselObjects)
            if (object) object->Destroy();
        ring->carouselObjects.clear();
        // A day favours only a few dice, so their teasers come round again: the ring holds enough copies that none
        // is needed in two places at once.
        const int onRing =
            ring->carouselObjectSpacing > 0 ? static_cast<int>(ring->travelAngle) / ring->carouselObjectSpacing + 2 : 1;
        const std::size_t wanted = std::max(teasers.size(), static_cast<std::size_t>(std::max(onRing, 1)));
        for (bool added = true; added && ring->carouselObjects.size() < wanted;) {
            added = false;
            for (const auto& teaser : teasers) {
                kestrel::io::PrefabHandle<> handle = teaser;
                if (Resources && !handle.Loaded()) Resources->LoadPrefab(handle);
                if (plat::Ref<plat::GameObject> copy = handle.Get(false, ring->rotator.Peek())) {
                    ring->carouselObjects.push_back(copy);
                    added = true;
                }
                if (Resources) Resources->Unload(handle);
                if (ring->carouselObjects.size() >= wanted) break;
            }
        }
        ring->InitLists();
    }
    ring->InitValues(rollInfo->boostedElement);
    ring->SetEnabled(true);
}

void GachaDialogMediator::SetInstruction(const std::string& text) {
    if (!view->rollInstruction) return;
    if (auto label = view->rollInstruction->GetComponent<plat::Text>()) label->SetText(text);
}

void GachaDialogMediator::ResetInstruction() {
    if (Lang) SetInstruction(Lang->Get("GachaRollInstruction"));
}

void GachaDialogMediator::SetMenuInteractable(bool interactable) {
    if (MetaUI) MetaUI->SetInteractable(interactable);
}

void GachaDialogMediator::Roll() {
    GachaDialog& dialog = *view;
    if (rolling || !rollInfo) return;
    Log::Info("[GachaDialogMediator] roll");
    rolling = true;
    if (dialog.buyButton && dialog.buyButton->button) dialog.buyButton->button->SetInteractable(false);
    const int experience = Player->Data()->experience;
    if (!GachaService->Hunt(*rollInfo)) {
        rolling = false;
        if (dialog.buyButton && dialog.buyButton->button) dialog.buyButton->button->SetInteractable(true);
        // A tap that buys nothing says why, rather than leaving the player to tap again and again.
        const int missing = GachaService->PriceToRoll() - Player->Data()->resources.Diamonds();
        if (GachaService->FreeRolls() < 1 && missing > 0 && Lang) SetInstruction(Lang->MissingDiamonds(missing));
        return;
    }
    // The outcome is granted; it is stored as pending and saved before anything of it is shown, so that a roll cut
    // short is shown again at the next start and never granted twice. Its gold shows only as it is claimed.
    heldGold_ = rollInfo->Bonus ? rollInfo->Bonus->Gold() : 0;
    ShowHeldGold();
    if (LoadingOverlay) {
        LoadingOverlay->Show(plat::Ref<plat::Object>(this));
        LoadingOverlay->ShowSpinner(true);
    }
    Player->Data()->lastGachaOutput = Player::GachaOutput(*rollInfo, experience);
    auto saved = Player->SaveNow(nullptr);
    saveGeneration_ = ++rolls_;
    // A write that never answers must not hold the screen: the roll is in the record, and the next save writes it.
    plat::Tweens()
        .DelayedCall(saveTimeout, this,
                     [this, roll = rolls_] {
                         if (saveGeneration_ != roll) return;
                         Log::Warning("[GachaDialogMediator] the roll's save has not answered; presenting it");
                         OnSaved();
                     })
        .SetRealTime();
    saved->Then(this, [this] { OnSaved(); });
    saved->Fail(this, [this](const plat::Error& error) {
        // The record in memory holds the roll; the next save writes it. The player still sees what was won.
        Log::Warning(std::string("[GachaDialogMediator] saving the roll failed: ") + error.What());
        OnSaved();
    });
}

void GachaDialogMediator::OnSaved() {
    if (saveGeneration_ == 0 || IsDestroyed() || !view) return;
    saveGeneration_ = 0;
    if (LoadingOverlay) {
        LoadingOverlay->ShowSpinner(false);
        LoadingOverlay->Hide(plat::Ref<plat::Object>(this));
    }
    SetMenuInteractable(false);
    Present();
}

void GachaDialogMediator::Present() {
    GachaDialog& dialog = *view;
    SetShown(dialog.infoButton, false);
    if (auto close = dialog.CloseDialogButton()) close->GameObject().SetActive(false);
    SetShown(dialog.rollInstruction, false);
    SetShown(dialog.tapToStopText, true);
    SetShown(dialog.carouselFader, true);
    SetShown(dialog.gachaTitle, false);
    SetShown(dialog.buyButton, false);
    if (dialog.previewCarousel) dialog.previewCarousel->FadeOut();
    dialog.StopBackgroundParticle();
    playbacking = true;
    dicePlaybackSpeed = 1.0f;
    if (dialog.carousel) {
        dialog.carousel->SetRollInfo(rollInfo);
        dialog.carousel->StartRolling();
    }
    PlaySound(dialog.spinSound);
    // The orb spins up at once, then eases down to a steady whirl; only then does a tap stop the strip.
    plat::tween::Value(plat::Tweens(), static_cast<plat::Object*>(this), 1.0f, dialog.diceRotateSlowAmount,
                       dialog.spinDownTime, [this](float value) { dicePlaybackSpeed = value; })
        .SetEase(plat::Ease::OutCubic)
        .SetRealTime()
        .OnComplete(this, [this] { SetShown(view->fullScreenButton, true); });
}

void GachaDialogMediator::SlowDown() {
    GachaDialog& dialog = *view;
    SetShown(dialog.fullScreenButton, false);
    SetShown(dialog.tapToStopText, false);
    if (!dialog.carousel) {
        RunBonus();
        return;
    }
    const float startSpeed = dicePlaybackSpeed;
    dialog.carousel->StartSlowingDown(
        [this, startSpeed](float ratio) {
            if (ratio > 0.0f) dicePlaybackSpeed = startSpeed / ratio;
        },
        [this](CarouselItem& prize) { StripDone(prize); }, [this](CarouselItem& prize) { Reveal(prize); });
}

void GachaDialogMediator::Reveal(CarouselItem& prize) {
    GachaDialog& dialog = *view;
    const auto& item = prize.RewardItem() ? prize.RewardItem() : rollInfo->Chosen;
    playbacking = false;
    SetShown(dialog.orb, false);
    PlaySound(dialog.revealSound);
    if (dialog.prizeIcon && item) {
        SetSprite(dialog.prizeIcon, item->Sprite());
        dialog.prizeIcon->GameObject().SetActive(true);
        auto& transform = dialog.prizeIcon->GameObject().Transform();
        transform.SetLocalScale(glm::vec3(0.2f));
        plat::tween::Scale(plat::Tweens(), transform, glm::vec3(1.0f), 0.45f)
            .SetEase(plat::Ease::OutBack)
            .SetRealTime();
    }
    if (dialog.revealBurst) {
        dialog.revealBurst->SetActive(true);
        auto& burst = dialog.revealBurst->Transform();
        burst.SetLocalScale(glm::vec3(0.3f));
        plat::tween::Scale(plat::Tweens(), burst, glm::vec3(1.15f), 0.6f).SetEase(plat::Ease::OutCubic).SetRealTime();
        plat::tween::RotateZ(plat::Tweens(), burst, 90.0f, 6.0f).SetRealTime();
    }
}

// The strip has stopped on the prize with its window's cards already cut: each card plays its effect, the prize's
// or the others', and breaks when it ends; the prize's end also clears the strip and leads on to the presentation.
void GachaDialogMediator::StripDone(CarouselItem& prize) {
    GachaDialog& dialog = *view;
    std::vector<plat::Ref<CarouselItem>> cards;
    if (dialog.carousel) dialog.carousel->ForVisibles([&cards](int, CarouselItem& card) { cards.emplace_back(&card); });
    if (std::find_if(cards.begin(), cards.end(), [&prize](const auto& card) { return card.Get() == &prize; }) ==
        cards.end())
        cards.emplace_back(&prize);
    for (const plat::Ref<CarouselItem>& card : cards) {
        const bool chosen = card.Get() == &prize;
        Effect* effect = chosen ? dialog.chosenItemEffect.Get() : dialog.discardedItemEffect.Get();
        plat::Ref<IEffector> effector =
            effect ? effect->Play(plat::Ref<plat::GameObject>(&card->GameObject())) : plat::Ref<IEffector>();
        auto ended = [this, card, chosen] {
            if (card) card->Destroy();
            if (chosen) StripCleared();
        };
        if (effector)
            effector->Promise()->Then(this, ended);
        else
            ended();
    }
}

void GachaDialogMediator::StripCleared() {
    GachaDialog& dialog = *view;
    if (dialog.carousel) dialog.carousel->Clear();
    SetShown(dialog.carouselFader, false);
    plat::Tweens().DelayedCall(0.3f, this, [this] { PresentPrize(); }).SetRealTime();
}

// The prize in the dice info dialog: the player's first die to claim, any other die or shard pack to look at.
void GachaDialogMediator::PresentPrize() {
    const std::shared_ptr<GachaRewardItem> chosen = rollInfo ? rollInfo->Chosen : nullptr;
    if (!chosen || !DiceBuilder || !DiceInfoDialog) {
        RunBonus();
        return;
    }
    std::shared_ptr<Dice> owned = Player->Data()->FindDice(chosen->DiceName(), true);
    const int level = owned ? owned->Level() : 1;
    const int evolution = owned ? owned->Evolution() : chosen->Evolution();
    plat::Ref<IDiceView> die = DiceBuilder->Create(chosen->DiceName(), level, evolution, false);
    if (!die) {
        RunBonus();
        return;
    }
    // The card reads the die's skill for its name, charge and description, as the dice box's cards do.
    if (Resources) die->Load(*Resources, false, false, false, true);
    // The prize is shown on its card, not on a tray: it casts no shadow there.
    if (plat::Ref<plat::GameObject> shadow = die->Shadow()) shadow->SetActive(false);
    plat::Transform* parent = view->diceContainer.Peek();
    const int layer = die->GameObject().Layer();
    const bool claim = chosen->NewDice() && Player->Data()->dice.size() == 1;
    CloseActionPromise closed =
        claim ? DiceInfoDialog->OpenClaim(die, parent, layer) : DiceInfoDialog->OpenInfo(die, parent, layer, level);
    const bool newDice = chosen->NewDice();
    const std::string name = chosen->DiceName();
    closed->Finally(this, [this, die, newDice, name] {
        if (die && !die->GameObject().IsDestroyed()) die->GameObject().Destroy();
        if (newDice && DiceAvailable) DiceAvailable->Dispatch(name, true);
        RunBonus();
    });
}

void GachaDialogMediator::RunBonus() {
    GachaDialog& dialog = *view;
    const int gold = rollInfo && rollInfo->Bonus ? rollInfo->Bonus->Gold() : 0;
    const int xp = rollInfo && rollInfo->Bonus ? rollInfo->Bonus->Xp() : 0;
    dialog.SetBonusGoldAmount(gold);
    if (dialog.bonusXpAmount) dialog.bonusXpAmount->SetText(std::to_string(xp));
    ShowHeldGold();
    SetShown(dialog.bonusContainer, true);
    if (dialog.bonusClaimButton) dialog.bonusClaimButton->SetInteractable(true);
    bonusWaiting = true;
}

void GachaDialogMediator::ShowHeldGold() {
    if (heldGold_ <= 0 || IsDestroyed() || !ResourceContainer || !Player || !Player->Data()) return;
    if (auto counter = ResourceContainer->Gold()) counter->SetAmount(Player->Data()->resources.Gold() - heldGold_);
}

void GachaDialogMediator::PlaySound(const std::shared_ptr<kestrel::audio::SoundClip>& sound) {
    if (!AudioPlayer || !sound) return;
    if (plat::AudioClipPtr clip = sound->Clip()) AudioPlayer->Play(clip, "Sfx", 0.0f);
}

void GachaDialogMediator::Claim() {
    if (!bonusWaiting) return;
    bonusWaiting = false;
    GachaDialog& dialog = *view;
    if (dialog.bonusClaimButton) dialog.bonusClaimButton->SetInteractable(false);
    PlaySound(dialog.claimSound);
    Player->Data()->lastGachaOutput.isPending = false;
    Player->Save(nullptr);
    // The bonus gold flies from the bonus panel to the counter, which counts up as it lands.
    const int gold = std::exchange(heldGold_, 0);
    if (ResourceContainer)
        if (auto counter = ResourceContainer->Gold()) {
            if (gold > 0 && dialog.bonusGoldAmount)
                counter->AddFrom(gold, dialog.bonusGoldAmount->GameObject().Transform().Position());
            else
                counter->SetAmount(Player->Data()->resources.Gold());
        }
    if (ResourcesChanged) ResourcesChanged->Dispatch();
    SetShown(dialog.bonusContainer, false);
    ResetForNextRoll();
}

void GachaDialogMediator::ResetForNextRoll() {
    GachaDialog& dialog = *view;
    PrepareRoll();
    const bool any = rollInfo && !rollInfo->AllChoices().empty();
    SetShown(dialog.buyButton, true);
    if (dialog.buyButton && dialog.buyButton->button) dialog.buyButton->button->SetInteractable(any);
    SetShown(dialog.infoButton, true);
    if (dialog.infoButton) dialog.infoButton->SetInteractable(any);
    if (auto close = dialog.CloseDialogButton()) {
        close->GameObject().SetActive(true);
        close->SetInteractable(true);
    }
    UpdateBackground();
    SetShown(dialog.prizeIcon, false);
    SetShown(dialog.revealBurst, false);
    SetShown(dialog.orb, true);
    // The orb waits upright again, as it stood when the dialog opened.
    spinAngle = 0.0f;
    if (dialog.orb) dialog.orb->GameObject().Transform().SetLocalEulerAngles(glm::vec3(0.0f));
    SetShown(dialog.gachaTitle, true);
    ResetInstruction();
    SetShown(dialog.rollInstruction, any);
    playbacking = false;
    rolling = false;
    dialog.OnReset().Dispatch();
    SetMenuInteractable(true);
    StartPreviewCarousel();
}

void GachaDialogMediator::OnBackButtonPressed() {
    if (bonusWaiting) Claim();
}

void GachaDialogMediator::OnBackButtonPressedTutorial() {
    if (bonusWaiting && view->bonusClaimButton && view->bonusClaimButton->GameObject().ActiveInHierarchy() &&
        view->bonusClaimButton->Interactable())
        Claim();
}

void GachaDialogMediator::DoClose() {
    SetMenuInteractable(true);
}

void GachaDialogMediator::Update() {
    DialogMediator::Update();
    if (!playbacking || !view || !view->orb) return;
    spinAngle += view->orbSpinSpeed * plat::Engine::Current().Time().UnscaledDeltaTime() * dicePlaybackSpeed;
    spinAngle = std::fmod(spinAngle, 360.0f);
    view->orb->GameObject().Transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, -spinAngle));
}

}  // namespace Harrowdel
