/*
 * Turns pointer events into the look and the values of pressable widgets. Handlers and setters in
 * Selectable record flags, State() derives one state from them, and ApplyState() shows it on the
 * target graphic as a tint or sprite and a scale. A toggle turning on goes through its group,
 * which turns the others off by calling back into SetIsOn. A slider turns the pointer position
 * into a value, and the value into the anchors of its fill and handle.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace plat {

PLAT_ENUM(Transition, None, ColourTint, SpriteSwap);
PLAT_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);
PLAT_RECORD(ColourBlock, normal, highlighted, pressed, disabled);
PLAT_RECORD(SpriteBlock, highlighted, pressed, disabled);
PLAT_REGISTER(Selectable, Component, PLAT_PROPERTY(interactable, Interactable, SetInteractable),
              PLAT_PROPERTY(transition, GetTransition, SetTransition), PLAT_PROPERTY(colors, Colours, SetColours),
              PLAT_PROPERTY(sprites, Sprites, SetSprites),
              PLAT_PROPERTY(targetGraphic, AssignedTargetGraphic, SetTargetGraphic),
              PLAT_PROPERTY(pressedScale, PressedScale, SetPressedScale));
PLAT_REGISTER(Button, Selectable);
PLAT_REGISTER(Toggle, Selectable, PLAT_PROPERTY(isOn, IsOn, SetIsOnWithoutNotify),
              PLAT_PROPERTY(graphic, OnGraphic, SetGraphic), PLAT_PROPERTY(group, Group, SetGroup));
PLAT_REGISTER(ToggleGroup, Component, PLAT_PROPERTY(allowSwitchOff, AllowSwitchOff, SetAllowSwitchOff));
PLAT_REGISTER(Slider, Selectable, PLAT_PROPERTY(minValue, MinValue, SetMinValue),
              PLAT_PROPERTY(maxValue, MaxValue, SetMaxValue),
              PLAT_PROPERTY(wholeNumbers, WholeNumbers, SetWholeNumbers),
              PLAT_PROPERTY(value, Value, SetValueWithoutNotify), PLAT_PROPERTY(direction, Direction, SetDirection),
              PLAT_PROPERTY(fillRect, FillRect, SetFillRect), PLAT_PROPERTY(handleRect, HandleRect, SetHandleRect));

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Forgets a press in progress, so that switching the widget back on does not show it pressed
    // again.
    if (!interactable) pressed_ = false;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && HasGameObject() && GroupStateOf(GameObject()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    target_ = Ref<Graphic>(graphic);
    // The next SpriteSwap pass must read the normal sprite from the new graphic, not reuse the old
    // one's.
    normalSpriteKnown_ = false;
}

Graphic* Selectable::TargetGraphic() const {
    if (target_) return target_.Get();
    Ref<Graphic> own = GameObject().GetComponent<Graphic>();
    return own ? own.Get() : nullptr;
}

SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (inside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    // pressed_ stays set, so a pointer dragged off the widget shows it unpressed, and pressed
    // again on coming back before the release.
    inside_ = false;
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyState();
}

// Has no interactable check, unlike OnPointerDown: a press that ends while the widget is blocked
// must still be cleared.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyState();
}

void Selectable::OnEnable() {
    shownOnce_ = false;
    ApplyState();
}

void Selectable::OnDisable() {
    pressed_ = false;
    inside_ = false;
    ApplyState();
}

void Selectable::LateUpdate() {
    // A canvas group above can change IsInteractable() without calling this object, so the state
    // is compared again here.
    if (State() != shown_) ApplyState();
}

void Selectable::ApplyState() {
    if (!HasGameObject()) return;
    SelectionState state = IsActiveAndEnabled() ? State() : SelectionState::Normal;
    // shown_ starts as Normal, so without shownOnce_ a new widget in the normal state would be
    // skipped here and miss its normal tint.
    if (shownOnce_ && state == shown_) return;
    shown_ = state;
    shownOnce_ = true;
    Graphic* target = TargetGraphic();
    if (target && transition_ == Transition::ColourTint) {
        // Indexed by SelectionState, so the order must match the enum: Normal 0, Highlighted 1,
        // Pressed 2, Disabled 3.
        const glm::vec4 tints[] = {colours_.normal, colours_.highlighted, colours_.pressed, colours_.disabled};
        target->SetColour(tints[static_cast<int>(state)]);
    }
    if (auto* image = dynamic_cast<Image*>(target); image && transition_ == Transition::SpriteSwap) {
        // Taken before the first swap; read later, it could pick up a pressed or highlighted
        // sprite as the normal one.
        if (!normalSpriteKnown_) {
            normalSprite_ = image->SpriteSource();
            normalSpriteKnown_ = true;
        }
        render::SpriteRef sprite = normalSprite_;
        if (state == SelectionState::Highlighted && sprites_.highlighted) sprite = sprites_.highlighted;
        if (state == SelectionState::Pressed && sprites_.pressed) sprite = sprites_.pressed;
        if (state == SelectionState::Disabled && sprites_.disabled) sprite = sprites_.disabled;
        image->SetSprite(sprite);
    }
    // The pressed widget sinks a little; its target graphic shrinks about its pivot.
    plat::Transform& sinking = target ? target->Transform() : Transform();
    bool sink = state == SelectionState::Pressed && pressedScale_ != 1.0f;
    // The rest scale is saved only on the way down: 2 sinks to 1.92 at 0.96 and returns to 2.
    // Without sunk_, another pressed pass would save 1.92 as the rest scale.
    if (sink && !sunk_) {
        restScale_ = sinking.LocalScale();
        sinking.SetLocalScale(restScale_ * pressedScale_);
        sunk_ = true;
    } else if (!sink && sunk_) {
        sinking.SetLocalScale(restScale_);
        sunk_ = false;
    }
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Dispatch();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

ToggleGroup* Toggle::Group() const {
    return group_ ? group_.Get() : nullptr;
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group first. A toggle that is already on then turns off the others in the new
    // group, and their listeners are told.
    if (group_) group_->Unregister(*this);
    group_ = Ref<ToggleGroup>(group);
    if (group_) {
        group_->Register(*this);
        if (isOn_) group_->NotifyOn(*this, true);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = Ref<Graphic>(graphic);
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (!graphic_) return;
    glm::vec4 colour = graphic_->Colour();
    colour.w = isOn_ ? 1.0f : 0.0f;
    graphic_->SetColour(colour);
}

void Toggle::SetIsOn(bool on, bool notify) {
    // Also ends the calls between toggle and group: members that are already off return here
    // without an event.
    if (on == isOn_) return;
    // The last one on in a group that may not be empty stays on.
    if (!on && group_ && !group_->AllowSwitchOff() && group_->ActiveToggles().size() <= 1) return;
    isOn_ = on;
    ShowGraphic();
    // The others go off before this toggle's own event: with A on and B clicked, A's listeners
    // hear false, then B's hear true.
    if (on && group_) group_->NotifyOn(*this, notify);
    if (notify) onValueChanged.Dispatch(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (group_ && group_.IsReadable()) group_->Unregister(*this);
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> on;
    for (const Ref<Toggle>& toggle : toggles_)
        if (toggle && toggle->IsOn()) on.push_back(toggle);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allow = allowSwitchOff_;
    // Lifted for the loop, since SetIsOn would otherwise refuse to turn off the last toggle; the
    // setting is put back afterwards.
    allowSwitchOff_ = true;
    // Walks a copy, because listeners run inside the loop and may add or remove members, which
    // would invalidate iterators into toggles_.
    for (const Ref<Toggle>& toggle : std::vector<Ref<Toggle>>(toggles_))
        if (toggle) toggle->SetIsOn(false, notify);
    allowSwitchOff_ = allow;
}

void ToggleGroup::Register(Toggle& toggle) {
    Ref<Toggle> ref(&toggle);
    if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) toggles_.push_back(ref);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(toggles_, Ref<Toggle>(&toggle));
}

void ToggleGroup::NotifyOn(Toggle& toggle, bool notify) {
    bool allow = allowSwitchOff_;
    allowSwitchOff_ = true;
    for (const Ref<Toggle>& other : std::vector<Ref<Toggle>>(toggles_))
        if (other && other.Peek() != &toggle) other->SetIsOn(false, notify);
    allowSwitchOff_ = allow;
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    SetValue(value_, false);
}

float Slider::NormalizedValue() const {
    if (max_ == min_) return 0.0f;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetValue(float value, bool notify) {
    // std::clamp needs low <= high, while a range may run backwards: from 10 to 0, the value 10
    // normalises to 0 and the value 0 to 1.
    float low = std::min(min_, max_), high = std::max(min_, max_);
    value = std::clamp(value, low, high);
    if (wholeNumbers_) value = std::round(value);
    bool changed = value != value_;
    value_ = value;
    // Runs even for an unchanged value, because the range may have moved: 5 sits at 0.5 in 0 to 10
    // but at 0.25 in 0 to 20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Dispatch(value_);
}

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = Ref<RectTransform>(fill);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handle_ = Ref<RectTransform>(handle);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    int axis = direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
    bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    if (fill_) {
        // Across the axis the anchors span the whole parent. Along it, t = 0.25 makes a
        // RightToLeft fill run from 0.75 to 1.
        glm::vec2 low(0.0f), high(1.0f);
        if (reversed)
            low[axis] = 1.0f - t;
        else
            high[axis] = t;
        fill_->SetAnchorMin(low);
        fill_->SetAnchorMax(high);
    }
    if (handle_) {
        glm::vec2 low(0.0f), high(1.0f);
        low[axis] = high[axis] = reversed ? 1.0f - t : t;
        handle_->SetAnchorMin(low);
        handle_->SetAnchorMax(high);
    }
}

void Slider::ValueFromPointer(const PointerEventData& event) {
    Canvas* canvas = Canvas::Of(GameObject());
    // The fill's anchors are fractions of its parent, so that is the track. The fill itself
    // changes with the value and would shift the scale under the pointer.
    auto* track = dynamic_cast<RectTransform*>(fill_ && fill_->ParentRect() ? fill_->ParentRect() : &Transform());
    if (!canvas || !track) return;
    glm::vec3 local = track->InverseTransformPoint(glm::vec3(canvas->ScreenToCanvas(event.position), 0.0f));
    plat::Rect rect = track->Rect();
    int axis = direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
    float length = rect.Size()[axis];
    if (length <= 0.0f) return;
    // On a track from -100 to 100, a pointer at 50 gives (50 + 100) / 200 = 0.75. RightToLeft
    // turns that into 0.25, which in a range of 0 to 10 is 2.5, or 3 with whole numbers.
    float t = std::clamp((local[axis] - rect.Min()[axis]) / length, 0.0f, 1.0f);
    if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) ValueFromPointer(event);
}

void Slider::OnDrag(PointerEventData& event) {
    if (IsInteractable()) ValueFromPointer(event);
}

}  // namespace plat
