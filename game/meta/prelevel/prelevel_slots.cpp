/*
 * Shows the team's dice in slots and turns pointer events on them into clicks, holds, swaps and
 * cancels. A PrelevelDicePointer passes its events to the PrelevelDiceInput above it, which maps
 * the touched object to a slot index, follows one press at a time and raises signals with that
 * index. PrelevelDiceSlot draws one place: Add refills it completely, and the glow and lock
 * effects work on top of that filling. BreakLock clones a PrelevelBreakingLock, which follows its
 * place, fades and then destroys itself.
 */
#include "game/meta/prelevel/prelevel_slots.h"

#include <charconv>

#include "game/dialogs/dialog.h"
#include "game/dice/dice_view.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(PrelevelBreakingLock, kestrel::engine::EngineComponent, label, image, duration);
PLAT_REGISTER(PrelevelDiceSlot, kestrel::engine::EngineComponent, diceInfo, diceName, diceScale, dicePosition,
              diceContainer, portrait, faces, power, powerRoot, powerBg, powerMultiplier, starsContainer, stars, shadow,
              skill, skillChargeSymbol, skillCharge, element, level, levelRoot, unlockLevel, lockedRoot, ability, glow,
              glowPulseTime, unlockPrefab);
PLAT_REGISTER(PrelevelDicePointer, plat::Component, slot);
PLAT_REGISTER(PrelevelDiceInput, kestrel::engine::EngineComponent, maxClickTime, minHoldTime, pressScale);

// ---- The breaking lock

void PrelevelBreakingLock::Play(plat::Transform& positionAt, const std::string& levelText,
                                std::function<void()> onComplete) {
    // positionAt_ is a raw pointer, so its game object is kept beside it in followed_, and
    // LateUpdate moves the lock only while both are set.
    positionAt_ = &positionAt;
    followed_ = plat::Ref<plat::GameObject>(&positionAt.GameObject());
    plat::Transform& self = GameObject().Transform();
    self.SetPosition(positionAt.Position());
    self.SetLocalRotation(glm::quat(1, 0, 0, 0));
    self.SetLocalScale(glm::vec3(1.0f));
    if (label) label->SetText(levelText);
    GameObject().SetActive(true);
    // The lock swells, then fades with its number; the slot opens beneath it.
    plat::tween::Scale(plat::Tweens(), self, glm::vec3(1.35f), duration).SetEase(plat::Ease::OutBack);
    auto fade = [this](float alpha) {
        if (image) image->SetTweenAlpha(alpha);
        if (label) label->SetTweenAlpha(alpha);
    };
    // The delay and the fade add up to the full duration, so the fade ends together with the
    // swell. With a duration of 0.5 the fade starts at 0.2 and runs for 0.3.
    plat::tween::Value(plat::Tweens(), this, 1.0f, 0.0f, duration * 0.6f, fade)
        .SetOwner(&GameObject())
        .SetDelay(duration * 0.4f)
        .OnComplete(this, [this, onComplete] {
            // The callback runs before the object is switched off, because switching off leads to
            // OnDisable, which cancels the tweens and destroys the lock.
            if (onComplete) onComplete();
            GameObject().SetActive(false);
        });
}

void PrelevelBreakingLock::LateUpdate() {
    if (positionAt_ && followed_) GameObject().Transform().SetPosition(positionAt_->Position());
}

// A lock is used once: disabling it for whatever reason ends it. The tweens are cancelled by game
// object, the same owner the fade was given in Play.
void PrelevelBreakingLock::OnDisable() {
    plat::Tweens().Cancel(&GameObject());
    positionAt_ = nullptr;
    followed_ = {};
    GameObject().Destroy();
}

// ---- The slot

void PrelevelDiceSlot::Awake() {
    EngineComponent::Awake();
    if (glow) {
        // The image's own alpha is saved before ShowGlow first sets it to 0; it is the peak of
        // every later pulse.
        originalGlowAlpha_ = glow->TweenAlpha();
        glow->SetEnabled(false);
    }
}

void PrelevelDiceSlot::OnDisable() {
    if (glow) {
        glow->SetEnabled(false);
        plat::Tweens().Cancel(&glow->GameObject());
    }
    // Without this reset, ShowGlow(true) after the next enabling would take the glow as already
    // shown and return early.
    glowShown_ = false;
    EngineComponent::OnDisable();
}

// A slot without its own Lang borrows that of the dialog around it. The result may be empty, so
// callers need a fallback.
plat::Ref<ILang> PrelevelDiceSlot::TextLookup() const {
    if (Lang) return Lang.Get();
    if (auto dialog = GameObject().GetComponentInParent<Dialog>(true)) return dialog->Lang.Get();
    return {};
}

// A negative level means there is nothing to show. Without a language the bare number is used, so
// 7 becomes "7".
std::string PrelevelDiceSlot::UnlockText(int unlockAt) const {
    if (unlockAt < 0) return {};
    plat::Ref<ILang> lang = TextLookup();
    return lang ? lang->LevelShort(unlockAt) : std::to_string(unlockAt);
}

plat::Transform* PrelevelDiceSlot::DicePosition() const {
    return dicePosition ? dicePosition.Get() : nullptr;
}

plat::Ref<plat::GameObject> PrelevelDiceSlot::Element() const {
    return element ? plat::Ref<plat::GameObject>(&element->GameObject()) : plat::Ref<plat::GameObject>();
}

plat::Ref<plat::GameObject> PrelevelDiceSlot::PortraitObject() const {
    return portrait ? plat::Ref<plat::GameObject>(&portrait->GameObject()) : plat::Ref<plat::GameObject>();
}

// Gives the portrait's parent, or the dice container when there is no portrait or it has no
// parent. The result is null when the container is missing too.
plat::GameObject* PrelevelDiceSlot::Body() const {
    if (portrait) {
        plat::Transform* parent = portrait->GameObject().Transform().Parent();
        if (parent && (!diceContainer || parent != diceContainer.Get())) return &parent->GameObject();
    }
    return diceContainer ? &diceContainer->GameObject() : nullptr;
}

// Reads the number back from the level text, which Add writes only for an unlocked slot, so the
// answer has meaning only there. A missing text or one that does not start with a number gives 0.
int PrelevelDiceSlot::LevelNum() const {
    if (!level) return 0;
    const std::string& text = level->Content();
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// levelShown has two meanings: the die's level when the slot is unlocked, and the level that opens
// the slot when it is locked. With 12 and unlocked false, the level text is left alone and
// unlockLevel shows UnlockText(12). Old children are moved out before the new die is attached, so
// adding the die that is already here parks it first and then brings it back.
void PrelevelDiceSlot::Add(plat::Transform& holder, plat::Ref<IDiceView> die, int levelShown, int powerValue,
                           bool favoured, bool unlocked) {
    locked_ = !unlocked;
    dice_ = die;
    if (dicePosition) {
        // Dice belong to the scene's dice cache: park them; anything else under the place goes.
        for (plat::Transform* child : dicePosition->Children()) {
            plat::GameObject& object = child->GameObject();
            if (object.GetComponent<DiceView>()) {
                child->SetParent(&holder, false);
                object.SetActive(false);
            } else {
                object.Destroy();
            }
        }
    }
    // The element is hidden only for an unlocked die that is not unique; empty slots, locked slots
    // and unique dice keep it.
    if (element) element->GameObject().SetActive(!(unlocked && die && !die->Unique()));
    if (skill) skill->SetActive(die && die->SkillEnabled());
    if (ability) {
        ability->GameObject().SetActive(false);
        ability->Clear();
    }
    if (die && dicePosition) {
        plat::Transform& transform = die->GameObject().Transform();
        transform.SetParent(dicePosition.Get(), false);
        transform.ResetToIdentity();
        // The scale has to follow ResetToIdentity, which would otherwise put it back to one.
        transform.SetLocalScale(glm::vec3(diceScale));
        // Its place is where it rests: a swap starts from there whatever place it had before.
        die->SetOriginalPosition(glm::vec3(0.0f));
        // The slot shows the die's portrait; the die itself waits here, out of sight, for the info dialog.
        die->GameObject().SetActive(false);
    }
    plat::Ref<ILang> lang = TextLookup();
    if (diceName) {
        // A locked place shows only its lock.
        diceName->SetText(die && lang && unlocked ? lang->Get(die->Name()) : std::string());
    }
    for (size_t k = 0; k < stars.size(); ++k) {
        if (!stars[k]) continue;
        stars[k]->GameObject().SetActive(die && die->Unique());
        plat::Transform& star = stars[k]->GameObject().Transform();
        // The first child of a star is its lit part. Star k lights from evolution k + 1, so
        // evolution 2 with three stars lights the first two and leaves the third dark.
        if (star.ChildCount() > 0)
            star.Child(0).GameObject().SetActive(die && die->Evolution() >= static_cast<int>(k) + 1);
    }
    if (power) power->SetText(std::to_string(powerValue));
    if (powerMultiplier) powerMultiplier->SetActive(favoured);
    if (powerBg) powerBg->SetEnabled(!favoured);
    if (unlocked) {
        if (level) level->SetText(std::to_string(levelShown));
    } else if (unlockLevel) {
        unlockLevel->SetText(UnlockText(levelShown));
    }
    if (level) level->GameObject().SetActive(unlocked);
    if (unlockLevel) unlockLevel->GameObject().SetActive(!unlocked);
    if (lockedRoot) lockedRoot->SetActive(!unlocked);
    if (levelRoot) levelRoot->SetActive(unlocked);
    if (powerRoot) powerRoot->SetActive(unlocked);
    if (starsContainer) starsContainer->SetActive(unlocked);
    if (element) {
        // A favour's sparkle of an earlier filling goes with it.
        for (plat::Transform* child : element->GameObject().Transform().Children())
            if (child->GameObject().GetComponent<plat::ParticleSystem>()) child->GameObject().Destroy();
    }
    // A refilled slot starts without a glow, whatever the earlier die had; callers that want one
    // ask for it after Add.
    ShowGlow(false);
}

bool PrelevelDiceSlot::GlowShown() const {
    return glowShown_;
}

// Asking for the state already shown does nothing, so repeated calls do not restart the pulse. The
// tween is owned by the glow's game object, which is how the Cancel here and the one in OnDisable
// find it.
void PrelevelDiceSlot::ShowGlow(bool show) {
    if (!glow || glowShown_ == show) return;
    glowShown_ = show;
    glow->SetEnabled(show);
    plat::Tweens().Cancel(&glow->GameObject());
    if (!show) return;
    glow->SetTweenAlpha(0.0f);
    // The tween holds its own reference to the image and checks it on each update instead of
    // reaching through the slot.
    plat::Ref<plat::Image> image = glow;
    plat::tween::Value(plat::Tweens(), this, 0.0f, originalGlowAlpha_, glowPulseTime,
                       [image](float alpha) {
                           if (image) image->SetTweenAlpha(alpha);
                       })
        .SetOwner(&glow->GameObject())
        .SetPingPong();
}

// Switches the children and not the skill object itself, whose visibility Add sets from the die's
// SkillEnabled.
void PrelevelDiceSlot::SetSkillActive(bool active) {
    if (!skill) return;
    for (plat::Transform* child : skill->Transform().Children()) child->GameObject().SetActive(active);
}

// Add hides the element once a common die is unlocked; this brings it back until BreakLock hides
// it and puts the breaking lock in its place.
void PrelevelDiceSlot::PrepareBreakLock() {
    if (element) element->GameObject().SetActive(true);
}

// The promise also resolves when there is nothing to play: without a prefab, an element or a lock
// component on the copy it is already resolved on return, so a caller waiting for it is not held
// up. Otherwise it resolves when the fade ends.
plat::Ref<plat::Promise<>> PrelevelDiceSlot::BreakLock(int unlockAt) {
    auto done = plat::MakePromise<>();
    if (unlockLevel) unlockLevel->SetText(UnlockText(unlockAt));
    if (element) element->GameObject().SetActive(false);
    if (!unlockPrefab || !element) {
        done->Resolve();
        return done;
    }
    plat::Ref<plat::GameObject> copy = unlockPrefab->GameObject().Clone();
    // The copy becomes a sibling of the element, not its child, because the element has just been
    // switched off and would hide the lock along with it.
    copy->Transform().SetParent(element->GameObject().Transform().Parent(), false);
    plat::Ref<PrelevelBreakingLock> lock = copy->GetComponent<PrelevelBreakingLock>();
    if (!lock) {
        done->Resolve();
        return done;
    }
    // The lock takes the text the slot shows, so both read the same; the plain number is used only
    // when the slot has no such text.
    lock->Play(element->GameObject().Transform(), unlockLevel ? unlockLevel->Content() : std::to_string(unlockAt),
               [done] { done->Resolve(); });
    return done;
}

void PrelevelDiceSlot::SetElementSprite(const std::string& sprite) {
    if (element) SetSpriteByName(*element, sprite);
}

// ---- The pointer on a container

plat::Ref<PrelevelDiceInput> PrelevelDicePointer::Input() {
    // The input is looked up on first use and then kept. While none is found, each event searches
    // again and is otherwise dropped.
    if (!input_) input_ = GameObject().GetComponentInParent<PrelevelDiceInput>(true);
    return input_;
}

void PrelevelDicePointer::OnPointerDown(plat::PointerEventData&) {
    if (auto input = Input()) input->OnPointerDown(GameObject());
}
void PrelevelDicePointer::OnPointerUp(plat::PointerEventData&) {
    if (auto input = Input()) input->OnPointerUp(GameObject());
}
void PrelevelDicePointer::OnPointerEnter(plat::PointerEventData&) {
    if (auto input = Input()) input->OnPointerEnter(GameObject());
}
void PrelevelDicePointer::OnPointerExit(plat::PointerEventData&) {
    if (auto input = Input()) input->OnPointerExit(GameObject());
}

// ---- The input

float PrelevelDiceInput::Now() const {
    // Unscaled time keeps click and hold lengths the same when game time is slowed or paused. A
    // clock, when set, replaces it.
    if (clock) return clock();
    return plat::Engine::Current().Time().UnscaledTime();
}

// Returns -1 for an object that is not a slot; the down, enter and exit handlers ignore the event
// in that case.
int PrelevelDiceInput::IndexOf(plat::GameObject& container) const {
    // A pointer that names its slot is trusted wherever its area hangs; a gathered area without one is known by
    // its place among the gathered areas.
    if (auto pointer = container.GetComponent<PrelevelDicePointer>())
        if (pointer->slot >= 0 && pointer->slot < kSlots) return pointer->slot;
    if (Flat) {
        const int index = container.Transform().SiblingIndex();
        return index >= 0 && index < kSlots ? index : -1;
    }
    return -1;
}

// Removes the listeners only; the stored dice and a press in progress stay as they are.
void PrelevelDiceInput::Clear() {
    onClick_.RemoveAllListeners();
    onDown_.RemoveAllListeners();
    onExit_.RemoveAllListeners();
    onEnter_.RemoveAllListeners();
    onSwap_.RemoveAllListeners();
    onHold_.RemoveAllListeners();
    onCancel_.RemoveAllListeners();
}

// An index outside the slots is ignored, and a null view empties its slot.
void PrelevelDiceInput::AddDiceView(plat::Ref<IDiceView> view, int slot) {
    if (slot >= 0 && slot < kSlots) dice_[slot] = std::move(view);
}

void PrelevelDiceInput::StopHold() {
    holding_ = false;
    if (holdRoutine_) StopRoutine(holdRoutine_);
    holdRoutine_ = {};
}

// Ends the press silently: no cancel signal is raised, so a caller that moved a die during the
// press has to put it back itself.
void PrelevelDiceInput::CancelInput() {
    pressed_ = lastEntered_ = -1;
    StopHold();
}

void PrelevelDiceInput::OnDisable() {
    CancelInput();
    EngineComponent::OnDisable();
}

// Only one press is followed, so a second finger is ignored until the first press ends. The press
// is recorded before onDown_ is raised, so that a handler can end it with CancelInput, and the
// hold starts only afterwards, if the press is still on.
void PrelevelDiceInput::OnPointerDown(plat::GameObject& container) {
    if (!interactable_ || pressed_ >= 0) return;
    int index = IndexOf(container);
    if (index < 0) return;
    StopHold();
    pressed_ = lastEntered_ = index;
    startTime_ = Now();
    wentOutside_ = false;
    onDown_.Dispatch(index);
    // A handler may have ended the press already.
    if (pressed_ < 0) return;
    holding_ = true;
    if (GameObject().ActiveInHierarchy()) holdRoutine_ = StartRoutine(HoldRoutine());
}

// Returns true while the hold still needs another frame. With minHoldTime 0.5 and a press at 10.0,
// a step at 10.3 returns true and one at 10.5 raises the hold. holding_ is cleared before the
// signal, so one press raises it at most once; the press itself goes on and can still end as a
// swap.
bool PrelevelDiceInput::HoldStep() {
    if (!holding_) return false;
    if (wentOutside_ || pressed_ < 0) {
        holding_ = false;
        return false;
    }
    if (Now() - startTime_ < minHoldTime) return true;
    holding_ = false;
    onHold_.Dispatch(pressed_);
    return false;
}

plat::Routine PrelevelDiceInput::HoldRoutine() {
    while (HoldStep()) co_await plat::NextFrame();
    // The finished routine's handle is dropped so that a later StopHold does not try to stop it.
    holdRoutine_ = {};
}

void PrelevelDiceInput::OnPointerExit(plat::GameObject& container) {
    if (!interactable_ || pressed_ < 0) return;
    int index = IndexOf(container);
    if (index < 0) return;
    // This stays set until the next press, so leaving a slot and coming back no longer counts as a
    // click or a hold.
    wentOutside_ = true;
    lastEntered_ = -1;
    onExit_.Dispatch(index, index == pressed_);
}

// Moving between slots relies on the exit from the old slot arriving before the enter of the new
// one: an exit sets lastEntered_ to -1, so one that came later would wipe the target of the swap.
void PrelevelDiceInput::OnPointerEnter(plat::GameObject& container) {
    if (!interactable_ || pressed_ < 0) return;
    int index = IndexOf(container);
    if (index < 0) return;
    lastEntered_ = index;
    onEnter_.Dispatch(index, index == pressed_);
}

// The object passed in is not used; the target is the slot last entered. Pressing slot 1, leaving
// it, entering slot 3 and releasing raises a swap of 1 and 3, while releasing outside the slots
// raises a cancel for 1.
void PrelevelDiceInput::OnPointerUp(plat::GameObject&) {
    if (!interactable_ || pressed_ < 0) return;
    // The press ends before anything is raised, so a handler that opens a dialog finds the input idle.
    const int pressed = pressed_;
    const int entered = lastEntered_;
    // A click must be short as well as stay inside: with maxClickTime 0.3, a release after 0.2
    // counts and one after 0.4 does not.
    const bool click = !wentOutside_ && Now() - startTime_ < maxClickTime;
    pressed_ = lastEntered_ = -1;
    StopHold();
    if (click) {
        onClick_.Dispatch(pressed);
    } else if (entered == -1 || entered == pressed) {
        onCancel_.Dispatch(pressed);
        if (entered >= 0) onCancel_.Dispatch(entered);
    } else {
        onSwap_.Dispatch(pressed, entered);
    }
}

}  // namespace Harrowdel
