/*
 * Runs the gacha dialog from its opening through a roll and back to rest. The view holds the parts
 * on screen, and the mediator drives them as a chain of promises: Roll grants and saves the
 * outcome, Present starts the show, SlowDown brakes the strip, Reveal and ShowRealDice swap the
 * dice, and PresentPrize, RunBonus and FinishRoll lead back to rest. The outcome stays in rollInfo
 * from one PrepareRoll to the next. The rolling flag spans the chain and turns away a second roll.
 */
#include "game/meta/gacha/gacha_dialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "framework/core/log.h"
#include "game/dice/dice_mesh.h"
#include "game/dice/dice_view.h"
#include "game/effects/effector.h"
#include "game/meta/gacha/gacha_ui.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "platform/world/mesh_renderer.h"

namespace Harrowdel {

using kestrel::debug::Log;

PLAT_REGISTER(GachaBuyButton, kestrel::engine::EngineComponent, button, currencyPriceContainer, currencyPriceText,
              freePriceContainer, freePriceText);
PLAT_REGISTER(GachaDialog, Dialog, diceContainer, diceBackground, rotatingParticles, restingParticles, revealParticles,
              diceReceivedParicles, trailParticleRotationAngleMultiplier, swirlRotateAxis, diceRotateSlowdown,
              diceRotateLower, diceScaleSmaller, diceRotateSlowAmount, diceLowerAmount, diceScaleAmount,
              backgroundColors, preEventBgColor, elementBackground, elementParticleParent, elementParticles,
              preEventParticle, favourText, carousel, carouselFader, previewCarousel, buyButton, fullScreenButton,
              infoButton, tapToStopText, rollInstruction, allGainedMessage, bonusContainer, bonusGoldAmount,
              bonusGoldIcon, bonusXpAmount, bonusClaimButton, shardMeter, gachaTitle, realDice, bonus, chosenItemEffect,
              discardedItemEffect, diceTapEffect, diceStopEffect, carouselShaderFadeIn, carouselShaderFadeOut,
              backgroundLoop, beginSound, rotationLoop, claimSound);
PLAT_REGISTER(GachaDialogMediator, plat::Component);

// ---- Roll button ----

plat::Ref<plat::Button> GachaBuyButton::Button() {
    return button;
}

void GachaBuyButton::UpdatePriceInfo(int freeRolls, int price) {
    // Free rolls go before the price. With 2 free rolls and a price of 50 the free container
    // shows, and the 50 is still written into the hidden one.
    const bool free = freeRolls > 0;
    SetShown(freePriceContainer, free);
    SetShown(currencyPriceContainer, !free);
    // The injected language wins over the texts pointer that the mediator sets. With neither, the
    // free label is the bare number.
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
    // A day outside the list keeps the present colour instead of reading past its end.
    if (!elementBackground || dayOfWeek < 0 || dayOfWeek >= static_cast<int>(backgroundColors.size())) return;
    elementBackground->SetColour(backgroundColors[static_cast<std::size_t>(dayOfWeek)]);
}

void GachaDialog::SetBackgroundNeutral() {
    if (elementBackground) elementBackground->SetColour(preEventBgColor);
}

void GachaDialog::PlaceBackgroundEffect(const plat::Ref<plat::GameObject>& model) {
    if (!model) return;
    // The configured parent is preferred; without one the copy goes beside its model. The local
    // position, rotation and scale are reset next, so the copy sits squarely on its parent
    // wherever the model was authored.
    plat::Transform* parent = elementParticleParent ? static_cast<plat::Transform*>(elementParticleParent.Peek())
                                                    : model->Transform().Parent();
    elementParticle_ = model->Clone({.parent = parent});
    elementParticle_->Transform().SetLocalPosition(glm::vec3(0.0f));
    elementParticle_->Transform().SetLocalEulerAngles(glm::vec3(0.0f));
    elementParticle_->Transform().SetLocalScale(glm::vec3(1.0f));
    elementParticle_->SetActive(true);
}

void GachaDialog::ReplayBackgroundEffect() {
    // Callers check elementParticle_ first, as it is used here without a test. The object is
    // switched on before its systems are restarted, because StopBackgroundParticle switches it
    // off. Clearing drops the old particles, so the effect begins anew.
    elementParticle_->SetActive(true);
    for (const auto& system : elementParticle_->GetComponentsInChildren<plat::ParticleSystem>(true)) {
        system->Clear(false);
        system->Play(false);
    }
}

void GachaDialog::SetBackgroundElementEffects(int dayOfWeek) {
    // The same day keeps its copy and just replays it, which is what happens after an ordinary
    // roll. Another day destroys the copy and places a new one, and the colour changes with it.
    if (elementParticle_ && dayOfWeek == bgDay_) {
        ReplayBackgroundEffect();
        return;
    }
    if (elementParticle_) elementParticle_->Destroy();
    elementParticle_ = nullptr;
    // Remembered even when the day has no effect in the list, in which case elementParticle_ stays
    // null and the next call tries again.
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
    // With no effect in place yet, the neutral model and the neutral colour are set together.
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
    // Zero is the answer for text that does not start with a number, since the parse then leaves
    // the amount untouched. "120" gives 120 and an empty label gives 0.
    int amount = 0;
    std::from_chars(text.data(), text.data() + text.size(), amount);
    return amount;
}

void GachaDialog::SetBonusGoldAmount(int amount) {
    if (bonusGoldAmount) bonusGoldAmount->SetText(std::to_string(amount));
}

glm::vec3 GachaDialog::BonusGoldPosition() const {
    // The gold flies from the icon, or from the figure if there is no icon. With neither, the
    // origin is returned.
    if (bonusGoldIcon) return bonusGoldIcon->GameObject().Transform().Position();
    return bonusGoldAmount ? bonusGoldAmount->GameObject().Transform().Position() : glm::vec3(0.0f);
}

void GachaDialog::SetLayer(bool top) {
    DirectOpenDialog<>::SetLayer(top);
    if (!top) return;
    // The day's effect and the teasers draw with the dice, on the layer the dice keep.
    const int layer = DiceLayer();
    // No die was found, so there is no layer to copy and the effects stay on the one the base call
    // gave them.
    if (layer < 0) return;
    if (elementParticleParent) elementParticleParent->GameObject().SetLayer(layer, true);
    if (previewCarousel) previewCarousel->GameObject().SetLayer(layer, true);
}

int GachaDialog::DiceLayer() const {
    // The first die that is not being destroyed decides. The check matters because the set-up
    // destroys the template's dice, and such a die could otherwise still be met in the search.
    for (const auto& die : GameObject().GetComponentsInChildren<DiceView>(true))
        if (!die->GameObject().IsDestroyed()) return die->GameObject().Layer();
    return -1;
}

std::function<bool(plat::GameObject&)> GachaDialog::SetLayerPredicate() {
    // True for objects without a DiceView, so the predicate tells the dice apart from the rest of
    // the dialog.
    return [](plat::GameObject& object) { return !object.GetComponent<DiceView>(); };
}

plat::Ref<plat::Promise<>> GachaDialog::Hide(bool toStack, plat::Ref<plat::GameObject> content) {
    // A dialog stacked on top during a roll (the prize's card) leaves the machine standing behind it, as it was. Out
    // of a roll (the shop that a roll too dear opens) it is put away: the shop's masked lists do not show over it.
    if (toStack && standUnderStack_) return plat::ResolvedPromise();
    return DirectOpenDialog<>::Hide(toStack, std::move(content));
}

plat::Ref<plat::Promise<>> GachaDialog::SlowDiceRotate(const plat::Ref<IDiceView>& die, float,
                                                       std::function<void(float)> update) {
    // Three tweens run side by side on the die: its playback speed, its height and its size. The
    // returned promise resolves when the last of them has ended, and at once when there is no die.
    auto done = plat::MakePromise<>();
    if (!die) {
        done->Resolve();
        return done;
    }
    plat::GameObject& object = die->GameObject();
    plat::Transform& transform = object.Transform();
    // Shared by the three tweens and counted down from 3 as each ends. A tween counts whether it
    // completes or its owner is destroyed, so a die that vanishes midway does not leave the caller
    // waiting.
    auto left = std::make_shared<int>(3);
    auto ended = [done, left] {
        if (--*left == 0 && done->IsPending()) done->Resolve();
    };
    // The value runs from 1 to diceRotateSlowAmount and goes to the caller's function, which here
    // is the die's playback speed. The spin itself is applied in the mediator's Update.
    diceRotateSlowdown
        .Value(
            object, this,
            [update](float value) {
                if (update) update(value);
            },
            1.0f, diceRotateSlowAmount)
        .SetRealTime()
        .OnComplete(this, ended)
        .OnOwnerDestroyed(this, ended);
    // Height and size are factors of what the die has now, not fixed targets. A height of 2 with a
    // factor of 0.5 ends at 1, and calling this again on the same die without a reset would bring
    // it to 0.5.
    diceRotateLower.MoveLocalY(object, transform.LocalPosition().y * diceLowerAmount)
        .SetRealTime()
        .OnComplete(this, ended)
        .OnOwnerDestroyed(this, ended);
    diceScaleSmaller.Scale(object, transform.LocalScale() * diceScaleAmount, 1)
        .SetRealTime()
        .OnComplete(this, ended)
        .OnOwnerDestroyed(this, ended);
    return done;
}

// ---- Mediator ----

// The set-up comes before the base registration, which may open the dialog at once.
void GachaDialogMediator::OnRegister() {
    GachaDialog& dialog = *view;
    // The placeholder in the glass gives the die's size; no die of the template is kept.
    if (dialog.diceContainer) {
        // The size is read from the first child before the children are destroyed below. ResetDice
        // uses it for each roll. An empty container leaves diceScale at the value it had.
        for (plat::Transform* child : dialog.diceContainer->Children()) {
            diceScale = child->LocalScale();
            break;
        }
        // The loop walks a copy of the child list, so that destroying a child cannot disturb the
        // walk.
        for (plat::Transform* child : std::vector<plat::Transform*>(dialog.diceContainer->Children()))
            child->GameObject().Destroy();
    }
    for (const auto& die : dialog.GameObject().GetComponentsInChildren<DiceView>(true)) die->GameObject().Destroy();
    if (auto service = plat::Cast<Harrowdel::GachaService>(GachaService.Get())) {
        if (Experience) service->UseExperience(Experience.Get());
        if (Shop) {
            plat::Ref<IHardCurrencyShopDialog> shop = Shop.Get();
            // The service gets a function instead of the dialog, and the function holds its own
            // reference to the shop.
            service->openDiamondShop = [shop] {
                if (shop) shop->DirectOpen(ShopTab::Diamond);
            };
        }
    }
    if (dialog.fullScreenButton) dialog.fullScreenButton->onClick.AddListener(this, [this] { SlowDown(); });
    // The shard meter shows only while it counts a shard prize in.
    SetShown(dialog.shardMeter, false);
    if (ResourcesChanged) ResourcesChanged->AddListener(this, &GachaDialogMediator::ShowHeldGold);
    // The button stays off until OnOpen has shown the title and knows whether a roll is possible.
    if (dialog.buyButton && dialog.buyButton->button) dialog.buyButton->button->SetInteractable(false);
    if (MetaSettingsPromise)
        MetaSettingsPromise->Then(this, [this](const plat::Ref<IMetaSettings>& settings) { metaSettings = settings; });
    if (dialog.carousel) dialog.carousel->CreateItems();
    if (dialog.buyButton && Lang) dialog.buyButton->texts = Lang.Get().Get();
    // The buttons get their listeners once the service is ready, because Roll uses its data. The
    // die is made last, and that settles the promise OnPreOpen waits for.
    GachaService->Ready()->Then(this, [this] {
        GachaDialog& ready = *view;
        if (ready.buyButton && ready.buyButton->button)
            ready.buyButton->button->onClick.AddListener(this, [this] { Roll(); });
        if (ready.bonusClaimButton) ready.bonusClaimButton->onClick.AddListener(this, [this] { Claim(); });
        if (ready.infoButton)
            ready.infoButton->onClick.AddListener(this, [this] {
                if (HuntInfo && rollInfo) HuntInfo->DirectOpen(rollInfo);
            });
        CreateGachaDice();
    });
    DialogMediator::OnRegister();
}

void GachaDialogMediator::CreateGachaDice() {
    GachaDialog& dialog = *view;
    // An existing die is kept, and a missing builder ends in the warning below.
    if (!dice && DiceBuilder) {
        const DiceHandle& handle = AvailableDice->GachaDiceHandle();
        dice = DiceBuilder->Create(handle, 1, 1, true);
    }
    if (!dice) {
        Log::Warning("[GachaDialogMediator] the Wyrdlot's die could not be made");
        // Resolved even though there is no die, because OnPreOpen waits for this promise and the
        // dialog would otherwise not open. Later steps therefore test dice before using it.
        if (gachaDicePromise->IsPending()) gachaDicePromise->Resolve();
        return;
    }
    if (Resources) dice->Load(*Resources, false, false, true, false);
    plat::GameObject& object = dice->GameObject();
    object.Transform().SetParent(dialog.diceContainer.Peek(), false);
    object.SetLayer(dialog.diceContainer ? dialog.diceContainer->GameObject().Layer() : dialog.GameObject().Layer(),
                    true);
    object.SetActive(true);
    // The die stands in the glass, not on a tray: it casts no shadow there.
    if (plat::Ref<plat::GameObject> shadow = dice->Shadow()) shadow->SetActive(false);
    // The die's own tint, from its materials, is how it looks while it waits.
    if (auto mesh = object.GetComponent<DiceMesh>()) mesh->Rebuild();
    gachaDiceMaterial.clear();
    if (auto renderer = object.GetComponent<plat::MeshRenderer>())
        for (const auto& material : renderer->Materials()) gachaDiceMaterial.push_back(material);
    // Read before anything tints the die, since this colour is the resting look that TintDice
    // returns to after a roll.
    if (!gachaDiceMaterial.empty()) disabledDiceColor = gachaDiceMaterial.front()->GetColor("_Tint");
    ResetDice();
    if (gachaDicePromise->IsPending()) gachaDicePromise->Resolve();
}

void GachaDialogMediator::ResetDice() {
    // Undoes what a roll did to the die: SlowDiceRotate lowers and shrinks it and Update turns it.
    // Without this the next roll would start from the shrunken size and shrink it further.
    if (!dice) return;
    plat::Transform& transform = dice->GameObject().Transform();
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(diceScale);
    dice->SetOriginalPosition(glm::vec3(0.0f));
}

void GachaDialogMediator::TintDice(const plat::render::Color& color) {
    // The body's own materials, taken again each time: a rebuilt body has new ones.
    gachaDiceMaterial.clear();
    if (dice)
        if (auto renderer = dice->GameObject().GetComponent<plat::MeshRenderer>())
            for (const auto& material : renderer->Materials()) gachaDiceMaterial.push_back(material);
    for (const auto& material : gachaDiceMaterial)
        if (material) material->SetColor("_Tint", color);
}

plat::render::Color GachaDialogMediator::DiceTint() const {
    // The first material speaks for the whole body, because TintDice gives its materials one
    // colour. White is returned when there is no material.
    return gachaDiceMaterial.empty() ? plat::render::Color{1.0f} : gachaDiceMaterial.front()->GetColor("_Tint");
}

void GachaDialogMediator::PrepareRoll() {
    GachaDialog& dialog = *view;
    // The strip needs enough cards to fill its window and to run on to the prize. With 5 visible
    // and a distance of 20 the service is asked for at least 25; without a strip the figure is 8.
    const int minItems =
        dialog.carousel ? dialog.carousel->NumVisibles() + dialog.carousel->ChosenDistanceFromVisibles() : 8;
    // The outcome is made ready before the player taps, and Roll later hands this same object to
    // Hunt. An outcome with no choices means that there is nothing to win, and the message says
    // so.
    rollInfo = GachaService->GenerateRoll(minItems);
    const bool empty = rollInfo->AllChoices().empty();
    dialog.ShowAllGainedMessage(empty);
}

plat::Ref<plat::Promise<>> GachaDialogMediator::OnPreOpen(bool reshow) {
    // Shown again under a closing dialog in the middle of a roll: the roll goes on as it stands.
    if (reshow && rolling) return DialogMediator::OnPreOpen(reshow);
    GachaDialog& dialog = *view;
    // Closing stays blocked until OnOpen has shown the title, so that the dialog cannot be left
    // half prepared.
    SetCanBackButtonClose(false);
    dialog.ShowAllGainedMessage(false);
    if (dialog.buyButton) dialog.buyButton->UpdatePriceInfo(GachaService->FreeRolls(), GachaService->PriceToRoll());
    SetShown(dialog.fullScreenButton, false);
    SetShown(dialog.bonusContainer, false);
    SetShown(dialog.tapToStopText, false);
    SetShown(dialog.carouselFader, false);
    if (dialog.carousel) dialog.carousel->Clear();
    auto prepared = plat::MakePromise<>();
    // The opening waits for the die, which may still be in the making. The base class is called
    // last, when the die is reset and the roll prepared, and the caller's promise follows its
    // result.
    gachaDicePromise->Then(this, [this, reshow, prepared] {
        GachaDialog& ready = *view;
        ResetDice();
        TintDice(disabledDiceColor);
        if (dice) {
            dice->GameObject().SetActive(true);
            dice->SetState(DiceState::Resting);
            // A new bounce for the reset die; Update and SpinDown take the turning axis and force
            // from it.
            bounce = std::make_shared<HalfBounce>(dice);
        }
        playbacking = false;
        PrepareRoll();
        if (ready.infoButton) ready.infoButton->SetInteractable(false);
        DialogMediator::OnPreOpen(reshow)->Then(this, [prepared] { prepared->Resolve(); });
    });
    return prepared;
}

void GachaDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    SetCanBackButtonClose(false);
    GachaDialog& dialog = *view;
    if (dialog.buyButton && dialog.buyButton->button) dialog.buyButton->button->SetInteractable(false);
    // A dialog shown again during a roll keeps its running show. The button is already off by
    // then, and ResetForNextRoll turns it on again at the end.
    if (rolling) return;
    UpdateBackground();
    GachaService->Ready()->Then(this, [this] {
        StartPreviewCarousel();
        PlayShowHide(view->gachaTitle, true, nullptr)->Then(this, [this] {
            // Tested again because time passes while the title's effect plays, and a roll begun
            // meanwhile must not have its controls switched back.
            if (rolling) return;
            GachaDialog& ready = *view;
            const bool canRoll = GachaService->CanGacha();
            const bool any = rollInfo && !rollInfo->AllChoices().empty();
            Log::Info(fmt::format("[GachaDialogMediator] open: can roll {}, outcomes {}", canRoll,
                                  rollInfo ? rollInfo->Count() : 0));
            // Listeners hear that the dialog is ready before the button is enabled and closing is
            // allowed.
            ready.OnReady().Dispatch();
            if (ready.buyButton && ready.buyButton->button) ready.buyButton->button->SetInteractable(canRoll);
            SetCanBackButtonClose(true);
            if (ready.infoButton) ready.infoButton->SetInteractable(any);
            ResetInstruction();
            SetShown(ready.rollInstruction, canRoll);
        });
    });
}

void GachaDialogMediator::UpdateBackground() {
    GachaDialog& dialog = *view;
    const bool unlocked = metaSettings && Player->Data() &&
                          Player->Data()->progression.GetTotalProgress(metaSettings->DailyLevelLevel().mode) >=
                              metaSettings->DailyLevelLevel().level;
    const bool shown =
        unlocked && Player->Data() && static_cast<int>(Player->Data()->dice.size()) >= GachaService->NumScriptedDice();
    // The day's look needs three things: the progress reached, enough dice owned, and a prepared
    // roll to read the favoured element from. Otherwise the neutral effect shows and the favour
    // text is emptied.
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
    // The element is the index into the six keys, so 1 picks GachaFavourFire and 5 picks
    // GachaFavourMisfortune. The order of the keys must follow the enum, and the bound of 6 must
    // follow the number of keys.
    if (dialog.favourText && Lang && element >= 0 && element < 6) dialog.favourText->SetText(Lang->Get(keys[element]));
}

void GachaDialogMediator::StartPreviewCarousel() {
    plat::Ref<PreviewCarousel> ring = view->previewCarousel;
    if (!ring || !rollInfo) return;
    const auto& teasers = GachaService->BoostPreviews();
    if (teasers.empty()) return;
    // The ring is filled anew when it is empty or the favoured element has changed. Otherwise its
    // copies are used again and just the values are set below.
    if (ring->carouselObjects.empty() || rollInfo->boostedElement != ring->boostedElement) {
        for (const auto& object : ring->carouselObjects)
            if (object) object->Destroy();
        ring->carouselObjects.clear();
        // A day favours only a few dice, so their teasers come round again: the ring holds enough copies that none
        // is needed in two places at once.
        const int onRing =
            ring->carouselObjectSpacing > 0 ? static_cast<int>(ring->travelAngle) / ring->carouselObjectSpacing + 2 : 1;
        const std::size_t wanted = std::max(teasers.size(), static_cast<std::size_t>(std::max(onRing, 1)));
        // Passes over the teasers until enough copies exist: 3 teasers for 8 places take passes of
        // 3, 3 and 2. A pass that adds nothing ends the loop, which would otherwise run forever
        // when no prefab can be had.
        for (bool added = true; added && ring->carouselObjects.size() < wanted;) {
            added = false;
            for (const auto& teaser : teasers) {
                // The handle is a copy, so loading and unloading work on this one and not on the
                // service's list.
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
        // The ring's lists are set up after its objects are complete, and before InitValues and
        // enabling it.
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

plat::Ref<plat::Promise<>> GachaDialogMediator::PlayEffect(const EffectHandle& effect, plat::GameObject* on) {
    Effect* played = effect.Get();
    // An absent effect or target counts as finished at once. The steps of a roll can then be
    // chained without asking which effects a dialog has been given.
    plat::Ref<IEffector> effector = played && on ? played->Play(plat::Ref<plat::GameObject>(on)) : nullptr;
    if (!effector) return plat::ResolvedPromise();
    auto done = plat::MakePromise<>();
    // Success and failure both resolve the returned promise, so a broken effect does not stop the
    // roll halfway.
    effector->Promise()->Finally(this, [done] {
        if (done->IsPending()) done->Resolve();
    });
    return done;
}

plat::Ref<plat::Promise<>> GachaDialogMediator::PlayShowHide(const plat::Ref<ShowHide>& pair, bool show,
                                                             plat::GameObject* on) {
    if (!pair) return plat::ResolvedPromise();
    plat::Ref<IEffect> effect = show ? pair->Show() : pair->Hide();
    // The effect plays on the given object, or on the pair's own object when none is given.
    // ShowRealDice and PresentPrize pass the prize's die, and the title passes nothing.
    plat::GameObject* target = on ? on : &pair->GameObject();
    plat::Ref<IEffector> effector = effect ? effect->Play(plat::Ref<plat::GameObject>(target)) : nullptr;
    if (!effector) return plat::ResolvedPromise();
    auto done = plat::MakePromise<>();
    effector->Promise()->Finally(this, [done] {
        if (done->IsPending()) done->Resolve();
    });
    return done;
}

plat::Ref<plat::GameObject> GachaDialogMediator::PlaceParticles(plat::GameObject* model, plat::Transform* parent) {
    // A missing model or parent gives null, which is why callers test what they keep. The caller
    // also has to see to the removal of the copy, since nothing here does.
    if (!model || !parent) return {};
    plat::Ref<plat::GameObject> copy = model->Clone({.parent = parent});
    copy->Transform().SetLocalPosition(glm::vec3(0.0f));
    copy->Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy->Transform().SetLocalScale(glm::vec3(1.0f));
    copy->SetActive(true);
    return copy;
}

void GachaDialogMediator::TweenMusic(float to, float duration) {
    if (!AudioPlayer) return;
    // The fade starts from the volume heard now and not from a fixed level, so that one begun
    // during another does not jump.
    const float from = AudioPlayer->GetCurrentVolume("Music");
    plat::tween::Value(plat::Tweens(), static_cast<plat::Object*>(this), from, to, duration, [this](float volume) {
        if (AudioPlayer) AudioPlayer->SetVolume("Music", volume);
    }).SetRealTime();
}

void GachaDialogMediator::Roll() {
    GachaDialog& dialog = *view;
    // One roll at a time, and none before PrepareRoll has supplied an outcome.
    if (rolling || !rollInfo) return;
    Log::Info("[GachaDialogMediator] roll");
    rolling = true;
    SetCanBackButtonClose(false);
    if (dialog.buyButton && dialog.buyButton->button) dialog.buyButton->button->SetInteractable(false);
    // Taken before Hunt grants the outcome, so that the stored record carries the experience the
    // player had before this roll.
    const int experience = Player->Data()->experience;
    // A refused roll has changed just the flag, the button and the back key, and they are put back
    // here before returning.
    if (!GachaService->Hunt(*rollInfo)) {
        rolling = false;
        if (dialog.buyButton && dialog.buyButton->button) dialog.buyButton->button->SetInteractable(true);
        SetCanBackButtonClose(true);
        // A tap that buys nothing says why, rather than leaving the player to tap again and again.
        const int missing = GachaService->PriceToRoll() - Player->Data()->resources.Diamonds();
        if (GachaService->FreeRolls() < 1 && missing > 0 && Lang) SetInstruction(Lang->MissingDiamonds(missing));
        return;
    }
    dialog.SetStandUnderStack(true);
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
    // Marks this roll's save as unanswered; zero means that none is awaited. The answer, the
    // failure and the timeout lead to OnSaved, and the first of them clears the mark.
    saveGeneration_ = ++rolls_;
    // A write that never answers must not hold the screen: the roll is in the record, and the next save writes it.
    plat::Tweens()
        .DelayedCall(saveTimeout, this,
                     [this, roll = rolls_] {
                         // The timer holds the number of its own roll. If roll 1 was answered and
                         // roll 2 is now waiting, 2 differs from 1 and the old timer does nothing.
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
    // A call that comes while no save is awaited stops here, so that a late answer after the
    // timeout does not start the show again.
    if (saveGeneration_ == 0 || IsDestroyed() || !view) return;
    saveGeneration_ = 0;
    if (LoadingOverlay) {
        LoadingOverlay->ShowSpinner(false);
        LoadingOverlay->Hide(plat::Ref<plat::Object>(this));
    }
    SetMenuInteractable(false);
    // The bonus experience is in the record already; the bar holds it back until the claim counts it in.
    const int xp = rollInfo && rollInfo->Bonus ? rollInfo->Bonus->Xp() : 0;
    xpModifier = {};
    if (ResourceContainer)
        if (plat::Ref<IXpContainer> bar = ResourceContainer->XpContainer()) xpModifier = bar->HoldBack(xp);
    Present();
}

// The die comes up: the teasers and the day's effect give way, the trail and glow take the die, the music falls
// silent under the machine's hum, the title goes, the die lights up and hops, and the strip starts to run.
void GachaDialogMediator::Present() {
    GachaDialog& dialog = *view;
    if (dialog.previewCarousel) dialog.previewCarousel->FadeOut();
    dialog.StopBackgroundParticle();
    // The trail is placed on the background, not on the die, so it does not turn with it; Update
    // carries it along. The resting glow is a child of the die and follows by itself.
    rotateParticles = PlaceParticles(dialog.rotatingParticles.Peek(), dialog.diceBackground.Peek());
    restParticles = dice ? PlaceParticles(dialog.restingParticles.Peek(), &dice->GameObject().Transform()) : nullptr;
    SetShown(dialog.infoButton, false);
    if (auto close = dialog.CloseDialogButton()) close->GameObject().SetActive(false);
    SetShown(dialog.rollInstruction, false);
    SetShown(dialog.tapToStopText, true);
    SetShown(dialog.buyButton, false);
    // The high frame rate is requested under this object's name and given back under the same name
    // in ResetForNextRoll.
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), true);
    ResetDice();
    if (dice) bounce = std::make_shared<HalfBounce>(dice);
    TweenMusic(-80.0f, 0.3f);
    if (AudioPlayer && dialog.backgroundLoop)
        if (plat::AudioClipPtr clip = dialog.backgroundLoop->Clip())
            backgroundLoop = AudioPlayer->PlayOnLoop(clip, "Sfx", 0.5f);
    PlayShowHide(dialog.gachaTitle, false, nullptr)->Then(this, [this] {
        // Resolved by the tween's end, by the loss of its owner or at once without a die, so the
        // steps after it run in each case.
        auto lit = plat::MakePromise<>();
        if (dice) {
            plat::tween::Value(plat::Tweens(), &dice->GameObject(), 0.0f, 1.0f, 0.5f,
                               [this](float t) {
                                   const plat::render::Color& from = disabledDiceColor;
                                   // A blend from the resting tint to white: a channel of 0.4
                                   // stands at 0.7 when t is 0.5 and at 1 at the end.
                                   TintDice(from + (plat::render::Color(1.0f) - from) * t);
                               })
                .SetRealTime()
                .OnComplete(this, [lit] { lit->Resolve(); })
                .OnOwnerDestroyed(this, [lit] { lit->Resolve(); });
        } else {
            lit->Resolve();
        }
        lit->Then(this, [this] {
            GachaDialog& fading = *view;
            SetShown(fading.carouselFader, true);
            PlayEffect(fading.carouselShaderFadeIn, fading.carouselFader.Peek())->Then(this, [this] {
                PlaySound(view->beginSound);
                BounceDice()->Then(this, [this] {
                    GachaDialog& spinning = *view;
                    if (AudioPlayer && spinning.rotationLoop)
                        if (plat::AudioClipPtr clip = spinning.rotationLoop->Clip())
                            rotationLoop = AudioPlayer->PlayOnLoop(clip, "Sfx", 0.5f);
                    if (dice) dice->SetRestingAngle(glm::vec3(0.0f));
                    if (spinning.carousel) {
                        // The strip gets the outcome before it starts to run, since that outcome
                        // holds the prize it has to stop on.
                        spinning.carousel->SetRollInfo(rollInfo);
                        spinning.carousel->StartRolling();
                    }
                    // Called right after the strip starts, so the die slows while the strip is
                    // running.
                    SpinDown();
                });
            });
        });
    });
}

plat::Ref<plat::Promise<>> GachaDialogMediator::BounceDice() {
    auto landed = plat::MakePromise<>();
    if (!dice || !bounce) {
        landed->Resolve();
        return landed;
    }
    dice->SetState(DiceState::Rolling);
    // The callbacks hold their own references to the die and the bounce, so both outlast a change
    // of the mediator's fields during the hop.
    plat::Ref<IDiceView> die = dice;
    std::shared_ptr<HalfBounce> hop = bounce;
    plat::Transform& transform = die->GameObject().Transform();
    // Just the upward half is played, which is why half of the bounce's duration is used. A bounce
    // of 0.8 seconds rises for 0.4.
    plat::Tween up = plat::tween::MoveLocal(plat::Tweens(), transform, hop->MoveUp(), hop->BounceDuration() * 0.5f);
    if (plat::Ref<IDiceProperties> properties = die->Properties()) up.SetEase(properties->UpEasing());
    up.SetRealTime()
        .OnUpdate(this,
                  [die, hop](float) {
                      if (die.IsReadable())
                          hop->Rotate(plat::Engine::Current().Time().UnscaledDeltaTime(),
                                      die->GameObject().Transform());
                  })
        .OnComplete(this,
                    [die, landed] {
                        if (die.IsReadable()) die->SetState(DiceState::Rolled);
                        landed->Resolve();
                    })
        .OnOwnerDestroyed(this, [landed] { landed->Resolve(); });
    return landed;
}

void GachaDialogMediator::SpinDown() {
    // From now on Update turns the die about the bounce's axis, at a speed that starts at 1 and is
    // lowered by SlowDiceRotate.
    playbacking = true;
    dicePlaybackSpeed = 1.0f;
    if (bounce) rotateAxis = bounce->RotateAxis();
    if (dice) dice->SetState(DiceState::Resting);
    view->SlowDiceRotate(dice, 1.0f, [this](float speed) { dicePlaybackSpeed = speed; })->Then(this, [this] {
        // The full-screen button, which stops the strip, comes up when the die has settled. A tap
        // therefore finds the slowing tweens already ended.
        if (rolling) SetShown(view->fullScreenButton, true);
    });
}

void GachaDialogMediator::SlowDown() {
    GachaDialog& dialog = *view;
    rotationLoop.Stop(0.0f);
    SetShown(dialog.rollInstruction, false);
    // Hidden at the first tap, so that a second one cannot start the slowing twice.
    SetShown(dialog.fullScreenButton, false);
    SetShown(dialog.tapToStopText, false);
    // Kept aside because the ratio below is applied to the speed at the tap, not to the last value
    // written.
    const float startSpeed = dicePlaybackSpeed;
    // The strip's end and the die's change run at their own pace from here. This promise joins
    // them again: StripCleared resolves it and ShowRealDice waits for it before the card opens.
    stripCleared = plat::MakePromise<>();
    if (!dialog.carousel) stripCleared->Resolve();
    PlayEffect(dialog.diceTapEffect, dice ? &dice->GameObject() : nullptr)->Then(this, [this, startSpeed] {
        GachaDialog& tapped = *view;
        if (!tapped.carousel) {
            ShowRealDice();
            return;
        }
        tapped.carousel->StartSlowingDown(
            [this, startSpeed](float ratio) {
                // From a speed of 0.3, a ratio of 2 gives 0.15 and a ratio of 3 gives 0.1. A ratio
                // of zero is skipped, as it cannot be divided by.
                if (ratio > 0.0f) dicePlaybackSpeed = startSpeed / ratio;
            },
            [this](CarouselItem& prize) { StripDone(prize); }, [this](CarouselItem& prize) { Reveal(prize); });
    });
}

// The prize is near: a burst opens behind the die and the die turns into the prize's own die.
void GachaDialogMediator::Reveal(CarouselItem&) {
    GachaDialog& dialog = *view;
    if (dice && dialog.revealParticles && dialog.diceBackground) {
        revealEffect = PlaceParticles(dialog.revealParticles.Peek(), dialog.diceBackground.Peek());
        plat::Transform& burst = revealEffect->Transform();
        plat::Transform& die = dice->GameObject().Transform();
        burst.SetPosition(die.Position());
        burst.SetRotation(die.Rotation());
        // Half a unit towards the screen's camera, which looks along +z.
        burst.SetPosition(burst.Position() - glm::vec3(0.0f, 0.0f, 0.5f));
    }
    backgroundLoop.Stop(3.0f);
    PlayEffect(dialog.diceStopEffect, dice ? &dice->GameObject() : nullptr)->Then(this, [this] { ShowRealDice(); });
}

void GachaDialogMediator::ShowRealDice() {
    GachaDialog& dialog = *view;
    // The three effect copies belong to the machine's die and go with it. StripDone may have
    // removed the trail already, hence the tests.
    if (rotateParticles) rotateParticles->Destroy();
    if (restParticles) restParticles->Destroy();
    if (revealEffect) revealEffect->Destroy();
    rotateParticles = restParticles = revealEffect = nullptr;
    const std::shared_ptr<GachaRewardItem> chosen = rollInfo ? rollInfo->Chosen : nullptr;
    if (chosen && DiceBuilder && dice) {
        // The roll is granted already, so a new die is among the player's too.
        std::shared_ptr<Dice> owned = Player->Data()->FindDice(chosen->DiceName(), true);
        // A die the player owns is shown at its own level and evolution. One that is not found is
        // shown at level 1 with the evolution of the prize.
        const int level = owned ? owned->Level() : 1;
        const int evolution = owned ? owned->Evolution() : chosen->Evolution();
        rewardDice = DiceBuilder->Create(chosen->DiceName(), level, evolution, false);
        if (rewardDice) {
            // The card reads the die's skill for its name, charge and description, as the dice box's cards do.
            if (Resources) rewardDice->Load(*Resources, false, false, false, true);
            plat::GameObject& real = rewardDice->GameObject();
            plat::Transform& from = dice->GameObject().Transform();
            // The prize's die takes over parent, layer, place, rotation and size from the
            // machine's die, so that the exchange shows no jump. This comes before the old die is
            // hidden below.
            real.Transform().SetParent(from.Parent(), false);
            real.SetLayer(from.GameObject().Layer(), true);
            real.Transform().SetLocalPosition(from.LocalPosition());
            real.Transform().SetLocalRotation(from.LocalRotation());
            real.Transform().SetLocalScale(from.LocalScale());
            real.SetActive(true);
            if (plat::Ref<plat::GameObject> shadow = rewardDice->Shadow()) shadow->SetActive(false);
        }
    }
    if (dice) dice->GameObject().SetActive(false);
    PlayShowHide(dialog.realDice, true, rewardDice ? &rewardDice->GameObject() : nullptr)->Then(this, [this] {
        // The reference to this copy is dropped on purpose, since it hangs on the prize's die and
        // PresentPrize removes it from there.
        if (rewardDice) PlaceParticles(view->diceReceivedParicles.Peek(), &rewardDice->GameObject().Transform());
        // Stops the turning in Update, which acts on the machine's die that is now hidden.
        playbacking = false;
        // The card comes up once the strip has stopped and broken, so that it does not cover the strip's end.
        plat::Ref<plat::Promise<>> cleared = stripCleared;
        cleared->Then(this, [this] {
            PresentPrize()->Then(this, [this] {
                // The music returns to its normal level after the prize's card has closed and
                // before the bonus panel opens.
                TweenMusic(AudioPlayer ? AudioPlayer->GetNormalVolume("Music") : 0.0f, 0.5f);
                RunBonus()->Then(this, [this] { FinishRoll(); });
            });
        });
    });
}

// The strip has stopped on the prize with its window's cards already cut: each card plays its effect, the prize's
// or the others', and breaks when it ends; the prize's end also clears the strip.
void GachaDialogMediator::StripDone(CarouselItem& prize) {
    GachaDialog& dialog = *view;
    std::vector<plat::Ref<CarouselItem>> cards;
    // The cards are gathered before any is destroyed, because breaking them inside the walk would
    // change what is being walked over.
    if (dialog.carousel) dialog.carousel->ForVisibles([&cards](int, CarouselItem& card) { cards.emplace_back(&card); });
    // The prize may be missing from the visible cards. It is added then, since its end is what
    // clears the strip and lets the roll go on.
    if (std::find_if(cards.begin(), cards.end(), [&prize](const auto& card) { return card.Get() == &prize; }) ==
        cards.end())
        cards.emplace_back(&prize);
    for (const plat::Ref<CarouselItem>& card : cards) {
        const bool chosen = card.Get() == &prize;
        Effect* effect = chosen ? dialog.chosenItemEffect.Get() : dialog.discardedItemEffect.Get();
        plat::Ref<IEffector> effector =
            effect ? effect->Play(plat::Ref<plat::GameObject>(&card->GameObject())) : plat::Ref<IEffector>();
        // A card without an effect breaks at once. Among them just the prize calls StripCleared,
        // so the promise is resolved by that card and not by whichever ends first.
        auto ended = [this, card, chosen] {
            if (card) card->Destroy();
            if (chosen) StripCleared();
        };
        if (effector)
            effector->Promise()->Then(this, ended);
        else
            ended();
    }
    if (rotateParticles) rotateParticles->Destroy();
    rotateParticles = nullptr;
}

void GachaDialogMediator::StripCleared() {
    GachaDialog& dialog = *view;
    if (dialog.carousel) dialog.carousel->Clear();
    // Tested for pending because the promise may have been resolved before.
    if (stripCleared && stripCleared->IsPending()) stripCleared->Resolve();
}

// The prize in the dice info dialog: the player's first die to claim, any other die or shard pack to look at. A
// shard pack is counted in on the dialog's own shard meter first.
plat::Ref<plat::Promise<>> GachaDialogMediator::PresentPrize() {
    auto presented = plat::MakePromise<>();
    const std::shared_ptr<GachaRewardItem> chosen = rollInfo ? rollInfo->Chosen : nullptr;
    plat::Ref<IDiceView> die = rewardDice;
    // Without a prize, its die or the info dialog there is nothing to show, and the roll moves on
    // to the bonus.
    if (!chosen || !die || !DiceInfoDialog) {
        presented->Resolve();
        return presented;
    }
    const std::string name = chosen->DiceName();
    plat::Transform* parent = die->GameObject().Transform().Parent();
    const int layer = die->GameObject().Layer();
    const int level = die->Level();
    auto removeParticles = [die] {
        // Removes the particle systems that hang directly on the die, which is where ShowRealDice
        // put the received effect. Systems deeper in the die's own body have another parent and
        // stay.
        for (const auto& system : die->GameObject().GetComponentsInChildren<plat::ParticleSystem>(true))
            if (system->GameObject().Transform().Parent() == &die->GameObject().Transform())
                system->GameObject().Destroy();
    };
    if (chosen->NewDice()) {
        PlayShowHide(view->realDice, false, &die->GameObject())
            ->Then(this, [this, die, parent, layer, level, name, presented, removeParticles] {
                ResetDice();
                plat::Transform& transform = die->GameObject().Transform();
                transform.SetLocalPosition(glm::vec3(0.0f));
                transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                transform.SetLocalScale(diceScale);
                removeParticles();
                // The prize has been granted by now, so a count of 1 means that this die is the
                // player's first.
                const bool claim = Player->Data()->dice.size() == 1;
                CloseActionPromise closed = claim ? DiceInfoDialog->OpenClaim(die, parent, layer)
                                                  : DiceInfoDialog->OpenInfo(die, parent, layer, level);
                // The roll goes on however the card ends, be it closed or failed.
                closed->Finally(this, [this, die, name, presented] {
                    // The card hands the die back at the size and place it showed it; it stands in the glass again
                    // until the next roll.
                    if (die.IsReadable() && !die->GameObject().IsDestroyed()) {
                        // Its way back may still be running; it ends here.
                        plat::Tweens().Cancel(&die->GameObject());
                        plat::Transform& back = die->GameObject().Transform();
                        back.SetLocalPosition(glm::vec3(0.0f));
                        back.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                        back.SetLocalScale(diceScale);
                    }
                    // The new die is announced after its card has closed and the die is back in
                    // its place.
                    if (DiceAvailable) DiceAvailable->Dispatch(name, true);
                    presented->Resolve();
                });
            });
        return presented;
    }
    // The meter wakes, and takes its services, as it is switched on: before it starts to count.
    SetShown(view->shardMeter, true);
    // Without a meter the count is taken as finished, and the card opens directly.
    plat::Ref<plat::Promise<>> collected =
        view->shardMeter ? view->shardMeter->Collect(name, chosen->Shards(), 0) : plat::ResolvedPromise();
    collected->Finally(this, [this, die, parent, layer, level, presented, removeParticles] {
        PlayShowHide(view->realDice, false, &die->GameObject())
            ->Then(this, [this, die, parent, layer, level, presented, removeParticles] {
                removeParticles();
                DiceInfoDialog->OpenInfo(die, parent, layer, level)->Finally(this, [presented] {
                    presented->Resolve();
                });
            });
    });
    return presented;
}

plat::Ref<plat::Promise<>> GachaDialogMediator::RunBonus() {
    GachaDialog& dialog = *view;
    SetCanBackButtonClose(false);
    if (dialog.bonusClaimButton) dialog.bonusClaimButton->SetInteractable(true);
    infoScreenClosePromise = plat::MakePromise<>();
    // A local reference, because the field is set to null further down while this step still needs
    // its promise.
    plat::Ref<plat::Promise<>> claimed = infoScreenClosePromise;
    const int gold = rollInfo && rollInfo->Bonus ? rollInfo->Bonus->Gold() : 0;
    const int xp = rollInfo && rollInfo->Bonus ? rollInfo->Bonus->Xp() : 0;
    dialog.SetBonusGoldAmount(gold);
    if (dialog.bonusXpAmount) dialog.bonusXpAmount->SetText(std::to_string(xp));
    SetShown(dialog.bonusContainer, true);
    ShowHeldGold();
    auto done = plat::MakePromise<>();
    plat::Ref<plat::GameObject> panel = dialog.bonusContainer;
    // The back key is blocked while the panel comes in and is freed when its effect has ended.
    PlayShowHide(dialog.bonus, true, panel.Peek())->Then(this, [this] { SetCanBackButtonClose(true); });
    claimed->Then(this, [this, gold, done, panel] {
        GachaDialog& claiming = *view;
        // The bonus gold flies from its icon into the counter while the panel's figure counts down.
        const int flying = std::exchange(heldGold_, 0);
        plat::Ref<plat::Promise<>> flown = plat::ResolvedPromise();
        if (ResourceContainer)
            if (auto counter = ResourceContainer->Gold()) {
                if (flying > 0)
                    flown = counter->AddFrom(flying, claiming.BonusGoldPosition());
                else
                    counter->SetAmount(Player->Data()->resources.Gold());
            }
        // The countdown belongs to the figure, so that ending it leaves the mediator's other tweens running.
        plat::Ref<plat::GameObject> figure =
            claiming.bonusGoldAmount ? plat::Ref<plat::GameObject>(&claiming.bonusGoldAmount->GameObject()) : nullptr;
        if (figure)
            plat::tween::Value(plat::Tweens(), figure.Get(), static_cast<float>(gold), 0.0f, 1.0f, [this](float value) {
                // Rounded down, so with a bonus of 40 a value of 39.7 already reads 39.
                view->SetBonusGoldAmount(static_cast<int>(std::floor(value)));
            }).SetRealTime();
        flown->Finally(this, [this, done, panel, figure] {
            GachaDialog& landed = *view;
            // The flight and the countdown need not end together. The countdown is stopped first,
            // since a later step of it would write over the zero set next.
            if (figure) plat::Tweens().Cancel(figure.Get());
            landed.SetBonusGoldAmount(0);
            if (ResourcesChanged) ResourcesChanged->Dispatch();
            plat::Ref<plat::Promise<>> counted = plat::ResolvedPromise();
            if (ResourceContainer)
                if (plat::Ref<IXpContainer> bar = ResourceContainer->XpContainer()) {
                    const glm::vec3 from = landed.bonusXpAmount
                                               ? landed.bonusXpAmount->GameObject().Transform().Position()
                                               : glm::vec3(0.0f);
                    // The roll's level-up, if its bonus brought one, opens once the bar has filled.
                    const std::shared_ptr<GachaRewardItem> chosen = rollInfo ? rollInfo->Chosen : nullptr;
                    // The experience held back in OnSaved is counted in here, and xpModifier is
                    // emptied once that has ended.
                    counted =
                        bar->CollectHeld(xpModifier, from, chosen ? chosen->LevelUpInfo() : ExperienceLevelUpInfo{});
                }
            counted->Finally(this, [this, done, panel] {
                GachaDialog& closing = *view;
                xpModifier = {};
                infoScreenClosePromise = nullptr;
                // Not waited for: the fader's effect runs beside the panel's, and the panel's end
                // is what hides both and finishes the bonus.
                PlayEffect(closing.carouselShaderFadeOut, closing.carouselFader.Peek());
                PlayShowHide(closing.bonus, false, panel.Peek())->Then(this, [this, done] {
                    SetShown(view->bonusContainer, false);
                    SetShown(view->carouselFader, false);
                    done->Resolve();
                });
            });
        });
    });
    return done;
}

void GachaDialogMediator::ShowHeldGold() {
    // Called on each change of resources, so it has to do nothing when no gold is held or the
    // screen is going away. A balance of 500 with 40 held shows as 460.
    if (heldGold_ <= 0 || IsDestroyed() || !ResourceContainer || !Player || !Player->Data()) return;
    if (auto counter = ResourceContainer->Gold()) counter->SetAmount(Player->Data()->resources.Gold() - heldGold_);
}

void GachaDialogMediator::PlaySound(const std::shared_ptr<kestrel::audio::SoundClip>& sound) {
    if (!AudioPlayer || !sound) return;
    if (plat::AudioClipPtr clip = sound->Clip()) AudioPlayer->Play(clip, "Sfx", 0.0f);
}

void GachaDialogMediator::Claim() {
    // Works while the bonus waits for its claim. A second tap finds the promise settled and does
    // nothing.
    if (!infoScreenClosePromise || !infoScreenClosePromise->IsPending()) return;
    GachaDialog& dialog = *view;
    if (dialog.bonusClaimButton) dialog.bonusClaimButton->SetInteractable(false);
    PlaySound(dialog.claimSound);
    // The pending mark is cleared and saved before the promise is resolved, so the record is
    // settled before the gold starts to fly.
    Player->Data()->lastGachaOutput.isPending = false;
    Player->Save(nullptr);
    infoScreenClosePromise->Resolve();
}

// The roll is over: the price and the title come back, and the machine waits for the next roll.
void GachaDialogMediator::FinishRoll() {
    GachaDialog& dialog = *view;
    // The roll has used up a free roll or diamonds, so the label is refreshed before the button is
    // shown again.
    if (dialog.buyButton) dialog.buyButton->UpdatePriceInfo(GachaService->FreeRolls(), GachaService->PriceToRoll());
    PlayShowHide(dialog.gachaTitle, true, nullptr)->Then(this, [this] { ResetForNextRoll(); });
}

void GachaDialogMediator::ResetForNextRoll() {
    GachaDialog& dialog = *view;
    TintDice(disabledDiceColor);
    // This replaces rollInfo, so it must come after the bonus has been paid out from the old one.
    // UpdateBackground and StartPreviewCarousel below read the favoured element of the new one.
    PrepareRoll();
    const bool any = rollInfo && !rollInfo->AllChoices().empty();
    SetShown(dialog.buyButton, true);
    if (dialog.buyButton && dialog.buyButton->button) dialog.buyButton->button->SetInteractable(any);
    if (dialog.infoButton) dialog.infoButton->SetInteractable(any);
    UpdateBackground();
    if (dice) {
        // The layer is set again because the dialog may have changed it since the die was made.
        dice->GameObject().SetLayer(
            dialog.diceContainer ? dialog.diceContainer->GameObject().Layer() : dialog.GameObject().Layer(), true);
        ResetDice();
        dice->GameObject().SetActive(true);
        dice->SetState(DiceState::Resting);
    }
    if (auto close = dialog.CloseDialogButton()) {
        close->GameObject().SetActive(true);
        close->SetInteractable(true);
    }
    SetShown(dialog.infoButton, true);
    // The prize's die stood in the glass until now. It may already have been destroyed elsewhere,
    // so that is checked before destroying it.
    if (rewardDice && !rewardDice->GameObject().IsDestroyed()) rewardDice->GameObject().Destroy();
    rewardDice = nullptr;
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
    playbacking = false;
    // Cleared after the parts are back in place, as Roll accepts a tap once this is false. The
    // dialog then also gives up standing behind others.
    rolling = false;
    dialog.SetStandUnderStack(false);
    ResetInstruction();
    SetShown(dialog.rollInstruction, any);
    dialog.OnReset().Dispatch();
    SetMenuInteractable(true);
    SetCanBackButtonClose(true);
    StartPreviewCarousel();
}

void GachaDialogMediator::OnBackButtonPressed() {
    GachaDialog& dialog = *view;
    plat::Ref<plat::Button> claim = dialog.bonusClaimButton;
    // While the claim button can be pressed, the back key presses it, so that leaving the bonus
    // panel also records the claim.
    if (claim && dialog.State() == DialogState::Open && claim->GameObject().ActiveInHierarchy() && claim->Enabled() &&
        claim->Interactable()) {
        Claim();
    } else if (infoScreenClosePromise && infoScreenClosePromise->IsPending()) {
        infoScreenClosePromise->Resolve();
    } else {
        Close();
    }
}

void GachaDialogMediator::OnBackButtonPressedTutorial() {
    GachaDialog& dialog = *view;
    plat::Ref<plat::Button> claim = dialog.bonusClaimButton;
    // In the tutorial the back key can claim the bonus, but it does not close the dialog.
    if (claim && dialog.State() == DialogState::Open && claim->GameObject().ActiveInHierarchy() && claim->Enabled() &&
        claim->Interactable())
        Claim();
}

void GachaDialogMediator::DoClose() {
    // OnSaved locks the menu for a roll, and closing frees it here too.
    SetMenuInteractable(true);
}

void GachaDialogMediator::Update() {
    DialogMediator::Update();
    if (!view) return;
    // Unscaled time, in keeping with the real-time tweens of a roll, so the die turns on when the
    // game's time is slowed or stopped.
    const float delta = plat::Engine::Current().Time().UnscaledDeltaTime();
    // A force of 200, a frame of 0.02 seconds and a speed of 0.5 turn the die by 2 in this frame.
    if (playbacking && dice && bounce)
        dice->GameObject().Transform().Rotate(rotateAxis, bounce->RotateForce() * delta * dicePlaybackSpeed, true);
    if (rotateParticles && dice) {
        plat::Transform& trail = rotateParticles->Transform();
        trail.Rotate(view->swirlRotateAxis, view->trailParticleRotationAngleMultiplier, false);
        const glm::vec3 at = dice->GameObject().Transform().Position();
        // The trail follows the die in x and y but keeps its own z, so its depth against the die
        // does not change.
        trail.SetPosition({at.x, at.y, trail.Position().z});
    }
}

}  // namespace Harrowdel
