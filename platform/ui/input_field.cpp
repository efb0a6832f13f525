/*
 * Connects a TextEditing buffer to a Text, a placeholder and a caret graphic, and reports edits
 * through events. A click or ActivateInputField takes focus; while focused, Update hands the
 * frame's input to ProcessKeys, then places and blinks the caret. Submit, cancel, a press
 * elsewhere and disabling all go through End, which drops focus before raising events. Refresh
 * copies the buffer and focus state into the visuals, so code that changes either calls it
 * afterwards.
 */
#include "platform/ui/input_field.h"

#include "platform/core/reflect.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace plat {

PLAT_ENUM(LineMode, SingleLine, MultiLineSubmit, MultiLineNewline);
PLAT_REGISTER(InputField, Selectable, PLAT_PROPERTY(value, Value, SetValue),
              PLAT_PROPERTY(characterLimit, CharacterLimit, SetCharacterLimit),
              PLAT_PROPERTY(lineMode, Mode, SetLineMode), PLAT_PROPERTY(textComponent, TextComponent, SetTextComponent),
              PLAT_PROPERTY(placeholder, Placeholder, SetPlaceholder), PLAT_PROPERTY(caret, Caret, SetCaret));

void InputField::SetValue(std::string_view text) {
    std::string before = editing_.Text();
    editing_.SetText(text);
    Refresh();
    // Compares what the buffer now holds, not the argument, so the event stays silent when the
    // stored text ends up the same.
    if (editing_.Text() != before) onValueChanged.Dispatch(editing_.Text());
}

void InputField::SetTextComponent(Text* text) {
    text_ = Ref<Text>(text);
    if (text_) text_->SetRichText(false);
    Refresh();
}

void InputField::SetPlaceholder(Text* placeholder) {
    placeholder_ = Ref<Text>(placeholder);
    Refresh();
}

void InputField::SetCaret(Graphic* caret) {
    caret_ = Ref<Graphic>(caret);
    Refresh();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    if (UiSystem* ui = UiSystem::Current()) ui->SetKeyboardFocus(Ref<Object>(this));
    // Clears the result of the previous edit, so a poller does not mistake an old submit or cancel
    // for this one.
    done_ = false;
    cancelled_ = false;
    blink_ = 0.0f;
    editing_.MoveEnd();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (focused_) End(false, false);
}

// Flags and visuals are settled before the events go out, so a handler sees the field unfocused
// and may activate it again. A submit raises onSubmit first, then onEndEdit; other endings raise
// onEndEdit alone.
void InputField::End(bool submitted, bool cancelled) {
    focused_ = false;
    // Gives up keyboard focus only if this field still holds it, so focus already moved to another
    // object is left there.
    if (UiSystem* ui = UiSystem::Current(); ui && ui->KeyboardFocus().Peek() == this) ui->SetKeyboardFocus({});
    done_ = submitted;
    cancelled_ = cancelled;
    Refresh();
    if (submitted) onSubmit.Dispatch(editing_.Text());
    onEndEdit.Dispatch(editing_.Text());
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!focused_) ActivateInputField();
}

void InputField::ProcessKeys(const Input& input) {
    if (!focused_) return;
    std::string before = editing_.Text();
    // Escape is handled before this frame's text is inserted, so that text is dropped; edits from
    // earlier frames stay in the buffer.
    if (input.KeyPressed(Key::Escape)) {
        End(false, true);
        return;
    }
    if (!input.TextThisFrame().empty()) editing_.Insert(input.TextThisFrame());
    if (input.KeyPressed(Key::Enter)) {
        if (editing_.Mode() == LineMode::MultiLineNewline) {
            editing_.Insert("\n");
        } else {
            End(true, false);
            return;
        }
    }
    if (input.KeyPressed(Key::Backspace)) editing_.Backspace();
    if (input.KeyPressed(Key::Delete)) editing_.DeleteForward();
    if (input.KeyPressed(Key::Left)) editing_.MoveLeft();
    if (input.KeyPressed(Key::Right)) editing_.MoveRight();
    if (input.KeyPressed(Key::Home)) editing_.MoveHome();
    if (input.KeyPressed(Key::End)) editing_.MoveEnd();
    Refresh();
    if (editing_.Text() != before) {
        blink_ = 0.0f;
        onValueChanged.Dispatch(editing_.Text());
    }
}

void InputField::Update() {
    UiSystem* ui = UiSystem::Current();
    if (!ui || !focused_) return;
    // A press on anything else ends the editing.
    const PointerEventData& pointer = ui->Pointer();
    if (ui->InputDevice().PointerPressed() && pointer.pointerPress.Peek() != &GameObject()) {
        End(false, false);
        return;
    }
    ProcessKeys(ui->InputDevice());
    // Unscaled time keeps the caret blinking when game time is slowed or stopped.
    if (Engine::Exists()) blink_ += Engine::Current().Time().UnscaledDeltaTime();
    if (caret_) {
        // The caret stands before the character at the caret, on its line.
        if (text_ && ui->Fonts()) {
            float height = 0.0f;
            glm::vec3 local = text_->CaretPosition(editing_.Caret(), height);
            auto& caretRect = dynamic_cast<RectTransform&>(caret_->Transform());
            caretRect.SetPivot({0.5f, 0.0f});
            caretRect.SetSizeDelta({caretRect.SizeDelta().x, height});
            caretRect.SetPosition(text_->Transform().TransformPoint(local));
        }
        glm::vec4 colour = caret_->Colour();
        // ProcessKeys may just have ended the edit, so focus is tested again. The caret shows for
        // the first half of each second: 1.3 gives 0.3 and shows, 1.7 gives 0.7 and hides.
        colour.w = focused_ && std::fmod(blink_, 1.0f) < 0.5f ? 1.0f : 0.0f;
        caret_->SetColour(colour);
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) End(false, false);
}

void InputField::Refresh() {
    bool empty = editing_.Text().empty();
    if (text_) text_->SetText(editing_.Text());
    if (placeholder_) placeholder_->SetEnabled(empty && !focused_);
    // Update returns early without focus, so the caret has to be hidden here.
    if (caret_ && !focused_) {
        glm::vec4 colour = caret_->Colour();
        colour.w = 0.0f;
        caret_->SetColour(colour);
    }
}

}  // namespace plat
