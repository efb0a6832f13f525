// The six team slots of the pre-level dialog, the lock that breaks when a slot opens with the player's level, and
// the touches over the slots: a press, a tap (choose another die), a long press (a die's info) and a drag from one
// slot onto another (swap the two).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "game/localization/lang.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/meta/prelevel/prelevel_widgets.h"
#include "platform/scene/routine.h"
#include "platform/ui/pointer_events.h"

namespace plat {
class Image;
class Text;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

// The pop of a slot's lock as it opens: the unlock level shows on it, it swells and fades.
class PrelevelBreakingLock : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> label;
    plat::Ref<plat::Image> image;
    float duration = 0.6f;

    // Follows the transform while it lives; on complete runs once the lock has gone.
    void Play(plat::Transform& positionAt, const std::string& levelText, std::function<void()> onComplete);

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    plat::Ref<plat::Transform> positionAt_;
    plat::Ref<plat::GameObject> followed_;
};

class PrelevelDiceSlot : public kestrel::engine::EngineComponent, public IPrelevelDiceSlot {
  public:
    plat::Ref<plat::GameObject> diceInfo;
    plat::Ref<plat::Text> diceName;
    float diceScale = 1.0f;
    plat::Ref<plat::RectTransform> dicePosition;
    plat::Ref<plat::RectTransform> diceContainer;
    plat::Ref<plat::Image> portrait;
    std::vector<plat::Ref<plat::Image>> faces;
    plat::Ref<plat::Text> power;
    // The power row, shown while the slot is open.
    plat::Ref<plat::GameObject> powerRoot;
    plat::Ref<plat::Image> powerBg;
    plat::Ref<plat::GameObject> powerMultiplier;
    plat::Ref<plat::GameObject> starsContainer;
    std::vector<plat::Ref<plat::Image>> stars;
    plat::Ref<plat::Image> shadow;
    plat::Ref<plat::GameObject> skill;
    plat::Ref<plat::Image> skillChargeSymbol;
    plat::Ref<plat::Text> skillCharge;
    plat::Ref<plat::Image> element;
    plat::Ref<plat::Text> level;
    // The badge round the level, shown with it.
    plat::Ref<plat::GameObject> levelRoot;
    plat::Ref<plat::Text> unlockLevel;
    // Shown over a slot that opens at a later player level.
    plat::Ref<plat::GameObject> lockedRoot;
    plat::Ref<AbilityContainer> ability;
    plat::Ref<plat::Image> glow;
    float glowPulseTime = 0.8f;
    // An inactive lock under the slot, copied for each break.
    plat::Ref<PrelevelBreakingLock> unlockPrefab;

    plat::InjectOptional<ILang> Lang;

    // Places the die (parking any earlier one, inactive, under the holder) and fills the slot's texts.
    void Add(plat::Transform& holder, plat::Ref<IDiceView> die, int levelShown, int powerValue, bool favoured,
             bool unlocked);
    void ShowGlow(bool show);
    bool GlowShown() const;
    void SetSkillActive(bool active);
    void PrepareBreakLock();
    plat::Ref<plat::Promise<>> BreakLock(int unlockAt);
    void SetElementSprite(const std::string& sprite);
    bool HasAbility() const { return ability && ability->GameObject().ActiveInHierarchy(); }
    float DiceScale() const { return diceScale; }
    void SetDiceScale(float scale) { diceScale = scale; }
    void SetLocked(bool locked) { locked_ = locked; }
    // The object that carries the portrait.
    plat::Ref<plat::GameObject> PortraitObject() const;
    // The part of the slot that rises, shrinks and travels with its die: the portrait's parent under the container,
    // so that the container under the finger stays where it is.
    plat::GameObject* Body() const;

    // IPrelevelDiceSlot
    plat::Ref<IDiceView> Dice() const override { return dice_; }
    plat::Ref<IAbilityContainer> Ability() const override { return ability; }
    plat::Transform* DicePosition() const override;
    plat::GameObject* DiceArea() const override { return diceContainer ? &diceContainer->GameObject() : nullptr; }
    plat::Ref<plat::Image> Shadow() const override { return shadow; }
    int LevelNum() const override;
    plat::Event<>& OnClick() override { return onClick_; }
    plat::Ref<plat::GameObject> Element() const override;
    bool Locked() const override { return locked_; }

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    plat::Ref<ILang> TextLookup() const;
    // "LVL 5" for a place that opens at level 5; empty below 0.
    std::string UnlockText(int unlockAt) const;

    plat::Ref<IDiceView> dice_;
    plat::Event<> onClick_;
    float originalGlowAlpha_ = 1.0f;
    bool glowShown_ = false;
    bool locked_ = false;
};

class PrelevelDiceInput;

// Sits on a slot's die container and hands its pointer events to the dialog's dice input.
class PrelevelDicePointer : public plat::Component,
                            public plat::IPointerDownHandler,
                            public plat::IPointerUpHandler,
                            public plat::IPointerEnterHandler,
                            public plat::IPointerExitHandler {
  public:
    // The slot this container belongs to.
    int slot = -1;

    void OnPointerDown(plat::PointerEventData& event) override;
    void OnPointerUp(plat::PointerEventData& event) override;
    void OnPointerEnter(plat::PointerEventData& event) override;
    void OnPointerExit(plat::PointerEventData& event) override;

  private:
    plat::Ref<PrelevelDiceInput> Input();
    plat::Ref<PrelevelDiceInput> input_;
};

// The press over the slots as a small state machine; idle while no slot is pressed.
class PrelevelDiceInput : public kestrel::engine::EngineComponent, public IPrelevelDiceInput {
  public:
    static constexpr int kSlots = 6;

    float maxClickTime = 0.3f;
    float minHoldTime = 0.5f;
    glm::vec2 pressScale{1.1f, 1.1f};
    bool Flat = false;

    // The clock the press is timed by; the run's real time unless a test sets its own.
    std::function<float()> clock;

    void OnPointerDown(plat::GameObject& container);
    void OnPointerEnter(plat::GameObject& container);
    void OnPointerExit(plat::GameObject& container);
    void OnPointerUp(plat::GameObject& container);
    // The hold check of one frame; the running routine calls it, tests may too. False once it has stopped.
    bool HoldStep();

    int Pressed() const { return pressed_; }
    int LastEntered() const { return lastEntered_; }

    // IPrelevelDiceInput
    plat::Event<int>& OnClick() override { return onClick_; }
    plat::Event<int>& OnDown() override { return onDown_; }
    plat::Event<int, bool>& OnExit() override { return onExit_; }
    plat::Event<int, bool>& OnEnter() override { return onEnter_; }
    plat::Event<int, int>& OnSwap() override { return onSwap_; }
    plat::Event<int>& OnHold() override { return onHold_; }
    plat::Event<int>& OnCancel() override { return onCancel_; }
    void Clear() override;
    void AddDiceView(plat::Ref<IDiceView> view, int slot) override;
    void CancelInput() override;
    glm::vec3 PressScale() const override { return {pressScale.x, pressScale.y, 1.0f}; }
    bool Interactable() const override { return interactable_; }
    void SetInteractable(bool value) override { interactable_ = value; }

  protected:
    void OnDisable() override;

  private:
    int IndexOf(plat::GameObject& container) const;
    float Now() const;
    plat::Routine HoldRoutine();
    void StopHold();

    std::array<plat::Ref<IDiceView>, kSlots> dice_{};
    int pressed_ = -1;
    int lastEntered_ = -1;
    float startTime_ = 0.0f;
    bool wentOutside_ = false;
    bool interactable_ = true;
    bool holding_ = false;
    plat::RoutineHandle holdRoutine_;
    plat::Event<int> onClick_;
    plat::Event<int> onDown_;
    plat::Event<int, bool> onExit_;
    plat::Event<int, bool> onEnter_;
    plat::Event<int, int> onSwap_;
    plat::Event<int> onHold_;
    plat::Event<int> onCancel_;
};

}  // namespace Harrowdel
