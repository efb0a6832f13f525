// A text entry field: tap to type, Enter to submit, Escape to cancel, with caret, basic selection, placeholder
// and a character limit. Its state can be polled: visible while editing, done after a submit, cancelled.
#pragma once

#include <string>

#include "platform/core/callback.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_editing.h"

namespace plat {

class Text;
class Graphic;
class Input;

class InputField : public Selectable, public IPointerClickHandler {
  public:
    const std::string& Value() const { return editing_.Text(); }
    void SetValue(std::string_view text);
    int CharacterLimit() const { return editing_.CharacterLimit(); }
    void SetCharacterLimit(int limit) { editing_.SetCharacterLimit(limit), Refresh(); }
    LineMode Mode() const { return editing_.Mode(); }
    void SetLineMode(LineMode mode) { editing_.SetMode(mode), Refresh(); }
    const TextEditing& Editing() const { return editing_; }

    // The Text that shows the value, the one shown while it is empty, and the caret.
    Text* TextComponent() const { return text_ ? text_.Get() : nullptr; }
    void SetTextComponent(Text* text);
    Text* Placeholder() const { return placeholder_ ? placeholder_.Get() : nullptr; }
    void SetPlaceholder(Text* placeholder);
    Graphic* Caret() const { return caret_ ? caret_.Get() : nullptr; }
    void SetCaret(Graphic* caret);

    // Focus: typing goes to the field while it is focused.
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    // Marks the whole value, so that what is typed next replaces it; for use once the field is focused.
    void SelectAll() { editing_.SelectAll(), Refresh(); }
    void DeactivateInputField();

    // The polled state: visible while editing, then done (submitted) or cancelled. Reading does not reset them;
    // focusing again does.
    bool Visible() const { return focused_; }
    bool Done() const { return done_; }
    bool Cancelled() const { return cancelled_; }

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;
    Event<const std::string&> onEndEdit;

    void OnPointerClick(PointerEventData& event) override;
    // Applies a frame of typing and keys; the field calls it from Update with the engine's input.
    void ProcessKeys(const Input& input);

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    void Refresh();
    void End(bool submitted, bool cancelled);

    TextEditing editing_;
    Ref<Text> text_;
    Ref<Text> placeholder_;
    Ref<Graphic> caret_;
    bool focused_ = false;
    bool done_ = false;
    bool cancelled_ = false;
    float blink_ = 0.0f;
};

}  // namespace plat
