/*
 * Draws one die's card and the badge that tells when a die can be evolved, summoned or levelled
 * up. The card is filled from outside: Init takes the die, then the lock state, the shard limit
 * and the shard count switch parts of it on or off, the count being judged against the other two.
 * When the card's mediator registers, it sets the die turning, hands it to the badge and fills in
 * the name and element background. The badge's own mediator listens to the upgrade service and
 * turns each status into an icon and a pulse.
 */
#include "game/meta/dice/box/dice_box_item.h"

#include <algorithm>

#include "framework/engine/auto_rotate.h"
#include "framework/util/random.h"
#include "game/dice/dice_view.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(DiceLevelUpNotification, kestrel::engine::EngineComponent, animationContainer, icon, shardIcon, levelIcon,
              pulser);
PLAT_REGISTER(DiceBoxItem, kestrel::engine::EngineComponent, levelUpNotificationRoot, dicePosition, diceName, power,
              level, levelBackground, portrait, infoButton, container, shardMeter, craftButton, star, emptyStar,
              starImages, faceImages, selectButton, selectImage, swapImage, background, boxBackground,
              selectedBackground, unavailableReason, glow, glowPulseTime, unavailableColor, notAllowedColor);

namespace {

// Gives an empty reference when no sprite library is current or the name is empty, so callers need
// no check before the lookup.
plat::render::SpriteRef SpriteNamed(const std::string& name) {
    plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
    if (!sprites || name.empty()) return {};
    return sprites->Find(name);
}

}  // namespace

// The badge.

void DiceLevelUpNotification::Awake() {
    EngineComponent::Awake();
    if (animationContainer) animationContainer->SetActive(false);
    if (!icon) {
        auto images = GameObject().GetComponentsInChildren<plat::Image>(true);
        if (!images.empty()) icon = images.front();
    }
}

// The event makes the mediator listen anew, and it reads the die's name at that moment, so the
// name has to be set before the die. Setting the same die again raises nothing.
void DiceLevelUpNotification::SetDice(plat::Ref<IDiceView> dice) {
    if (dice == dice_) return;
    dice_ = std::move(dice);
    onDiceSet_.Dispatch();
}

// Evolving wins over levelling: with both flags true the shard icon shows. With both false the
// container is hidden and its pulse cancelled.
void DiceLevelUpNotification::SetVisuals(bool canEvolve, bool canLevelUp) {
    if (icon) {
        // With no level icon configured, the sprite the image starts with serves as one; its name
        // must be kept before the shard icon replaces it, or there would be nothing to return to.
        if (levelIcon.empty() && icon->Sprite()) levelIcon = icon->Sprite()->name;
        const std::string& sprite = canEvolve ? shardIcon : levelIcon;
        if (!sprite.empty()) icon->SetSprite(SpriteNamed(sprite));
    }
    bool show = canEvolve || canLevelUp;
    if (!animationContainer) return;
    animationContainer->SetActive(show);
    if (show) {
        pulser.Pulse(*animationContainer);
        pulsing_ = true;
    } else {
        pulser.Cancel(*animationContainer);
        pulsing_ = false;
    }
}

void DiceLevelUpNotificationMediator::OnRegister() {
    ViewMediator::OnRegister();
    registered_ = true;
    UpdateListener();
    view->OnDiceSet().AddListener(this, &DiceLevelUpNotificationMediator::UpdateListener);
}

void DiceLevelUpNotificationMediator::OnRemove() {
    StopListening();
    if (view.IsReadable()) view->OnDiceSet().RemoveListener(this, &DiceLevelUpNotificationMediator::UpdateListener);
    ViewMediator::OnRemove();
}

// Until OnRegister has run this does nothing, since the first subscription is made there. After
// that it restores what OnDisable took away, and listening anew brings the badge up to date with a
// die set in the meantime.
void DiceLevelUpNotificationMediator::OnEnable() {
    if (!registered_ || !view) return;
    UpdateListener();
    view->OnDiceSet().AddListener(this, &DiceLevelUpNotificationMediator::UpdateListener);
}

void DiceLevelUpNotificationMediator::OnDisable() {
    if (view.IsReadable()) view->OnDiceSet().RemoveListener(this, &DiceLevelUpNotificationMediator::UpdateListener);
    StopListening();
}

// No die name is given, so the same call ends listening both for a single die and for all. The
// service is checked first because this also runs during teardown, when it may already be gone.
void DiceLevelUpNotificationMediator::StopListening() {
    if (DiceUpgradeService.Get().IsReadable())
        DiceUpgradeService->Unlisten(IDiceUpgradeService::Callback(this, &DiceLevelUpNotificationMediator::OnStatus));
}

// Drops the earlier subscription first, so a badge given another die no longer hears about the old
// one. The badge stays blank until a status arrives; without a die name it listens to the service
// as a whole.
void DiceLevelUpNotificationMediator::UpdateListener() {
    StopListening();
    if (!view) return;
    view->SetVisuals(false, false);
    if (!DiceUpgradeService) return;
    IDiceUpgradeService::Callback callback(this, &DiceLevelUpNotificationMediator::OnStatus);
    if (!view->DiceName().empty())
        DiceUpgradeService->Listen(view->DiceName(), callback);
    else
        DiceUpgradeService->Listen(callback);
}

// Summoning shares the shard icon with evolving, so either flag is passed on as the first
// argument.
void DiceLevelUpNotificationMediator::OnStatus(DiceUpgradeArgs status) {
    if (IsDestroyed() || !view.IsReadable()) return;
    view->SetVisuals(status.canEvolve || status.canSummon, status.canLevelUpWithShards);
}

// The card.

void DiceBoxItem::Awake() {
    EngineComponent::Awake();
    if (glow) {
        // The configured alpha is recorded before SetEvolvable sets it to zero, because it is the
        // peak of the glow's pulse.
        originalGlowAlpha_ = glow->TweenColor().w;
        glow->GameObject().SetActive(false);
    }
}

void DiceBoxItem::OnDestroy() {
    modifiedByAllow_.clear();
    EngineComponent::OnDestroy();
}

void DiceBoxItem::Show(const plat::Ref<plat::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

void DiceBoxItem::SetDiceNameKey(std::string name) {
    diceNameKey_ = std::move(name);
    GameObject().SetName(diceNameKey_);
}

// Leaves the container hidden until MakeActive. The die object itself is moved under the card, and
// its local position, rotation and scale are reset so that a pose from elsewhere does not shift or
// stretch it there.
void DiceBoxItem::Init(plat::Ref<IDiceView> dice, plat::Ref<IStatCounter> statCounter) {
    statCounter_ = std::move(statCounter);
    dice_ = std::move(dice);
    Show(container, false);
    if (portrait && dice_) {
        portrait->SetSprite(SpriteNamed(dice_->Thumbnail()));
        portrait->SetPreserveAspect(true);
    }
    if (dice_ && dicePosition) {
        auto* component = dynamic_cast<plat::Component*>(plat::AsObject(dice_.Get()));
        if (!component) return;
        plat::Transform& transform = component->GameObject().Transform();
        transform.SetParent(dicePosition.Get(), false);
        transform.SetLocalPosition(glm::vec3(0));
        transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
        transform.SetLocalScale(glm::vec3(1));
    }
    UpdateShardMeterVisibility();
    allowed_ = true;
}

// Call this before SetShards, which reads the lock state to decide whether the die can be crafted.
void DiceBoxItem::SetLocked(bool locked) {
    locked_ = locked;
    if (portrait) {
        // A die found stands in its card itself; the clear portrait still takes the card's taps.
        portrait->GameObject().SetActive(true);
        portrait->SetColour(locked ? unavailableColor : glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    }
    UpdateShardMeterVisibility();
    if (level) level->GameObject().SetActive(!locked);
    // The parent of the power text is switched, so whatever else sits under that parent disappears
    // with the number.
    if (power) Show(plat::Ref<plat::GameObject>(&power->GameObject().Transform().Parent()->GameObject()), !locked);
    // The reason text gives way when the shards already suffice to craft the die.
    if (unavailableReason) unavailableReason->GameObject().SetActive(locked && !craftable_);
    RefreshLevel();
    for (const auto& image : starImages)
        if (image) image->GameObject().SetActive(!locked);
}

// A locked card gets only its level text here; power and stars are left as they were.
void DiceBoxItem::RefreshLevel() {
    if (!dice_) return;
    if (level) level->SetText(std::to_string(dice_->Level()));
    if (locked_) return;
    if (power && statCounter_)
        power->SetText(std::to_string(statCounter_->GetPowerValue(dice_, dice_->Level(), dice_->Evolution())));
    // Star i is filled once the evolution reaches i + 1: at evolution 2, stars 0 and 1 are filled
    // and star 2, which needs 3, is empty.
    for (std::size_t i = 0; i < starImages.size(); ++i)
        if (starImages[i])
            starImages[i]->SetSprite(SpriteNamed(dice_->Evolution() >= static_cast<int>(i) + 1 ? star : emptyStar));
}

void DiceBoxItem::Refresh() {
    if (level) level->SetText(locked_ || !dice_ ? std::string() : std::to_string(dice_->Level()));
}

// A locked die always shows its meter, as shards go towards crafting it. An owned one shows it
// only while a further evolution remains.
void DiceBoxItem::UpdateShardMeterVisibility() {
    bool show = locked_ || (dice_ && dice_->Evolution() < Dice::MaxEvolution);
    if (shardMeter) shardMeter->GameObject().SetActive(show);
}

void DiceBoxItem::UpdateShardMeter() {
    if (shardMeter) shardMeter->SetAmount(shards_, maxShards_);
}

// A new limit also resets the count to zero and hides the craft button, so SetShards has to follow
// it, not precede it.
void DiceBoxItem::SetMaxShards(int max) {
    maxShards_ = max;
    shards_ = 0;
    craftable_ = false;
    UpdateShardMeter();
    Show(craftButton ? plat::Ref<plat::GameObject>(&craftButton->GameObject()) : plat::Ref<plat::GameObject>(), false);
    if (unavailableReason) unavailableReason->GameObject().SetActive(locked_);
    UpdateShardMeterVisibility();
}

void DiceBoxItem::SetShards(int amount) {
    shards_ = amount;
    UpdateShardMeter();
    // With a limit of 10, a locked die is craftable at 10 shards but not at 9. The test for at
    // least 1 keeps a card whose limit is still 0 from counting as craftable with no shards.
    craftable_ = locked_ && maxShards_ >= 1 && amount >= maxShards_;
    if (craftButton) craftButton->GameObject().SetActive(craftable_);
    if (craftable_ && unavailableReason) unavailableReason->GameObject().SetActive(false);
    UpdateShardMeterVisibility();
    Refresh();
}

void DiceBoxItem::SetEvolvable(bool evolvable) {
    // Repeating the current state returns here, so frequent refreshes do not restart the pulse.
    if (!glow || glowOn_ == evolvable) return;
    glowOn_ = evolvable;
    plat::Tweens().Cancel(&glow->GameObject());
    glow->GameObject().SetActive(evolvable);
    if (!evolvable) return;
    // The pulse starts from full transparency and swings between that and the recorded alpha.
    glm::vec4 colour = glow->TweenColor();
    colour.w = 0;
    glow->SetColour(colour);
    plat::tween::Alpha(plat::Tweens(), glow->GameObject(), originalGlowAlpha_, glowPulseTime).SetPingPong(-1);
}

void DiceBoxItem::SetSelectMode(bool diceInUse) {
    diceInUse_ = diceInUse;
    // The button's target graphic follows the image that is shown, so its press and hover feedback
    // appears on the visible one.
    if (selectButton) selectButton->SetTargetGraphic(diceInUse ? swapImage.Get() : selectImage.Get());
    if (selectImage) selectImage->GameObject().SetActive(!diceInUse);
    if (swapImage) swapImage->GameObject().SetActive(diceInUse);
}

void DiceBoxItem::SetBackground(bool currentDice) {
    if (background) background->SetSprite(SpriteNamed(currentDice ? selectedBackground : boxBackground));
}

// A card with an active select or craft button takes its full height, otherwise only that of its
// container. With a card of 300 and a container of 240, that gives 300 or 240. The full height is
// read once and kept, so later resizing of the card does not change it.
float DiceBoxItem::GetHeight() {
    auto* own = dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
    if (fullHeight_ == 0 && own) fullHeight_ = own->SizeDelta().y;
    bool button = (selectButton && selectButton->GameObject().ActiveSelf()) ||
                  (craftButton && craftButton->GameObject().ActiveSelf());
    if (button || !container) return fullHeight_;
    auto* body = dynamic_cast<plat::RectTransform*>(&container->Transform());
    return body ? body->SizeDelta().y : fullHeight_;
}

void DiceBoxItem::ScaleOriginal() {
    if (portrait) portrait->GameObject().Transform().SetLocalScale(glm::vec3(1, 1, 0));
}

void DiceBoxItem::MakeActive() {
    Show(container, true);
}

// Tints every graphic under the card and remembers its earlier colour for ResetAllowState.
// Multiplying keeps the clear portrait of an owned die clear, since its alpha stays 0.
void DiceBoxItem::SetNonAllowed() {
    for (const auto& graphic : GameObject().GetComponentsInChildren<plat::Graphic>(true)) {
        // A graphic already recorded is skipped, so a second call does not darken it twice: 0.8
        // tinted by 0.5 stays at 0.4 instead of falling to 0.2.
        if (modifiedByAllow_.count(graphic.Get())) continue;
        glm::vec4 before = graphic->TweenColor();
        modifiedByAllow_[graphic.Get()] = {graphic, before};
        graphic->SetColour(before * notAllowedColor);
    }
    if (selectButton) selectButton->GameObject().SetActive(false);
    if (infoButton) infoButton->SetInteractable(false);
    allowed_ = false;
}

// Restores the recorded colours, so a colour given to a graphic while the card was tinted is lost.
// Graphics destroyed since then are passed over.
void DiceBoxItem::ResetAllowState() {
    for (auto& [key, entry] : modifiedByAllow_)
        if (entry.first.IsReadable()) entry.first->SetColour(entry.second);
    modifiedByAllow_.clear();
    if (selectButton) selectButton->GameObject().SetActive(true);
    if (infoButton) infoButton->SetInteractable(true);
    allowed_ = true;
}

plat::Ref<DiceLevelUpNotification> DiceBoxItem::LevelUpNotification() const {
    if (!levelUpNotificationRoot) return {};
    return levelUpNotificationRoot->GetComponentInChildren<DiceLevelUpNotification>(true);
}

// The die and its name key must be in place before this runs: without a die it returns at once,
// and the spin, badge, name and background are not set up.
void DiceBoxItemMediator::OnRegister() {
    ViewMediator::OnRegister();
    DiceBoxItem& card = *view;
    plat::Ref<IDiceView> dice = card.Dice();
    if (!dice) return;
    // The die turns slowly about its own axes from a pose of its own, in place.
    if (auto* body = dynamic_cast<plat::Component*>(plat::AsObject(dice.Get()))) {
        kestrel::util::RandomSource& random = kestrel::util::GlobalRandom();
        glm::vec3 angles{random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)};
        body->Transform().SetLocalRotation(glm::quat(glm::radians(angles)));
        plat::Ref<AutoRotate> spin = body->GameObject().GetOrAddComponent<AutoRotate>();
        // Each axis turns at up to 3 degrees a second either way, so a full turn about one axis
        // takes at least 120 seconds.
        spin->rotateDegreesPerSecond.degrees = {random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f),
                                                random.Range(-3.0f, 3.0f)};
    }
    // A die with a single level has nothing to level up to, so its badge is given no die.
    if (dice->Progression().Levels().size() > 1)
        if (auto badge = card.LevelUpNotification()) {
            badge->SetDiceName(card.DiceNameKey());
            badge->SetDice(dice);
        }
    if (card.diceName && Lang) card.diceName->SetText(Lang->Get(card.DiceNameKey()));
    if (card.levelBackground && Elements) {
        // The elements may arrive after the card is gone, so the callback holds its own reference
        // and checks that the card is still readable before touching it.
        plat::Ref<DiceBoxItem> keep = view;
        Elements.Get()->Then(this, [keep, dice](plat::Ref<IElements> elements) {
            if (!keep.IsReadable() || !elements || !keep->levelBackground) return;
            const std::string& sprite = elements->GetElement(dice->Element()).Sprite();
            if (!sprite.empty()) keep->levelBackground->SetSprite(SpriteNamed(sprite));
        });
    }
}

}  // namespace Harrowdel
