/*
 * Runs the dialog that shows one die: its card, the back side of that card, and the level-up,
 * evolve and craft actions. Opening fills the card and moves the die into it; closing sends an
 * owned die back to its parent. An action changes the player's record first and then plays
 * effects, whose end refreshes the buttons and texts and gives the input back. When gold is short,
 * the missing-resources dialog is asked before anything is paid, and an effect that cannot play
 * yet waits in a scheduled member until the card is shown again.
 */
#include "game/meta/dice/info/dice_info_mediator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "framework/core/promise_util.h"
#include "framework/engine/auto_rotate.h"
#include "framework/engine/particle_helpers.h"
#include "framework/engine/target_framerate.h"
#include "framework/engine/toucher.h"
#include "framework/io/resource_manager.h"
#include "game/data/board_records.h"
#include "game/data/dice_record.h"
#include "game/data/feature_records.h"
#include "game/data/gacha_settings.h"
#include "game/data/shop_catalogue.h"
#include "game/dice/dice_signals.h"
#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "game/dice/player_skill.h"
#include "game/effects/effector.h"
#include "game/effects/state_effects.h"
#include "game/localization/icon_tokens.h"
#include "game/localization/lang.h"
#include "game/meta/dice/info/dice_upgrade_rules.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/particles/particle_system.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "platform/world/camera.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

PLAT_REGISTER(DiceInfoDialogMediator, plat::Component);

namespace Rules = DiceUpgradeRules;

namespace {

void SetActive(const plat::Ref<plat::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <class T>
void SetShown(const plat::Ref<T>& component, bool shown) {
    if (component) component->GameObject().SetActive(shown);
}

// Skill texts name the faces by tokens ("[d]"); they show as the faces' small pictures.
void SetText(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(ExpandIconTokens(value));
}

void SetColour(const plat::Ref<plat::Graphic>& graphic, plat::Color colour) {
    if (graphic) graphic->SetColour({colour.r, colour.g, colour.b, colour.a});
}

// The lengths of the first three matrix columns are the world scale per axis, whatever the
// rotation. Signs are lost, and a parent scaled to nothing gives zeros, which SetDiceParent tests
// for.
glm::vec3 WorldScale(const plat::Transform& transform) {
    const glm::mat4& m = transform.LocalToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Brings each angle into the range from 0 up to 360 degrees. fmod keeps the sign of its input, so
// -450 becomes -90 and then 270, while 450 becomes 90.
glm::vec3 Positive(glm::vec3 degrees) {
    for (int i = 0; i < 3; ++i) {
        degrees[i] = std::fmod(degrees[i], 360.0f);
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    }
    return degrees;
}

std::string Multiplier(float value) {
    // Two decimals are printed so that zeros are stripped only behind the point: 1.50 gives 1.5x,
    // and 10.00 stops at the point and gives 10x.
    std::string text = fmt::format("{:.2f}", value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + "x";
}

// Removes every click listener, then binds one.
template <class O, class F>
void Rebind(const plat::Ref<plat::Button>& button, O* owner, F&& fn) {
    if (!button) return;
    // The card is set up again on each showing; without the clearing, one click would run several
    // handlers.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(owner, std::forward<F>(fn));
}

}  // namespace

// --- What the rules read ---

std::shared_ptr<Player> DiceInfoDialogMediator::PlayerData() const {
    // Without a syncable the result is empty, which the callers read as no player: gold 0 and
    // player level 1 for the buttons.
    return SyncablePlayer ? SyncablePlayer->Data() : std::shared_ptr<Player>();
}

plat::Ref<IDiceView> DiceInfoDialogMediator::Dice() const {
    return view ? view->Info().dice : plat::Ref<IDiceView>();
}

DiceInfoMode DiceInfoDialogMediator::Mode() const {
    return view ? view->Info().DialogMode() : DiceInfoMode::Info;
}

std::shared_ptr<Harrowdel::Dice> DiceInfoDialogMediator::DiceModel() const {
    std::shared_ptr<Player> player = PlayerData();
    plat::Ref<IDiceView> dice = Dice();
    if (!player || !dice) return {};
    // The record is found by the name of the die's game object, so that name has to match the
    // player's data. A record may exist for a die that is still locked, which is why DiceIsOwned
    // also asks Unlocked.
    return player->FindDice(dice->GameObject().Name(), false);
}

bool DiceInfoDialogMediator::DiceIsOwned() const {
    auto record = DiceModel();
    return record && record->Unlocked();
}

std::string DiceInfoDialogMediator::Text(const std::string& key) {
    // Needs a view. Without a language table the key itself is returned, so the label is still
    // filled.
    return view->Lang ? view->Lang->Get(key) : key;
}

int DiceInfoDialogMediator::Power(int level, int evolution) {
    plat::Ref<IDiceView> dice = Dice();
    // A scene without a stat counter gets 0, and InitValues hides the power there. The front of
    // the card asks with 0 and 0, the back side with explicit levels.
    if (!StatCounter || !dice) return 0;
    return StatCounter->GetPowerValue(dice, level, evolution);
}

float DiceInfoDialogMediator::AttackMultiplier(int evolution) const {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice) return 1.0f;
    // The search goes by the entry's own level and not by its position, so the list needs no
    // particular order. An evolution without an entry counts as 1, shown as 1x.
    for (const DiceEvolution& entry : dice->Progression().Evolutions())
        if (entry.Level() == evolution) return entry.AttackMultiplier();
    return 1.0f;
}

// --- Life cycle ---

void DiceInfoDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    for (std::size_t i = 0; i < view->starsBs.size(); ++i) {
        if (!view->starsBs[i]) continue;
        plat::Ref<HoldButton> hold = view->starsBs[i]->GameObject().GetComponent<HoldButton>();
        if (!hold) continue;
        // Evolutions count from 1, so the star at index 0 previews evolution 1. The handler keeps
        // its own copy of the number, since i moves on.
        const int step = static_cast<int>(i) + 1;
        hold->OnMouseDown.AddListener(this, [this, step] { SetEvolutionInfo(step); });
        hold->OnMouseUp.AddListener(this, [this] { UpdateEvolutionInfo(); });
        // Sliding off a held star ends the preview as well; otherwise the back side could keep the
        // text of a step that is no longer pressed.
        hold->OnMouseExit.AddListener(this, [this] { UpdateEvolutionInfo(); });
    }
    view->onClosingReturn = [this] { return ReturnDiceOnClosing(); };
}

plat::Ref<plat::Promise<>> DiceInfoDialogMediator::OnPreOpen(bool reshow) {
    plat::Ref<plat::Promise<>> base = DialogMediator::OnPreOpen(reshow);
    if (ResourcesChanged) ResourcesChanged->Dispatch();
    plat::Ref<IDiceView> dice = Dice();
    if (!dice) return base;
    if (Mode() == DiceInfoMode::InGame) dice->GameObject().SetActive(true);
    allowParticles = true;
    // A fresh opening records scale and rotation anew. A reshow keeps the stored ones, because the
    // die sits in the card by then and its pose there is not the one to return to.
    if (!reshow) firstShowDone = false;
    InitPreOpen();
    if (!firstShowDone) {
        originalScale = dice->GameObject().Transform().LocalScale();
        originalRotation = Positive(dice->GameObject().Transform().LocalEulerAngles());
        firstShowDone = true;
    }
    // The last session may have ended on the back side or in the middle of a turn, so the card is
    // put on its front before the buttons are bound.
    ResetFlipping();
    Rebind(view->evolveButton, this, [this] { OnEvolveClicked(); });
    Rebind(view->infoButton, this, [this] {
        // The badge is given half the flip time, which is the moment Flip switches the front off.
        view->HideEvolutionBadgeEffect(view->flipTime * 0.5f);
        Flip(view->frontContent.Get(), view->backsideContent.Get());
    });
    Rebind(view->backsideFlipButton, this, [this] { Flip(view->backsideContent.Get(), view->frontContent.Get()); });
    Rebind(view->backsideCloseButton, this, [this] { Close(); });
    if (AudioPlayer) {
        float from = AudioPlayer->GetCurrentVolumeRelativeToNormal("Music");
        float to = view->musicVolumeChange;
        // The fade begins at the present relative volume and not at a fixed one, so opening during
        // another fade makes no jump.
        plat::tween::Value(plat::Tweens(), this, from, to, 0.5f,
                           [this](float v) { AudioPlayer->SetVolumeRelativeToNormal("Music", v); });
        // Only a fresh opening starts the loop. There is one handle for it, and overwriting a
        // running one would leave ReturnDiceOnClosing without the loop it has to stop.
        if (!reshow && view->backgroundLoop) {
            backgroundLoop = AudioPlayer->PlayOnLoop(view->backgroundLoop, "Sfx", 0.5f, 0.0f);
            if (backgroundLoop.IsValid()) backgroundLoop.SetMaxVolume(view->backgroundLoopVolume);
        }
    }
    return base;
}

void DiceInfoDialogMediator::InitPreOpen() {
    plat::Ref<IDiceView> dice = Dice();
    diamondsAvailableToPurchase = 0;
    if (HardCurrencyPrices) {
        try {
            // A logic_error from the price list is expected here: the amount falls back to 0 and
            // the card still opens.
            diamondsAvailableToPurchase = HardCurrencyPrices->LargestDiamondPack().diamondsChinaAndroid;
        } catch (const std::logic_error&) {
            diamondsAvailableToPurchase = 0;
        }
    }
    EnableAutoMoveRotate(false);
    // An effect that was put off while the card was away plays now. Its completion refreshes the
    // buttons, so the plain fill belongs to the last branch, where nothing is waiting.
    if (levelUpAnimationScheduled) {
        (void)DoLevelUpProcedure(view->levelUpEffect.Get(), false);
    } else if (craftScheduled) {
        // DoCraft takes the pointer by value, and must, since its first step resets
        // craftScheduled; its own copy keeps the record.
        DoCraft(craftScheduled);
    } else {
        InitValues();
    }
    levelUpAnimationScheduled = false;
    if (plat::Ref<plat::CanvasGroup> group = view->CanvasGroup()) group->SetAlpha(1.0f);
    if (view->dicePosition) {
        plat::RectTransform* anchor =
            Mode() == DiceInfoMode::Select ? view->newDicePositionContainer.Get() : view->dicePositionContainer.Get();
        if (anchor) view->dicePosition->SetParent(anchor, false);
        // The holder's local pose is reset because an earlier session may have left it turned by
        // AutoRotate or scaled to 0 by a flip.
        view->dicePosition->SetLocalPosition(glm::vec3(0.0f));
        view->dicePosition->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        view->dicePosition->SetLocalScale(glm::vec3(1.0f));
    }
    // After the missing-resources dialog the die is already in the card, so its arrival is not
    // played a second time.
    MoveDice(!returnFromMissingResourcesDialog);
    returnFromMissingResourcesDialog = false;
    UpdateColors();
}

void DiceInfoDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    SetCanvasInteractable(true);
}

void DiceInfoDialogMediator::MoveDice(bool animated) {
    if (animated) {
        // Turning waits for the die's arrival. The flight is a move in the holder's local space,
        // so a holder that already turned would bend its path.
        MoveDiceToCorrectPosition()->Then(this, [this] {
            SetChargedParticles(true);
            StartDicePositionRotation();
        });
        return;
    }
    StartDicePositionRotation();
    SetChargedParticles(true);
}

void DiceInfoDialogMediator::SetDiceParent() {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice || !view->dicePosition) return;
    // While the card pops in its content has no size yet, so the die cannot keep its world pose; it takes its
    // place in the card at once and grows into it there.
    const bool keepWorld = glm::all(glm::greaterThan(glm::abs(WorldScale(*view->dicePosition)), glm::vec3(1e-4f)));
    dice->GameObject().Transform().SetParent(view->dicePosition.Get(), keepWorld);
    if (!keepWorld) dice->GameObject().Transform().SetLocalPosition(glm::vec3(0.0f));
    // The die shares the dialog's layer while it is in the card; DoClose puts the stored layer
    // back.
    dice->GameObject().SetLayer(view->GameObject().Layer(), true);
}

plat::Ref<plat::Promise<>> DiceInfoDialogMediator::MoveDiceToCorrectPosition() {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice || !view->dicePosition) return plat::ResolvedPromise();
    plat::Transform& transform = dice->GameObject().Transform();
    const DiceInfoPositioner positioner = view->Positioner();
    Effect* examine = view->examineDice.Get();
    // On a repeated call the die is already under the holder, so the reparenting and the flight
    // are skipped and only the effect or the final pose remains.
    if (transform.Parent() != view->dicePosition.Get()) {
        SetDiceParent();
        if (DiceIsOwned()) {
            if (positioner.animateMove && examine) {
                // The die flies from its place into the card, at its card size: the examine effect swells it from
                // there.
                transform.SetLocalScale(view->examineScale);
                plat::tween::MoveLocal(plat::Tweens(), transform, glm::vec3(0.0f), examine->Duration())
                    .SetEase(plat::Ease::OutCubic);
            } else {
                transform.SetLocalPosition(glm::vec3(0.0f));
                transform.SetLocalScale(view->examineScale);
            }
        }
    }
    const DiceInfoMode mode = Mode();
    // Info, InGame and Select use the examine effect whenever there is one; other modes, such as
    // Claim, use it only if the positioner moves the die.
    const bool animate = mode == DiceInfoMode::Info || mode == DiceInfoMode::InGame || mode == DiceInfoMode::Select ||
                         positioner.animateMove;
    if (animate && examine) {
        if (view->TargetFramerate) view->TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), true);
        plat::Ref<IEffector> played = examine->Play(GameObjectRef(&dice->GameObject()));
        if (played) {
            plat::Ref<plat::Promise<>> promise = played->Promise();
            // Finally is used rather than Then, so the frame rate request also ends when the
            // effect fails.
            promise->Finally(this, [this] {
                if (view->TargetFramerate)
                    view->TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
            });
            return promise;
        }
    }
    // Without an effect the die takes its end pose in one step, and the caller gets a resolved
    // promise and can go on in the same way.
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalScale(view->examineScale);
    return plat::ResolvedPromise();
}

void DiceInfoDialogMediator::StartDicePositionRotation() {
    if (!view->Positioner().autoRotate || !view->dicePosition) return;
    plat::GameObject& position = view->dicePosition->GameObject();
    // The holder turns and not the die, so the die's local pose is left alone. The component is
    // reused on later openings; at 90 degrees a second a full turn takes four seconds.
    plat::Ref<AutoRotate> rotate = position.GetComponent<AutoRotate>();
    if (!rotate) rotate = position.AddComponent<AutoRotate>();
    rotate->rotateDegreesPerSecond = {glm::vec3(0.0f, 90.0f, 0.0f), false};
    rotate->SetEnabled(true);
}

void DiceInfoDialogMediator::EnableAutoMoveRotate(bool enable) {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice) return;
    // This is the rotation component the die brought along, separate from the holder's. It is off
    // while the die is in the card and on again after the return; a die without one is left as it
    // is.
    if (plat::Ref<AutoRotate> own = dice->GameObject().GetComponent<AutoRotate>()) own->SetEnabled(enable);
}

void DiceInfoDialogMediator::SetChargedParticles(bool on) {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice || !dice->GlowParticles()) return;
    // The first call clones the glow particles under the die and stores the copy on it, so later
    // calls find it and make no second one.
    if (on && !dice->ChargedParticles()) {
        plat::CloneOptions options;
        options.parent = &dice->GameObject().Transform();
        plat::Ref<plat::GameObject> copy = dice->GlowParticles()->GameObject().Clone(options);
        if (copy)
            if (auto particles = copy->GetComponent<plat::ParticleSystem>()) dice->SetChargedParticles(particles);
    }
    // Switching on also needs an active dialog and allowParticles. Closing clears that flag first,
    // so an arrival that completes late cannot light the particles on a die that is leaving.
    kestrel::engine::SwitchParticles(dice->ChargedParticles(), IsActiveAndEnabled() && allowParticles && on);
}

void DiceInfoDialogMediator::InitSelectButton() {
    if (!view->selectButton) return;
    // The listeners go before the mode is tested, so a button hidden outside Select mode keeps no
    // handler from an earlier opening.
    view->selectButton->onClick.RemoveAllListeners();
    const bool select = Mode() == DiceInfoMode::Select;
    view->selectButton->GameObject().SetActive(select);
    if (!select) return;
    const std::string& sprite = view->Info().diceSelected ? view->swapImage : view->selectImage;
    if (plat::Ref<plat::Image> image = view->selectButton->GameObject().GetComponent<plat::Image>())
        if (!sprite.empty()) image->SetSprite(plat::SpriteLibrary::Shared().Find(sprite));
    view->selectButton->onClick.AddListener(this, [this] { SelectDice(); });
}

void DiceInfoDialogMediator::SelectDice() {
    plat::Ref<IDiceView> dice = Dice();
    // The die's name becomes the close result, which tells the opener which die was chosen.
    if (dice) Close(dice->GameObject().Name());
}

// The die goes back while the dialog hides; the close waits for it.
plat::Ref<plat::Promise<>> DiceInfoDialogMediator::ReturnDiceOnClosing() {
    allowParticles = false;
    plat::Ref<IDiceView> dice = Dice();
    const DiceInfoMode mode = Mode();
    // In the remaining modes, such as Claim, the holder changes to the other slot but keeps its
    // world pose, so the die does not jump as the dialog hides.
    if (view->dicePosition && mode != DiceInfoMode::Info && mode != DiceInfoMode::InGame &&
        mode != DiceInfoMode::Select && view->newDicePositionContainer)
        view->dicePosition->SetParent(view->newDicePositionContainer.Get(), true);
    if (AudioPlayer) {
        float from = AudioPlayer->GetCurrentVolumeRelativeToNormal("Music");
        plat::tween::Value(plat::Tweens(), this, from, 0.0f, 0.5f,
                           [this](float v) { AudioPlayer->SetVolumeRelativeToNormal("Music", v); });
    }
    if (backgroundLoop.IsValid()) backgroundLoop.Stop(0.5f);
    backgroundLoop = {};
    if (!dice) return plat::ResolvedPromise();
    SetChargedParticles(false);
    dice->SetLevel(view->Info().originalLevel);
    // An unowned die and a claimed one are not flown home, so the close has nothing to wait for.
    if (!DiceIsOwned() || mode == DiceInfoMode::Claim) return plat::ResolvedPromise();
    // The end of the flight needs these values later, so it works from its own copy and not from
    // the view's current info.
    const DiceInfo info = view->Info();
    const DiceInfoPositioner positioner = view->Positioner();
    plat::Transform& transform = dice->GameObject().Transform();
    transform.SetParent(info.originalParent.Peek(), true);
    Effect* back = view->returnDice.Get();
    // The scale and rotation tweens take the length of the return effect, so that all three end
    // together. Where the die does not fly, the time is 0.
    const float t = positioner.animateMove && back ? back->Duration() : 0.0f;
    plat::tween::Scale(plat::Tweens(), transform, originalScale, t);
    if (info.retainRotation) plat::tween::Rotate(plat::Tweens(), transform, originalRotation, t);
    auto finish = [this, dice, info] {
        if (!dice) return;
        // The stored angles are written once more, so the die ends on them exactly, whatever the
        // tween and the effect left. Only then may its own rotation start again.
        if (info.retainRotation) dice->GameObject().Transform().SetLocalEulerAngles(originalRotation);
        EnableAutoMoveRotate(true);
    };
    plat::Ref<IEffector> played =
        positioner.animateMove && back ? back->Play(GameObjectRef(&dice->GameObject())) : plat::Ref<IEffector>();
    if (!played) {
        // The tweens above cover scale and rotation but not position, so without the effect it has
        // to be set here.
        transform.SetLocalPosition(info.originalPosition);
        finish();
        return plat::ResolvedPromise();
    }
    auto done = plat::MakePromise<>();
    // The close waits for this promise. Finally makes sure a failed effect still resolves it and
    // does not keep the dialog open.
    played->Promise()->Finally(this, [finish, done] {
        finish();
        done->Resolve();
    });
    return done;
}

void DiceInfoDialogMediator::DoClose() {
    if (view->portraitPosition)
        for (plat::Transform* child : view->portraitPosition->Children()) child->GameObject().Destroy();
    plat::Ref<IDiceView> dice = Dice();
    if (dice) {
        dice->GameObject().SetLayer(view->Info().originalLayer, true);
        // ReturnDiceOnClosing leaves an unowned die in place, so its scale is restored at this
        // point.
        if (!DiceIsOwned()) dice->GameObject().Transform().SetLocalScale(originalScale);
    }
    if (view->dicePosition) view->dicePosition->SetLocalPosition(glm::vec3(0.0f));
}

void DiceInfoDialogMediator::OnBackButtonPressed() {
    if (view->State() != DialogState::Open) return;
    // A button counts only if it could also be tapped at this moment: shown with all its parents,
    // enabled and interactable.
    auto usable = [](const plat::Ref<plat::Button>& button) {
        return button && button->GameObject().ActiveInHierarchy() && button->Enabled() && button->Interactable();
    };
    if (usable(view->levelUp)) {
        view->levelUp->onClick.Dispatch();
    } else if (usable(view->backsideCloseButton)) {
        view->backsideCloseButton->onClick.Dispatch();
    }
}

void DiceInfoDialogMediator::Update() {
    const plat::Ref<plat::Button>& badgeClose = view->evolutionBadgeCloseButton;
    // The special path is for one case: the evolution badge is up while the back button may not
    // close the dialog. The press then goes to the badge's close button; otherwise the base class
    // handles it.
    if (CanBackButtonClose() || !view->EvolutionBadgeShown() || !badgeClose) {
        DialogMediator::Update();
        return;
    }
    if (!Input || !Input->BackButtonUp() || view->State() != DialogState::Open) return;
    if (LoadingOverlay && LoadingOverlay->IsVisible()) return;
    // The press belongs to the topmost dialog, so one lying beneath another must not react to it.
    plat::Ref<IDialog> top = DialogStack->Top();
    if (!top || !top->Equals(view.Get())) return;
    if (badgeClose->GameObject().ActiveInHierarchy() && badgeClose->Enabled() && badgeClose->Interactable())
        badgeClose->onClick.Dispatch();
}

void DiceInfoDialogMediator::OnBackButtonPressedTutorial() {
    // Only the tutorial that teaches the level-up lets the back press spend gold; under any other it does nothing.
    if (view->State() != DialogState::Open || !TutorialState || !TutorialState->BackPressesLevelUp()) return;
    if (view->levelUp && view->levelUp->GameObject().ActiveInHierarchy() && view->levelUp->Enabled() &&
        view->levelUp->Interactable())
        view->levelUp->onClick.Dispatch();
}

void DiceInfoDialogMediator::SetCanvasInteractable(bool interactable) {
    if (plat::Ref<plat::CanvasGroup> group = view->CanvasGroup()) group->SetInteractable(interactable);
}

void DiceInfoDialogMediator::SetResourceBarInteractable(bool interactable) {
    if (ResourceBars) ResourceBars->SetInteractable(interactable);
}

void DiceInfoDialogMediator::Save(bool always) {
    if (!SyncablePlayer) return;
    (void)SyncablePlayer->SaveNow(always ? kestrel::network::RetryPolicy::Always() : nullptr);
}

// --- Buttons ---

void DiceInfoDialogMediator::InitLevelUpButton() {
    plat::Ref<IDiceView> dice = Dice();
    std::shared_ptr<Player> player = PlayerData();
    if (!dice || !view->levelUp) return;
    // The rules work on plain numbers, and each has a fallback. Without a player or prices the
    // button still gets a state, from no gold, player level 1 and one gold per diamond.
    Rules::LevelUpInputs in;
    in.mode = Mode();
    in.owned = DiceIsOwned();
    in.gold = player ? player->resources.Gold() : 0;
    in.diamonds = player ? player->resources.Diamonds() : 0;
    in.playerLevel = player ? player->playerLevel : 1;
    in.diamondsAvailableToPurchase = diamondsAvailableToPurchase;
    in.goldPerDiamond = HardCurrencyPrices ? HardCurrencyPrices->OutOfGoldDiamondToGoldRate() : 1.0f;
    const Rules::LevelUpButton state = Rules::LevelUpButtonState(*dice, in);

    // The claim part runs in every mode.
    if (plat::Ref<plat::Button> close = view->CloseDialogButton()) close->GameObject().SetActive(true);
    SetText(view->levelUpText, Text("LevelUp"));
    // The button is set up anew after each action, and the branches below add their own handler.
    // Clearing first keeps one click to one action.
    view->levelUp->onClick.RemoveAllListeners();
    SetActive(view->coinCost, true);
    view->levelUp->GameObject().SetActive(true);
    switch (state.kind) {
        case Rules::LevelUpKind::Hunt:
        case Rules::LevelUpKind::Claim: {
            // Both kinds turn the level-up button into a close button: Hunt closes with its own
            // action, Claim with the default one. A claim also hides the dialog's close button.
            const bool hunt = state.kind == Rules::LevelUpKind::Hunt;
            view->SetLevelUpText(false, false);
            SetShown(view->levelUpDiamondIndicator, false);
            SetText(view->levelUpText, Text(hunt ? "GachaRollButton" : "Claim"));
            view->levelUp->SetInteractable(true);
            if (!hunt)
                if (plat::Ref<plat::Button> close = view->CloseDialogButton()) close->GameObject().SetActive(false);
            view->levelUp->onClick.AddListener(this, [this, hunt] {
                Close(hunt ? std::string(DiceInfoCloseAction::Hunt) : std::string(DefaultCloseAction));
            });
            return;
        }
        case Rules::LevelUpKind::Hidden:
            view->levelUp->onClick.AddListener(this, [this] { LevelUpWithCoins(); });
            view->levelUp->GameObject().SetActive(false);
            view->SetLevelUpText(false, false);
            return;
        case Rules::LevelUpKind::LevelUp:
            break;
    }
    view->levelUp->onClick.AddListener(this, [this] { LevelUpWithCoins(); });
    view->SetLevelUpText(false, false);
    SetText(view->coinCostText, std::to_string(state.price));
    view->SetLevelUpButtonActive(state.interactable, state.capped, state.capLevel);
    SetShown(view->levelUpDiamondIndicator, state.diamondIndicator);
}

void DiceInfoDialogMediator::InitEvolveButton() {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice || !view->evolveButton) return;
    std::shared_ptr<Player> player = PlayerData();
    auto record = DiceModel();
    // The price depends on the evolution the die starts at, not on the one it has now; without the
    // feature record it is 0.
    const int craftingCost = DiceFeature ? DiceFeature->GetCraftingCost(dice->StartEvolution()) : 0;
    const Rules::EvolveButton state =
        Rules::EvolveButtonState(*dice, Mode(), record.get(), player ? player->playerLevel : 1, craftingCost);
    view->evolveButton->GameObject().SetActive(state.shown);
    if (!state.shown) return;
    view->evolveButton->SetInteractable(state.interactable);
    SetActive(view->evolveParticles, state.interactable);
    // The evolve label and the shard text take turns: evolveLabel shows one and hides the other.
    SetShown(view->evolveText, state.evolveLabel);
    if (state.evolveLabel) SetText(view->evolveText, Text(state.craftLabel ? "CraftDice" : "Evolve"));
    SetShown(view->levelUpShardsText, !state.evolveLabel);
    SetActive(view->craftingCost, state.craftPriceShown);
    SetText(view->craftingCostText, std::to_string(state.craftPrice));
    // A disabled button says what it waits for, as the level-up button names the player level it needs.
    SetActive(view->shardsNeeded, state.shardsMissing > 0 || state.playerLevelNeeded > 0);
    // Missing shards take precedence. If the die lacks 5 shards and the player's level is too low
    // as well, the text names the shards.
    if (view->Lang && state.shardsMissing > 0)
        SetText(view->shardsNeededText, view->Lang->ShardsToEvolve(state.shardsMissing));
    else if (view->Lang && state.playerLevelNeeded > 0)
        SetText(view->shardsNeededText, view->Lang->PlayerLevelRequired(state.playerLevelNeeded));
}

void DiceInfoDialogMediator::UpdateShardsMeter() {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice || !view->shards) return;
    auto record = DiceModel();
    // A die without a record shows 0 against its target, so the meter is filled for dice not yet
    // collected too.
    view->shards->SetAmount(record ? record->Shards() : 0, Rules::ShardMeterTarget(*dice, Mode()));
}

void DiceInfoDialogMediator::OnEvolveClicked() {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice) return;
    // One button serves three actions. The rules choose from the die, the mode and craftAllowed,
    // which DoCraft clears after a summoning.
    switch (Rules::EvolveClick(*dice, Mode(), craftAllowed)) {
        case Rules::EvolveAction::Craft:
            Craft();
            break;
        case Rules::EvolveAction::Evolve:
            Evolve();
            break;
        case Rules::EvolveAction::LevelUpWithShards:
            LevelUpWithShards();
            break;
        case Rules::EvolveAction::None:
            break;
    }
}

// --- Actions ---

void DiceInfoDialogMediator::LevelUpWithCoins() {
    // Input is locked before the price is taken, so a quick second tap cannot pay again. The paths
    // that end without a level-up open the canvas themselves; after a level-up the procedure does
    // it.
    SetCanvasInteractable(false);
    if (view->levelUp) view->levelUp->SetInteractable(false);
    plat::Ref<IDiceView> dice = Dice();
    const DiceLevel* next = dice ? Rules::NextLevel(*dice) : nullptr;
    auto record = DiceModel();
    plat::Ref<IInventoryController> inventory = DiceInfoDep ? DiceInfoDep->InventoryController() : nullptr;
    if (!next || !record || !inventory) {
        SetCanvasInteractable(true);
        return;
    }
    // A false result is read as too little gold and leads to the offer to pay the rest in
    // diamonds.
    if (inventory->Consume(GameResources(next->GoldCost(), 0), ResourceSink::LEVELUP, record)) {
        DoLevelUp();
        return;
    }
    const int gold = inventory->GetGold();
    const float rate = GoldPerDiamond();
    DoMissingResources(Rules::TotalLevelUpCost(gold, next->GoldCost(), rate),
                       Rules::MissingResources(gold, next->GoldCost(), rate),
                       &DiceInfoDialogMediator::UpgradeWithDiamonds);
}

float DiceInfoDialogMediator::GoldPerDiamond() const {
    return HardCurrencyPrices ? HardCurrencyPrices->OutOfGoldDiamondToGoldRate() : 1.0f;
}

void DiceInfoDialogMediator::DoMissingResources(GameResources totalCost, GameResources missing,
                                                void (DiceInfoDialogMediator::*onComplete)(GameResources, bool)) {
    // The particles go out before the other dialog opens; UpgradeWithDiamonds lights them again if
    // the offer is refused.
    SetChargedParticles(false);
    plat::Ref<IMissingResourcesDialog> dialog = DiceInfoDep ? DiceInfoDep->MissingResourcesDialog() : nullptr;
    if (!dialog) {
        // A scene without the dialog has nothing to offer: the die stays as it was.
        (this->*onComplete)(totalCost, false);
        return;
    }
    dialog->SetMissingResources(missing);
    auto answered = [this, dialog, totalCost, onComplete] {
        // OnOpen may have run in the meantime and switched the input on, so it is locked again
        // until onComplete has decided.
        SetCanvasInteractable(false);
        if (view->levelUp) view->levelUp->SetInteractable(false);
        (this->*onComplete)(totalCost, dialog->UsedDiamonds());
    };
    // A dialog that fails is treated like one that closes. Without an answer, onComplete would not
    // run and the input would stay locked.
    dialog->DirectOpen()
        ->Then(this, [answered](const std::string&) { answered(); })
        .Fail(this, [answered](const plat::Error&) { answered(); });
}

void DiceInfoDialogMediator::UpgradeWithDiamonds(GameResources totalCost, bool useDiamonds) {
    returnFromMissingResourcesDialog = true;
    plat::Ref<IInventoryController> inventory = DiceInfoDep ? DiceInfoDep->InventoryController() : nullptr;
    auto record = DiceModel();
    // The total was worked out before the dialog opened and the resources may have changed since,
    // so they are tested again before they are taken.
    if (useDiamonds && inventory && record && inventory->Has(totalCost) &&
        inventory->Consume(totalCost, ResourceSink::LEVELUP, record)) {
        DoLevelUp();
        return;
    }
    // Reached when the offer is refused or cannot be paid. It undoes what was switched off on the
    // way here: the canvas, the button and the charged particles.
    SetCanvasInteractable(true);
    InitLevelUpButton();
    SetChargedParticles(true);
}

void DiceInfoDialogMediator::DoLevelUp() {
    plat::Ref<IDiceView> dice = Dice();
    auto record = DiceModel();
    if (!dice || !record) return;
    Rules::ApplyLevelUp(*record, *dice);
    if (ResourcesChanged) ResourcesChanged->Dispatch();
    // A hidden card cannot show the effect, so a flag leaves it to the next InitPreOpen. The
    // record has changed by now and is saved in both cases.
    if (view->GameObject().ActiveInHierarchy())
        (void)DoLevelUpProcedure(view->levelUpEffect.Get(), false);
    else
        levelUpAnimationScheduled = true;
    Save(false);
}

void DiceInfoDialogMediator::LevelUpWithShards() {
    SetCanvasInteractable(false);
    if (view->evolveButton) view->evolveButton->SetInteractable(false);
    plat::Ref<IDiceView> dice = Dice();
    auto record = DiceModel();
    if (!dice || !record) return;
    const DiceLevel* next = Rules::NextLevel(*dice);
    // Nothing is taken if the shards fall short. Exactly enough will do: 10 shards against a price
    // of 10 pass and leave 0.
    if (!next || record->Shards() < next->ShardCost()) {
        SetCanvasInteractable(true);
        return;
    }
    // The shards go before DoLevelUp, because that call announces the new resources and saves.
    // Taken afterwards, the save could go out with the old count.
    record->SetShards(record->Shards() - next->ShardCost());
    DoLevelUp();
    UpdateShardsMeter();
}

void DiceInfoDialogMediator::Evolve() {
    SetCanvasInteractable(false);
    if (view->evolveButton) view->evolveButton->SetInteractable(false);
    SetActive(view->evolveParticles, false);
    // Waves and badge from an earlier step are cleared, so that they do not run into those of the
    // new one.
    view->ResetWaves();
    view->HideEvolutionBadgeEffect(0.0f);
    plat::Ref<IDiceView> dice = Dice();
    auto record = DiceModel();
    // When the rules refuse the step, the canvas is opened again and the button is set up from the
    // unchanged state.
    if (!dice || !record || !Rules::Evolve(*record, *dice)) {
        SetCanvasInteractable(true);
        InitEvolveButton();
        return;
    }
    const std::string name = dice->GameObject().Name();
    // The promise ends with the star effect, so the signal and the save do not wait for the longer
    // effect that follows. The name was copied beforehand, and the handler does not need the die.
    DoEvolveProcedure(dice->Evolution(), view->evolveEffect.Get())->Then(this, [this, name] {
        if (DiceInfoDep)
            if (plat::Ref<DiceSignals> signals = DiceInfoDep->Signals()) signals->EvolutionChanged().Dispatch(name);
        if (!SyncablePlayer) return;
        SyncablePlayer->SaveNow(kestrel::network::RetryPolicy::Always())->Then(this, [this] { UpdateShardsMeter(); });
    });
}

void DiceInfoDialogMediator::Craft() {
    SetCanvasInteractable(false);
    if (view->evolveButton) view->evolveButton->SetInteractable(false);
    SetActive(view->evolveParticles, false);
    plat::Ref<IDiceView> dice = Dice();
    auto record = DiceModel();
    plat::Ref<IInventoryController> inventory = DiceInfoDep ? DiceInfoDep->InventoryController() : nullptr;
    const int gold = DiceFeature && dice ? DiceFeature->GetCraftingCost(dice->StartEvolution()) : 0;
    // The shards are tested before any gold is taken, so a die that cannot be summoned costs
    // nothing.
    if (!dice || !record || !inventory || record->Shards() < dice->GetShardCostToNextEvo(false)) {
        SetCanvasInteractable(true);
        InitEvolveButton();
        return;
    }
    if (inventory->Consume(GameResources(gold, 0), ResourceSink::CRAFT, record)) {
        DoCraft(record);
        return;
    }
    // At a price of 500 with 300 gold in hand, 200 are missing. The total is then the 300 gold
    // plus the diamonds that stand for the other 200, while the dialog is told only of the 200 and
    // those diamonds.
    const int missing = gold - inventory->GetGold();
    const int diamonds = Rules::RequiredDiamonds(missing, GoldPerDiamond());
    DoMissingResources(GameResources(inventory->GetGold(), diamonds), GameResources(missing, diamonds),
                       &DiceInfoDialogMediator::CraftWithDiamonds);
}

// The summoning itself runs when the card shows again over the closed dialog.
void DiceInfoDialogMediator::CraftWithDiamonds(GameResources totalCost, bool usedDiamonds) {
    returnFromMissingResourcesDialog = true;
    plat::Ref<IInventoryController> inventory = DiceInfoDep ? DiceInfoDep->InventoryController() : nullptr;
    auto record = DiceModel();
    if (usedDiamonds && inventory && record && inventory->Has(totalCost) &&
        inventory->Consume(totalCost, ResourceSink::CRAFT, record)) {
        // The price is paid at this point, but the record changes in DoCraft, which InitPreOpen
        // calls when it finds this pointer set.
        craftScheduled = record;
        return;
    }
    SetCanvasInteractable(true);
    InitEvolveButton();
}

void DiceInfoDialogMediator::DoCraft(std::shared_ptr<Harrowdel::Dice> record) {
    // Cleared before any return, so a later opening does not summon the same die again.
    craftScheduled.reset();
    SetCanBackButtonClose(false);
    plat::Ref<IDiceView> dice = Dice();
    if (!dice || !record) return;
    // The record is changed, announced and saved ahead of the effects, so what follows only
    // presents a result that already stands.
    Rules::ApplyCraft(*record, *dice);
    if (ResourcesChanged) ResourcesChanged->Dispatch();
    Save(false);
    if (view->shards)
        view->shards->SetAmount(record->Shards(), dice->Progression().GetShardsRequired(dice->Evolution()));
    craftAllowed = false;
    Rebind(view->evolveButton, this, [this] { OnEvolveClicked(); });
    // From here the dialog works as a plain Info card. InitValues and InitLevelUpButton read the
    // mode when the summoning ends, and choose the buttons by it.
    view->Info().SetDialogMode(DiceInfoMode::Info);
    auto crafted = plat::MakePromise<>();
    const std::string type = record->Type();
    const std::string name = dice->GameObject().Name();
    crafted->Then(this, [this, type, name] {
        plat::Ref<DiceSignals> signals = DiceInfoDep ? DiceInfoDep->Signals() : nullptr;
        if (signals) signals->DiceAvailable().Dispatch(type, true);
        InitValues();
        plat::Ref<IDiceView> die = Dice();
        if (die) die->GameObject().Transform().SetLocalScale(view->examineScale);
        SetCanvasInteractable(true);
        if (view->levelUp) view->levelUp->SetInteractable(true);
        InitLevelUpButton();
        SetCanBackButtonClose(true);
        if (die) {
            // The rotation is read before the die is parented again, then given to the holder,
            // whose turning starts from that angle.
            glm::quat rotation = die->GameObject().Transform().Rotation();
            SetDiceParent();
            StartDicePositionRotation();
            if (view->dicePosition) view->dicePosition->SetRotation(rotation);
        }
        // Sent last, so that listeners find the card already filled with the new state.
        if (signals) signals->EvolutionChanged().Dispatch(name);
    });
    // The summoning's sparks follow the die; once they have burnt out the card is filled anew.
    Effect* effect = view->craftEffect.Get();
    plat::Ref<plat::ParticleSystem> particles;
    if (!view->craftParticles.Path().empty() && ResourceManager) {
        ResourceManager->LoadPrefab(view->craftParticles);
        plat::Ref<plat::GameObject> made = view->craftParticles.Get(false, &GameObject().Transform());
        if (made) {
            made->SetLayer(view->dicePosition ? view->dicePosition->GameObject().Layer() : made->Layer(), true);
            particles = made->GetComponentInChildren<plat::ParticleSystem>(true);
        }
    }
    if (effect) (void)effect->Play(GameObjectRef(&dice->GameObject()));
    // The particles set the length of the presentation. Without them the card is filled at once,
    // even if the craft effect is still playing.
    if (!particles) {
        crafted->Resolve();
        return;
    }
    particles->Play();
    plat::Ref<plat::ParticleSystem> watched = particles;
    // The function is shared so that it can queue its own next run. Each run moves the sparks to
    // the die and asks for another, until they have burnt out or the die is gone; then crafted
    // resolves.
    auto follow = std::make_shared<std::function<void()>>();
    *follow = [this, watched, crafted, follow] {
        plat::Ref<IDiceView> die = Dice();
        if (!watched || !watched->IsAlive() || !die) {
            if (watched) watched->GameObject().Destroy();
            crafted->Resolve();
            *follow = {};
            return;
        }
        watched->GameObject().Transform().SetPosition(die->GameObject().Transform().Position() +
                                                      glm::vec3(0.0f, 0.0f, -3.0f));
        plat::Tweens().DelayedCall(-1.0f, this, [follow] {
            if (*follow) (*follow)();
        });
    };
    (*follow)();
}

// --- Presentations ---

plat::Ref<plat::Promise<>> DiceInfoDialogMediator::DoLevelUpProcedure(Effect* effect, bool evolve) {
    // Serves both level-up and evolution. Input, resource bar and back button are locked here, and
    // the handler on the promise releases them. A level-up resolves it when the effect ends, an
    // evolution when the badge reports back.
    SetCanBackButtonClose(false);
    if (view->TargetFramerate) view->TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), true);
    SetCanvasInteractable(false);
    if (view->levelUp) view->levelUp->SetInteractable(false);
    SetResourceBarInteractable(false);
    plat::Ref<IDiceView> dice = Dice();
    auto promise = plat::MakePromise<>();
    // The handler is attached before anything can resolve the promise, so the early exit without a
    // die goes through the same release.
    promise->Then(this, [this, evolve] {
        if (view->TargetFramerate) view->TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
        InitLevelUpButton();
        InitEvolveButton();
        UpdateShardsMeter();
        SetCanvasInteractable(true);
        SetResourceBarInteractable(true);
        // Evolve sends its own signal after the star effect, so only a plain level-up is announced
        // here; an evolution animates its new skill text instead.
        if (evolve) {
            UpdateSkillDescription(true);
        } else if (DiceInfoDep) {
            if (plat::Ref<DiceSignals> signals = DiceInfoDep->Signals()) signals->LevelChanged().Dispatch();
        }
        SetCanBackButtonClose(true);
        UpdateBacksideValues();
    });
    if (!dice) {
        promise->Resolve();
        return promise;
    }
    view->SetLevelUpText(false, false);
    const int level = dice->Level();
    // The three updates are kept as functions so that the effect can time them. Without an effect
    // they run directly, one after the other.
    auto onLevel = [this, level] { SetText(view->levelIndicator, std::to_string(level)); };
    auto onPower = [this] { SetText(view->powerValue, std::to_string(Power(0, 0))); };
    auto onWave = [this, evolve, promise] {
        plat::Ref<IDiceView> die = Dice();
        if (die)
            if (plat::Ref<plat::ParticleSystem> wave = view->GetWave(die->Element())) {
                wave->GameObject().SetActive(true);
                wave->Play();
            }
        if (evolve && die)
            view->ShowEvolutionBadgeEffect(die->Evolution(), [promise] {
                if (promise->IsPending()) promise->Resolve();
            });
    };
    plat::Ref<IEffector> played = effect ? effect->Play(GameObjectRef(&dice->GameObject())) : plat::Ref<IEffector>();
    if (!played) {
        onLevel();
        onPower();
        onWave();
        // After an evolution the badge is up and its callback resolves the promise. The canvas is
        // opened ahead of that, so that the player can reach the badge.
        if (!evolve)
            promise->Resolve();
        else
            SetCanvasInteractable(true);
        return promise;
    }
    auto named = [](const char* name) { return [name](IEventEffect& event) { return event.EventName() == name; }; };
    // The link to the effect is by event name alone. An effect that lacks one of these names
    // leaves that handler unrun, so renaming an event there needs the same change here.
    played->When<IEventEffect>(named("Level"), {EffectLifecycle::Start}).Once(this, onLevel);
    played->When<IEventEffect>(named("Power"), {EffectLifecycle::Start}).Once(this, onPower);
    played->When<IEventEffect>(named("Wave"), {EffectLifecycle::Start}).Once(this, onWave);
    played->Promise()->Finally(this, [this, evolve, promise] {
        if (evolve)
            SetCanvasInteractable(true);
        else if (promise->IsPending())
            promise->Resolve();
    });
    return promise;
}

// Plays the effect on the star just gained, then the level-up procedure in its evolve form. The
// returned promise covers the star alone and does not wait for the second part.
plat::Ref<plat::Promise<>> DiceInfoDialogMediator::DoEvolveProcedure(int evolution, Effect* effect) {
    SetCanBackButtonClose(false);
    view->SetEvolutionStars(evolution);
    // Evolutions count from 1 and stars from 0, so evolution 3 uses stars[2]. A number outside the
    // list gives no star, and the procedure goes straight to the second effect.
    plat::Ref<plat::Image> star = evolution >= 1 && std::size_t(evolution) <= view->stars.size()
                                      ? view->stars[std::size_t(evolution - 1)]
                                      : plat::Ref<plat::Image>();
    Effect* newStar = view->newStartEffect.Get();
    plat::Ref<IEffector> played =
        newStar && star ? newStar->Play(GameObjectRef(&star->GameObject())) : plat::Ref<IEffector>();
    auto after = [this, effect] { (void)DoLevelUpProcedure(effect, true); };
    if (!played) {
        after();
        return plat::ResolvedPromise();
    }
    plat::Ref<plat::Promise<>> promise = played->Promise();
    promise->Then(this, after);
    return promise;
}

// --- The card ---

void DiceInfoDialogMediator::InitValues() {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice) return;
    auto record = DiceModel();
    // For an unlocked die the player's record decides the level, whatever the view carried before.
    // A locked die keeps the level its opener gave it.
    if (record && record->Unlocked()) dice->SetLevel(record->Level());
    // The lowest evolution the normal gacha hands the die out at: 1 unless its weights skip the first steps.
    view->FirstEvo = 1;
    // The first weight that is not 0 decides. Weights of 0 and 5 give 2; if both are 0 the answer
    // is 3, with no further test.
    if (GachaSettings)
        if (const IGachaSettings* normal = GachaSettings->NormalGachaSettings())
            if (const IGachaDiceSetting* entry = normal->Find(dice->GameObject().Name()))
                view->FirstEvo = entry->Weight1() != 0 ? 1 : (entry->Weight2() != 0 ? 2 : 3);
    SetupFaces();
    const std::string name = dice->GameObject().Name();
    SetText(view->diceName, Text(name));
    SetText(view->diceNameBs, Text(name));
    SetText(view->powerValue, std::to_string(Power(0, 0)));
    // The power shows where a stat counter is bound, as the map and the level both bind one.
    if (view->powerValue && view->powerValue->Transform().Parent())
        view->powerValue->Transform().Parent()->GameObject().SetActive(static_cast<bool>(StatCounter));
    SetText(view->diceStoryBs, view->Lang ? view->Lang->GetOrEmpty(name + "Flavor") : std::string());
    SetText(view->nextBonusMultiplierBs, Text("AtkDefHpBonus"));
    UpdateSkillDescription(false);
    if (plat::Ref<IPlayerSkill> skill = dice->Skill(); skill && view->Lang)
        SetText(view->skillName, skill->GetSkillName(*view->Lang));
    else
        SetText(view->skillName, "");
    if (view->portraitPosition) {
        // The card can be filled more than once, as after a summoning, and without this the
        // portraits would pile up.
        for (plat::Transform* child : view->portraitPosition->Children()) child->GameObject().Destroy();
        kestrel::io::PrefabHandle<> portrait = dice->Portrait();
        if (!portrait.Path().empty() && ResourceManager) {
            ResourceManager->LoadPrefab(portrait);
            if (plat::Ref<plat::GameObject> made = portrait.Get(false, view->portraitPosition.Get())) {
                if (auto* rect = dynamic_cast<plat::RectTransform*>(&made->Transform())) {
                    // Anchors in opposite corners with zero offsets stretch the portrait over its
                    // whole parent.
                    rect->SetAnchorMin({0.0f, 0.0f});
                    rect->SetAnchorMax({1.0f, 1.0f});
                    rect->SetOffsetMin({0.0f, 0.0f});
                    rect->SetOffsetMax({0.0f, 0.0f});
                }
                made->Transform().SetLocalPosition(glm::vec3(0.0f));
                made->Transform().SetLocalScale(glm::vec3(1.0f));
            }
            portrait.Unload();
        }
    }
    UpdateShardsMeter();
    view->SetEvolutionStars(dice->Evolution());
    InitLevelUpButton();
    InitEvolveButton();
    InitSelectButton();
    SetText(view->levelIndicator, std::to_string(dice->Level()));
    // Has to come after FirstEvo is set above, since the evolution texts on the back compare
    // against it.
    UpdateBacksideValues();
}

void DiceInfoDialogMediator::SetupFaces() {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice) return;
    std::vector<plat::Ref<IFaceView>> faces = dice->Faces();
    // The list is a local copy, so the die's own face order does not change. Faces of one type end
    // up side by side, in no fixed order among themselves.
    std::ranges::sort(faces, [](const plat::Ref<IFaceView>& a, const plat::Ref<IFaceView>& b) {
        return CompareFaceTypes(*a, *b) < 0;
    });
    const DiceInfoDialogColor& colours = dice->DialogColor();
    for (std::size_t k = 0; k < view->faces.size(); ++k) {
        const plat::Ref<plat::Image>& frame = view->faces[k];
        if (!frame) continue;
        // Frames beyond the number of faces are hidden: six frames and four faces leave two
        // switched off.
        if (k >= faces.size()) {
            frame->GameObject().SetActive(false);
            continue;
        }
        plat::Ref<plat::Image> inner;
        // The search may return the frame's own image too, so the first image that is not the
        // frame is taken as the picture inside it.
        for (const auto& image : frame->GameObject().GetComponentsInChildren<plat::Image>(true))
            if (image != frame) {
                inner = image;
                break;
            }
        if (inner && FaceSettings)
            if (const IFace* entry = FaceSettings->Find(*faces[k]))
                inner->SetSprite(plat::SpriteLibrary::Shared().Find(entry->ChallengeFace()));
        SetColour(frame, colours.FaceBackgroundColor());
        SetColour(inner, colours.FaceColor());
        frame->GameObject().SetActive(faces[k]->Type() != FaceType::Empty);
    }
}

void DiceInfoDialogMediator::UpdateColors() {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice) return;
    const DiceInfoDialogColor& c = dice->DialogColor();
    // The colours are copied because c refers to the die's own set, and the change below must not
    // reach it.
    auto colours = std::make_shared<DiceInfoDialogColor>(c);
    // The card keeps its parchment under the die's colours.
    colours->useSeparateFillColor = true;
    view->SetColors(colours);
    if (view->elementIndicator && DiceFeature)
        if (plat::Ref<IElements> elements = DiceFeature->Elements())
            view->elementIndicator->SetSprite(
                plat::SpriteLibrary::Shared().Find(elements->GetElement(dice->Element()).Sprite()));
    for (const auto& g : {view->skillBackground, view->evolutionBackgroundBs, view->powerBackgroundBs,
                          view->backsideFlavorBackground, view->backsideLevelBackground, view->evolutionBadgeBg})
        SetColour(plat::Ref<plat::Graphic>(g), c.SkillBackgroundColor());
    for (const auto& t : {view->skillDescription, view->evolutionDescBs, view->evolutionBadgeDesc, view->diceStoryBs,
                          view->powerLabelBs, view->nextBonusMultiplierBs, view->nextEvoDescBs})
        SetColour(plat::Ref<plat::Graphic>(t), c.DescriptionColor());
    for (const auto& t : {view->skillName, view->evolutionNameBs, view->evolutionBadgeName, view->nextEvoNameBs})
        SetColour(plat::Ref<plat::Graphic>(t), c.SkillNameColor());
    for (const auto& t :
         {view->diceName, view->diceNameBs, view->nextLevelBs, view->nextEvolutionBs, view->evoMaxBonusBs})
        SetColour(plat::Ref<plat::Graphic>(t), c.TitleTextColor());
    SetColour(plat::Ref<plat::Graphic>(view->titleBanner), c.TitleBannerColor());
    SetColour(plat::Ref<plat::Graphic>(view->levelBackground), c.LevelBackgroundColor());
    SetColour(plat::Ref<plat::Graphic>(view->backsideFrame), c.FrameColor());
    SetColour(plat::Ref<plat::Graphic>(view->backsideFill), c.FillColor());
    SetColour(plat::Ref<plat::Graphic>(view->backsideEvolutionSeparator), c.FillColor());
    // A value colour with almost no alpha counts as not set and would make the numbers invisible,
    // so the title colour stands in for it.
    const plat::Color stats = c.StatsValueColor().a < 0.001f ? c.StatsTitleColor() : c.StatsValueColor();
    for (const auto& t : {view->powerValueBs, view->bonusValueCurrentBs, view->bonusValueNextBs})
        SetColour(plat::Ref<plat::Graphic>(t), stats);
    SetColour(plat::Ref<plat::Graphic>(view->evolutionStatsBackgroundBs), c.EvolutionStatsBackgroundColor());
    view->UpdateColors();
}

void DiceInfoDialogMediator::UpdateSkillDescription(bool animate) {
    plat::Ref<IDiceView> dice = Dice();
    plat::Ref<IPlayerSkill> skill = dice ? dice->Skill() : nullptr;
    const IPlayerSkillLevel* current = dice && skill ? dice->SkillLevel() : nullptr;
    if (!skill || !current || !view->Lang) {
        SetText(view->skillDescription, "");
        SetText(view->skillCharge, "");
        SetActive(view->skillReducedCharge, false);
        return;
    }
    const std::string description = skill->GetDescription(*view->Lang, dice->Evolution());
    const int chargeMod = current->ReduceFullCharge();
    // Both updates are functions so that they can run now or be handed to the animation. A charge
    // of 10 reduced by 2 shows 8; the icon fades if the skill starts below 8 and is solid if it
    // starts with all of it.
    auto iconUpdate = [this, skill, current, chargeMod] {
        SetText(view->skillCharge, std::to_string(skill->Charge() - chargeMod));
        SetActive(view->skillReducedCharge, chargeMod != 0);
        if (view->skillIcon) {
            glm::vec4 colour = view->skillIcon->Colour();
            colour.w = current->IntialCharge() < skill->Charge() - chargeMod ? 0.3f : 1.0f;
            view->skillIcon->SetColour(colour);
        }
    };
    auto textUpdate = [this, description] { SetText(view->skillDescription, description); };
    if (!animate) {
        iconUpdate();
        textUpdate();
        return;
    }
    std::vector<const IPlayerSkillLevel*> levels = skill->Levels();
    // Levels are indexed from 0 and evolutions from 1, so the step before evolution 3 is index 1.
    // Evolution 1 gives -1, which means nothing came before and neither icon nor charge counts as
    // changed.
    const int previousIndex = dice->Evolution() - 2;
    const IPlayerSkillLevel* previous =
        previousIndex >= 0 && std::size_t(previousIndex) < levels.size() ? levels[std::size_t(previousIndex)] : nullptr;
    const bool iconChanged = previous && previous->IntialCharge() < current->IntialCharge();
    const bool chargeChanged = previous && previous->ReduceFullCharge() < chargeMod;
    // The finished texts are compared, so a step with the same wording and numbers is not shown as
    // a change.
    const bool textChanged = description != skill->GetDescription(*view->Lang, dice->Evolution() - 1);
    view->AnimateSkillDescriptionUpgrade(iconChanged, chargeChanged, textChanged, iconUpdate, textUpdate);
}

void DiceInfoDialogMediator::UpdateBacksideValues() {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice) return;
    const int levels = static_cast<int>(dice->Progression().Levels().size());
    if (dice->Level() < levels) {
        SetText(view->nextLevelBs, Text("NextLevel"));
        const int next = std::clamp(dice->Level() + 1, 0, levels);
        // The gain is the difference of two full powers at the same evolution: 120 at the next
        // level against 100 now shows +20.
        const int gain = Power(next, dice->Evolution()) - Power(dice->Level(), dice->Evolution());
        SetText(view->powerValueBs, "+" + std::to_string(gain));
        SetActive(view->statsRootBs, true);
    } else {
        SetActive(view->statsRootBs, false);
        SetText(view->nextLevelBs, Text("MaximumLevelReached"));
    }
    UpdateEvolutionInfo();
}

void DiceInfoDialogMediator::UpdateEvolutionInfo() {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice) return;
    // Also runs when a held star is released, to bring back the normal text. At evolution 2 of 5
    // that is step 3; at 5 it is the maximum.
    if (dice->Evolution() < static_cast<int>(dice->Progression().Evolutions().size())) {
        SetText(view->nextEvolutionBs, Text("NextEvolution"));
        view->SetEvolutionPointer(dice->Evolution() + 1);
        SetEvolutionInfo(dice->Evolution() + 1);
    } else {
        SetText(view->nextEvolutionBs, Text("MaximumEvolutionReached"));
        SetMaxEvolution();
    }
}

void DiceInfoDialogMediator::SetEvolutionInfo(int n) {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice) return;
    plat::Ref<IPlayerSkill> skill = dice->Skill();
    const int first = view->FirstEvo;
    std::string name;
    std::string description;
    bool known = true;
    auto describe = [&](int evolution) {
        return skill && view->Lang ? skill->GetDescription(*view->Lang, evolution) : std::string();
    };
    auto nextStep = [&](int evolution) {
        return skill && view->Lang ? skill->GetDescriptionNextStep(*view->Lang, evolution) : std::string();
    };
    // Only steps 1 to 5 have texts. Any other number leaves the old name and description in place,
    // while the bonus below is still updated.
    switch (n) {
        case 1:
            name = skill && view->Lang ? skill->GetSkillName(*view->Lang) : std::string();
            description = describe(first);
            break;
        case 2:
            name = Text("SkillNameEvo2");
            // A die that is first handed out at evolution 2 or 3 has this step behind it from the
            // start, so there is no improvement to describe.
            description = first < 2 ? nextStep(2) : Text("EvoNotAvailable");
            break;
        case 3:
            name = Text("SkillNameEvo3");
            description = Text("StartsFullyChargedNextStep");
            break;
        case 4:
            name = Text("SkillNameEvo4");
            description = first < 4 ? nextStep(4) : Text("EvoNotAvailable");
            break;
        case 5: {
            name = Text("SkillNameEvo5");
            int charge = 0;
            if (skill) {
                std::vector<const IPlayerSkillLevel*> levels = skill->Levels();
                // Evolution 5 is index 4. A charge of 10 with a reduction of 3 gives 7; with a
                // shorter list nothing is taken off.
                charge = skill->Charge() - (levels.size() > 4 && levels[4] ? levels[4]->ReduceFullCharge() : 0);
            }
            description = view->Lang ? view->Lang->ChargeReqReduced(charge) : std::string();
            break;
        }
        default:
            known = false;
    }
    if (known) {
        SetText(view->nextEvoNameBs, name);
        SetText(view->nextEvoDescBs, description);
    }
    SetShown(view->nextEvoNameBs, true);
    SetShown(view->nextEvoDescBs, true);
    // Above the first evolution the bonus reads as a change, such as 1.2x to 1.5x. At or below it
    // there is no earlier step, so the starting bonus stands alone.
    if (first < n) {
        SetText(view->bonusValueCurrentBs, Multiplier(AttackMultiplier(n - 1)));
        SetText(view->bonusValueNextBs, Multiplier(AttackMultiplier(n)));
        SetActive(view->evoNotMaxRootBs, true);
        SetActive(view->evoMaxRootBs, false);
    } else {
        SetText(view->evoMaxBonusBs, Multiplier(AttackMultiplier(first)));
        SetActive(view->evoNotMaxRootBs, false);
        SetActive(view->evoMaxRootBs, true);
    }
}

void DiceInfoDialogMediator::SetMaxEvolution() {
    plat::Ref<IDiceView> dice = Dice();
    if (!dice) return;
    plat::Ref<IPlayerSkill> skill = dice->Skill();
    SetText(view->evoMaxBonusBs, Multiplier(AttackMultiplier(dice->Evolution())));
    SetText(view->nextEvoNameBs, skill && view->Lang ? skill->GetSkillName(*view->Lang) : std::string());
    SetText(view->nextEvoDescBs, skill && view->Lang ? skill->GetDescription(*view->Lang, dice->Evolution()) : "");
    SetActive(view->evoNotMaxRootBs, false);
    SetActive(view->evoMaxRootBs, true);
    // There is no further step to point at; below the maximum, UpdateEvolutionInfo sets the
    // pointer instead.
    if (view->backsidePointer) view->backsidePointer->GameObject().SetActive(false);
}

int DiceInfoDialogMediator::CompareFaceTypes(const IFaceView& a, const IFaceView& b) {
    // Negative, zero or positive, as a sort expects; the order is that of the enum's values.
    return static_cast<int>(a.Type()) - static_cast<int>(b.Type());
}

void DiceInfoDialogMediator::SetFlipTimeButtonInteractable(bool interactable) {
    SetCanvasInteractable(interactable);
    for (const auto& button : {view->infoButton, view->backsideFlipButton, view->backsideCloseButton})
        if (button) button->SetInteractable(interactable);
    // Decided as a turn begins, in either direction. A claim gets no close button on the back, in
    // line with InitLevelUpButton, which hides the one on the front.
    if (!interactable && view->backsideCloseButton)
        view->backsideCloseButton->GameObject().SetActive(Mode() != DiceInfoMode::Claim);
}

// Turns one side away and the other in, each in half of flipTime. The first goes to 90 degrees,
// where it is edge-on, and is switched off; the second then comes from -90 to 0. Calls during a
// turn are ignored.
void DiceInfoDialogMediator::Flip(plat::RectTransform* first, plat::RectTransform* second) {
    if (!first || !second || flipping) return;
    flipping = true;
    const bool hideDice = first == view->frontContent.Get();
    const float half = view->flipTime * 0.5f;
    EnableAutoMoveRotate(false);
    // The die shrinks away as the front turns off, and grows back as it turns on again.
    Effect* dieEffect = hideDice ? view->cardFlipDiceHideEffect.Get() : view->cardFlipDiceShowEffect.Get();
    if (hideDice) SetChargedParticles(false);
    plat::Ref<IEffector> played;
    if (view->dicePosition) {
        view->dicePosition->GameObject().SetActive(true);
        if (dieEffect) played = dieEffect->Play(GameObjectRef(&view->dicePosition->GameObject()));
        // Without the effect the holder takes its final scale at once: 0 when the die hides, 1
        // when it returns.
        if (!played) view->dicePosition->SetLocalScale(glm::vec3(hideDice ? 0.0f : 1.0f));
    }
    SetFlipTimeButtonInteractable(false);
    // Counts the endings still awaited: 2 for the die's effect and the turn, 1 for the turn alone.
    // Whichever comes last gives the buttons back, so neither can be cut short by a new click.
    auto pending = std::make_shared<int>(played ? 2 : 1);
    auto oneEnded = [this, pending] {
        if (--*pending == 0) SetFlipTimeButtonInteractable(true);
    };
    if (played) played->Promise()->Finally(this, oneEnded);
    plat::Transform* a = first;
    plat::Transform* b = second;
    const float rise = view->flipRiseDistance;
    plat::tween::MoveLocalZ(plat::Tweens(), *a, rise, half).SetEase(plat::Ease::InCubic);
    plat::tween::Rotate(plat::Tweens(), *a, glm::vec3(0.0f, 90.0f, 0.0f), half)
        .SetEase(plat::Ease::InCubic)
        .OnComplete(this, [this, a, b, half, hideDice, oneEnded] {
            a->GameObject().SetActive(false);
            glm::vec3 lifted = a->LocalPosition();
            // The side that has turned away returns to its rest pose while it is switched off,
            // ready for the next turn.
            a->SetLocalPosition({lifted.x, lifted.y, 0.0f});
            a->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            b->GameObject().SetActive(true);
            glm::vec3 at = b->LocalPosition();
            // The new side begins where the old one stopped, at the same height and edge-on, so
            // the exchange is hard to see.
            b->SetLocalPosition({at.x, at.y, view->flipRiseDistance});
            b->SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, -90.0f, 0.0f))));
            plat::tween::MoveLocalZ(plat::Tweens(), *b, 0.0f, half).SetEase(plat::Ease::OutCubic);
            plat::tween::Rotate(plat::Tweens(), *b, glm::vec3(0.0f), half)
                .SetEase(plat::Ease::OutCubic)
                .OnComplete(this, [this, hideDice, oneEnded] {
                    // hideDice is true when the turn began on the front, which means the back is
                    // the side now showing.
                    isBacksideUp = hideDice;
                    flipping = false;
                    // The particles went out as the front turned away, and return only when it is
                    // fully round again.
                    if (!hideDice) SetChargedParticles(true);
                    oneEnded();
                });
        });
}

// Puts both sides in their rest state without animation. Clearing flipping matters most: a turn
// broken off by closing would leave it true, and Flip would then refuse further clicks.
void DiceInfoDialogMediator::ResetFlipping() {
    if (view->frontContent) {
        view->frontContent->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        view->frontContent->GameObject().SetActive(true);
    }
    if (view->backsideContent) {
        view->backsideContent->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        view->backsideContent->GameObject().SetActive(false);
    }
    if (view->backsideFlipButton) view->backsideFlipButton->SetInteractable(true);
    if (view->dicePosition) {
        view->dicePosition->GameObject().SetActive(true);
        view->dicePosition->SetLocalScale(glm::vec3(1.0f));
    }
    isBacksideUp = false;
    flipping = false;
}

}  // namespace Harrowdel
