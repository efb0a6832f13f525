#include "game/meta/gacha/gacha_dialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "framework/core/log.h"
#include "framework/util/collections.h"
#include "framework/util/random.h"
#include "game/dice/dice_view.h"
#include "game/effects/effector.h"
#include "platform/core/reflect.h"
#include "platform/particles/particle_system.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/ease_codec.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

using kestrel::debug::Log;

PLAT_REGISTER(CarouselItem, kestrel::engine::EngineComponent, icon, newDiceInfoBg, shardsInfoBg, starsContainer,
              shardCountText, newDiceText, fishEyeSharpness, fishEyeWideness, scaleMultiplier, chunk, chunks,
              destroyEffect);
PLAT_REGISTER(Carousel, kestrel::engine::EngineComponent, itemPrefab, itemContainer, itemSpacing, baseRollSpeed,
              minCarouselSpeed, numVisibleItems, chosenDistanceFromVisibles, diceSelectedDistance, stopDistance,
              slowDownCurve);
PLAT_REGISTER(GachaBuyButton, kestrel::engine::EngineComponent, button, currencyPriceContainer, currencyPriceText,
              freePriceContainer, freePriceText);
PLAT_REGISTER(GachaDialog, Dialog, diceContainer, orb, orbGlow, prizeIcon, revealBurst, backgroundColors,
              preEventBgColor, elementBackground, elementParticleParent, elementParticles, preEventParticle, favourText,
              carousel, carouselFader, previewCarousel, buyButton, fullScreenButton, infoButton, tapToStopText,
              rollInstruction, allGainedMessage, bonusContainer, bonusGoldAmount, bonusXpAmount, bonusClaimButton,
              gachaTitle, chosenItemEffect, discardedItemEffect, orbSpinSpeed, diceRotateSlowAmount, spinDownTime,
              spinSound, revealSound, claimSound);
PLAT_REGISTER(GachaDialogMediator, plat::Component);

namespace {
void SetActive(plat::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
template <class C>
void SetActive(C* component, bool active) {
    if (component) component->GameObject().SetActive(active);
}
void SetSprite(plat::Image* image, const std::string& sprite) {
    if (!image || sprite.empty()) return;
    if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current())
        image->SetSprite(sprites->Find(sprite));
}
}  // namespace

// ---- Strip icon ----

void CarouselItem::SetInfo(std::shared_ptr<GachaRewardItem> item) {
    rewardItem_ = std::move(item);
    if (!rewardItem_) return;
    const bool newDice = rewardItem_->NewDice();
    SetActive(newDiceInfoBg, newDice);
    SetActive(newDiceText, newDice);
    SetActive(shardsInfoBg, !newDice);
    GameObject().SetName(rewardItem_->DiceName());
    SetSprite(icon, rewardItem_->Sprite());
    if (shardCountText) {
        shardCountText->GameObject().SetActive(!newDice);
        shardCountText->SetText("x" + std::to_string(rewardItem_->Shards()));
    }
    if (starsContainer) {
        std::vector<plat::Transform*> stars = starsContainer->Children();
        for (std::size_t i = 0; i < stars.size(); ++i)
            stars[i]->GameObject().SetActive(newDice && static_cast<int>(i) < rewardItem_->Evolution());
    }
}

void CarouselItem::SwapWith(CarouselItem& other) {
    std::shared_ptr<GachaRewardItem> mine = rewardItem_;
    SetInfo(other.rewardItem_);
    other.SetInfo(mine);
}

float CarouselItem::FishEyeScale(float distanceFromCentre) const {
    const float x = std::abs(distanceFromCentre) / fishEyeWideness;
    return 1.0f + scaleMultiplier * std::exp(-fishEyeSharpness * x * x - 0.9189385f);
}

void CarouselItem::Shatter(IFractureCreator& creator) {
    for (const auto& piece : pieces_)
        if (piece) piece->Destroy();
    pieces_.clear();
    if (!chunk || !icon || !icon->GameObject().ActiveSelf()) return;
    creator.CreateImageObjects(*icon, chunks, chunk->GameObject(), GameObject().Transform(), false, pieces_);
}

plat::Ref<plat::Promise<>> CarouselItem::Destroy() {
    plat::Ref<plat::Promise<>> done = plat::MakePromise<>();
    if (destroying_) {
        done->Resolve();
        return done;
    }
    destroying_ = true;
    for (const auto& piece : pieces_)
        if (piece) piece->SetActive(true);
    SetActive(newDiceInfoBg, false);
    SetActive(shardsInfoBg, false);
    SetActive(icon, false);
    plat::Ref<IEffector> effector;
    if (Effect* effect = destroyEffect.Get()) effector = effect->Play(plat::Ref<plat::GameObject>(&GameObject()));
    if (!effector) {
        GameObject().Destroy();
        done->Resolve();
        return done;
    }
    effector->Promise()->Then(this, [this, done] {
        GameObject().Destroy();
        done->Resolve();
    });
    return done;
}

// ---- Strip ----

void Carousel::SetRollInfo(std::shared_ptr<GachaRollInfo> roll) {
    rollInfo = std::move(roll);
    RebuildItems();
}

float Carousel::HalfScreen() const {
    auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
    return rect ? rect->Size().x / 2.0f : 540.0f;
}

void Carousel::CreateItems(int count) {
    if (!itemPrefab || !itemContainer) return;
    for (int i = itemContainer->ChildCount(); i < count; ++i) {
        plat::Ref<plat::GameObject> copy = itemPrefab->Clone();
        copy->Transform().SetParent(itemContainer, false);
        copy->SetActive(false);
    }
}

plat::Ref<CarouselItem> Carousel::CreateItem(const std::shared_ptr<GachaRewardItem>& item, int at) {
    if (!itemContainer || !itemPrefab) return nullptr;
    plat::Ref<plat::GameObject> object;
    if (at < itemContainer->ChildCount()) {
        object = &itemContainer->Child(at).GameObject();
    } else {
        object = itemPrefab->Clone();
        object->Transform().SetParent(itemContainer, false);
    }
    object->Transform().SetLocalPosition(glm::vec3(0.0f));
    object->Transform().SetLocalScale(glm::vec3(1.0f));
    object->Transform().SetLocalEulerAngles(glm::vec3(0.0f));
    plat::Ref<CarouselItem> view = object->GetComponent<CarouselItem>();
    if (view) view->SetInfo(item);
    return view;
}

void Carousel::Clear() {
    items.clear();
    if (!itemContainer) return;
    for (plat::Transform* child : itemContainer->Children()) child->GameObject().SetActive(false);
    itemContainer->GameObject().SetActive(false);
}

void Carousel::RebuildItems() {
    if (!rollInfo) return;
    rollOffset = 2.5f * HalfScreen();
    Clear();
    index = 0;
    // One snapshot of the buffer, shuffled and walked once: the buffer is refilled by every later call.
    std::vector<std::shared_ptr<GachaRewardItem>> all = rollInfo->AllChoices();
    kestrel::util::Collections::Shuffle(all);
    for (std::size_t i = 0; i < all.size(); ++i) {
        plat::Ref<CarouselItem> item = CreateItem(all[i], static_cast<int>(i));
        if (!item) continue;
        items.push_back(item);
        item->GameObject().Transform().SetLocalPosition(glm::vec3(rollOffset, 0.0f, 0.0f));
        item->GameObject().SetActive(static_cast<int>(i) < numVisibleItems);
    }
    rewardItemIndex = -1;
    chosenOne = rollInfo->Chosen;
}

void Carousel::StartRolling() {
    if (itemContainer) itemContainer->GameObject().SetActive(true);
    rollSpeed = baseRollSpeed;
}

void Carousel::StartSlowingDown(std::function<void(float)> update, ItemCallback done, ItemCallback within) {
    onUpdate = std::move(update);
    onDone = std::move(done);
    onWithinDistance = std::move(within);
}

int Carousel::AdjustIndex(int at) const {
    const int count = static_cast<int>(items.size());
    if (count == 0) return at;
    if (at < 0) return at + count;
    if (at >= count) return at % count;
    return at;
}

float Carousel::GetDistance(int at) const {
    if (at < 0 || at >= static_cast<int>(items.size()))
        throw std::out_of_range(fmt::format("GetDistance({}) [items.Count = {}]", at, items.size()));
    return std::abs(items[static_cast<std::size_t>(at)]->GameObject().Transform().LocalPosition().x);
}

bool Carousel::IsVisible(int itemIndex) const {
    const int count = static_cast<int>(items.size());
    for (int p = 0; p < numVisibleItems && p < count; ++p)
        if (AdjustIndex(index + p) == itemIndex) return true;
    return false;
}

void Carousel::ForVisibles(const std::function<void(int, CarouselItem&)>& action) {
    const int count = static_cast<int>(items.size());
    for (int p = 0; p < numVisibleItems && p < count; ++p)
        action(p, *items[static_cast<std::size_t>(AdjustIndex(index + p))]);
}

void Carousel::Place() {
    ForVisibles([this](int p, CarouselItem& item) {
        item.GameObject().Transform().SetLocalPosition(
            glm::vec3(itemSpacing * static_cast<float>(p) + rollOffset - HalfScreen(), 0.0f, 0.0f));
    });
}

// The window's icons are cut where they stand, ready to break once the dialog has played its effects on them.
void Carousel::ShatterVisibles() {
    IFractureCreator* creator = FractureCreator ? FractureCreator.Get().Get() : nullptr;
    if (!creator) return;
    ForVisibles([creator](int, CarouselItem& item) { item.Shatter(*creator); });
}

void Carousel::SetChosenItem() {
    if (items.empty()) return;
    rewardItemIndex = AdjustIndex(index + numVisibleItems + chosenDistanceFromVisibles);
    CarouselItem& prize = *items[static_cast<std::size_t>(rewardItemIndex)];
    prize.SetInfo(chosenOne);
    if (chosenOne) prize.GameObject().SetName(fmt::format("{} (reward)", chosenOne->DiceName()));
    const float x =
        rollOffset + itemSpacing * static_cast<float>(numVisibleItems + chosenDistanceFromVisibles) - HalfScreen();
    prize.GameObject().Transform().SetLocalPosition(glm::vec3(x, 0.0f, 0.0f));
    startDistance = x;
}

void Carousel::Reindex() {
    if (onDone && !Chosen()) SetChosenItem();
    const int count = static_cast<int>(items.size());
    CarouselItem& leaving = *items[static_cast<std::size_t>(AdjustIndex(index))];
    CarouselItem& entering = *items[static_cast<std::size_t>(AdjustIndex(index + numVisibleItems))];
    if (!Chosen() && index + numVisibleItems < count) {
        const int other = index > 0 ? kestrel::util::GlobalRandom().Range(0, index) : 0;
        entering.SwapWith(*items[static_cast<std::size_t>(other)]);
    }
    leaving.GameObject().SetActive(false);
    entering.GameObject().SetActive(true);
    index = AdjustIndex(index + 1);
    rollOffset += itemSpacing;
}

void Carousel::Step(float dt) {
    if (rollSpeed <= 0.0f || items.empty()) return;
    rollOffset -= rollSpeed * dt;
    const float d0 = GetDistance(index);
    Place();
    bool reindex = false;
    ForVisibles([&](int, CarouselItem& item) {
        if (item.GameObject().Transform().LocalPosition().x < -(itemSpacing + HalfScreen())) reindex = true;
    });
    if (Chosen() && !IsVisible(rewardItemIndex)) {
        auto& prize = items[static_cast<std::size_t>(rewardItemIndex)]->GameObject().Transform();
        glm::vec3 position = prize.LocalPosition();
        position.x -= std::abs(d0 - GetDistance(index));
        prize.SetLocalPosition(position);
    }
    if (reindex) Reindex();
    if (!Chosen()) return;
    if (onUpdate) onUpdate(std::clamp(rollSpeed / baseRollSpeed, 0.0f, 1.0f));
    CarouselItem& prize = *items[static_cast<std::size_t>(rewardItemIndex)];
    const float x = prize.GameObject().Transform().LocalPosition().x;
    const float c = std::abs(x);
    const float progress = startDistance != 0.0f ? 1.0f - c / startDistance : 1.0f;
    const float factor = slowDownCurve.IsEmpty() ? 1.0f - progress : slowDownCurve.Evaluate(progress);
    rollSpeed = std::max(minCarouselSpeed, factor * baseRollSpeed);
    if (c <= diceSelectedDistance && onWithinDistance) {
        ItemCallback within = std::move(onWithinDistance);
        onWithinDistance = nullptr;
        within(prize);
    }
    if (c < stopDistance || x < 0.0f) {
        rollSpeed = 0.0f;
        ShatterVisibles();
        ItemCallback done = std::move(onDone);
        onDone = nullptr;
        onUpdate = nullptr;
        onWithinDistance = nullptr;
        if (done) done(prize);
        index = 0;
        rewardItemIndex = -1;
    }
}

void Carousel::Update() {
    Step(plat::Engine::Current().Time().UnscaledDeltaTime());
}

void Carousel::LateUpdate() {
    for (auto& item : items) {
        if (!item || !item->GameObject().ActiveSelf()) continue;
        const float x = item->GameObject().Transform().LocalPosition().x;
        item->GameObject().Transform().SetLocalScale(glm::vec3(item->FishEyeScale(x)));
    }
}

// ---- Roll button ----

plat::Ref<plat::Button> GachaBuyButton::Button() {
    return button;
}

void GachaBuyButton::UpdatePriceInfo(int freeRolls, int price) {
    const bool free = freeRolls > 0;
    SetActive(freePriceContainer, free);
    SetActive(currencyPriceContainer, !free);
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

void GachaDialog::PlaceBackgroundEffect(plat::GameObject* model) {
    if (!model) return;
    plat::Transform* parent =
        elementParticleParent ? static_cast<plat::Transform*>(elementParticleParent) : model->Transform().Parent();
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
    SetActive(dialog.fullScreenButton, false);
    SetActive(dialog.bonusContainer, false);
    SetActive(dialog.tapToStopText, false);
    SetActive(dialog.prizeIcon, false);
    SetActive(dialog.revealBurst, false);
    SetActive(dialog.carouselFader, false);
    SetActive(dialog.orb, true);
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
    SetActive(dialog.rollInstruction, canRoll);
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
    PreviewCarousel* ring = view->previewCarousel;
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
                if (plat::Ref<plat::GameObject> copy = handle.Get(false, ring->rotator)) {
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
    SetActive(dialog.infoButton, false);
    if (auto close = dialog.CloseDialogButton()) close->GameObject().SetActive(false);
    SetActive(dialog.rollInstruction, false);
    SetActive(dialog.tapToStopText, true);
    SetActive(dialog.carouselFader, true);
    SetActive(dialog.gachaTitle, false);
    SetActive(dialog.buyButton, false);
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
        .OnComplete(this, [this] { SetActive(view->fullScreenButton, true); });
}

void GachaDialogMediator::SlowDown() {
    GachaDialog& dialog = *view;
    SetActive(dialog.fullScreenButton, false);
    SetActive(dialog.tapToStopText, false);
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
    SetActive(dialog.orb, false);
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
    SetActive(dialog.carouselFader, false);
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
    plat::Transform* parent = view->diceContainer;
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
    SetActive(dialog.bonusContainer, true);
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
    SetActive(dialog.bonusContainer, false);
    ResetForNextRoll();
}

void GachaDialogMediator::ResetForNextRoll() {
    GachaDialog& dialog = *view;
    PrepareRoll();
    const bool any = rollInfo && !rollInfo->AllChoices().empty();
    SetActive(dialog.buyButton, true);
    if (dialog.buyButton && dialog.buyButton->button) dialog.buyButton->button->SetInteractable(any);
    SetActive(dialog.infoButton, true);
    if (dialog.infoButton) dialog.infoButton->SetInteractable(any);
    if (auto close = dialog.CloseDialogButton()) {
        close->GameObject().SetActive(true);
        close->SetInteractable(true);
    }
    UpdateBackground();
    SetActive(dialog.prizeIcon, false);
    SetActive(dialog.revealBurst, false);
    SetActive(dialog.orb, true);
    // The orb waits upright again, as it stood when the dialog opened.
    spinAngle = 0.0f;
    if (dialog.orb) dialog.orb->GameObject().Transform().SetLocalEulerAngles(glm::vec3(0.0f));
    SetActive(dialog.gachaTitle, true);
    ResetInstruction();
    SetActive(dialog.rollInstruction, any);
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
