// Widgets that the pointer presses: the shared state machine (normal, highlighted, pressed, disabled), buttons,
// toggles and toggle groups.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/callback.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/pointer_events.h"

namespace plat {

class Graphic;
class Image;
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

enum class Transition { None, ColourTint, SpriteSwap };

struct ColourBlock {
    glm::vec4 normal{1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// The sprites a SpriteSwap transition shows; an empty one keeps the normal sprite.
struct SpriteBlock {
    render::SpriteRef highlighted;
    render::SpriteRef pressed;
    render::SpriteRef disabled;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
  public:
    // Not interactable: greyed, and presses do nothing. Canvas groups above can switch it off too.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;

    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition transition) { transition_ = transition; }
    const ColourBlock& Colours() const { return colours_; }
    void SetColours(const ColourBlock& colours) { colours_ = colours; }
    const SpriteBlock& Sprites() const { return sprites_; }
    void SetSprites(const SpriteBlock& sprites) { sprites_ = sprites; }
    // The graphic the transition tints or swaps; the first Graphic on the object when unset.
    void SetTargetGraphic(Graphic* graphic);
    Graphic* TargetGraphic() const;
    // The graphic set, without the fallback: what content and clones carry.
    Graphic* AssignedTargetGraphic() const { return target_ ? target_.Get() : nullptr; }
    // How the widget sinks while pressed: its scale then, 1 for not at all.
    float PressedScale() const { return pressedScale_; }
    void SetPressedScale(float scale) { pressedScale_ = scale; }

    SelectionState State() const;
    bool IsPressed() const { return pressed_ && inside_; }
    bool IsPointerInside() const { return inside_; }

    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Shows the current state; called whenever it may have changed.
    void ApplyState();

  private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColourTint;
    ColourBlock colours_;
    SpriteBlock sprites_;
    Ref<Graphic> target_;
    render::SpriteRef normalSprite_;
    bool normalSpriteKnown_ = false;
    float pressedScale_ = 0.96f;
    glm::vec3 restScale_{1.0f};
    bool sunk_ = false;
    bool pressed_ = false;
    bool inside_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownOnce_ = false;
};

// Runs its click listeners on a press and release over it.
class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;
    // Clicks as the pointer would, when interactable.
    void Press();
    void OnPointerClick(PointerEventData& event) override;
};

class ToggleGroup;

// An on/off switch; in a group, at most one is on.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    bool IsOn() const { return isOn_; }
    // Sets the state; listeners hear of a change unless told not to.
    void SetIsOn(bool on, bool notify = true);
    // What content sets: the state, without telling the listeners.
    void SetIsOnWithoutNotify(bool on) { SetIsOn(on, false); }
    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* group);
    // The graphic shown while on (a check mark).
    Graphic* OnGraphic() const { return graphic_ ? graphic_.Get() : nullptr; }
    void SetGraphic(Graphic* graphic);

    Event<bool> onValueChanged;
    void OnPointerClick(PointerEventData& event) override;

  protected:
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
};

class ToggleGroup : public Component {
  public:
    // When off, one toggle of the group always stays on.
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }
    bool AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    // Toggle side.
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // A member turned on: the others turn off.
    void NotifyOn(Toggle& toggle, bool notify);

  private:
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value picked by dragging along a track; the fill and handle follow it.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float min, float max);
    void SetMinValue(float min) { SetRange(min, max_); }
    void SetMaxValue(float max) { SetRange(min_, max); }
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole) { wholeNumbers_ = whole; }
    float Value() const { return value_; }
    void SetValue(float value, bool notify = true);
    void SetValueWithoutNotify(float value) { SetValue(value, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float value) { SetValue(min_ + (max_ - min_) * value); }
    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection direction) { direction_ = direction; }
    // The rectangles moved with the value: the fill grows from the start; the handle sits at the value.
    RectTransform* FillRect() const { return fill_ ? fill_.Get() : nullptr; }
    void SetFillRect(RectTransform* fill);
    RectTransform* HandleRect() const { return handle_ ? handle_.Get() : nullptr; }
    void SetHandleRect(RectTransform* handle);

    Event<float> onValueChanged;

    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override {}

  private:
    void ValueFromPointer(const PointerEventData& event);
    void UpdateVisuals();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace plat
