/*
 * Runs one text field as a keyboard session: Open fills and shows it, Poll watches its state and
 * Close hides it. The text is handed out by a single Poll, which also ends the session.
 */
#include "game/guilds/screens/text_entry.h"

#include "platform/scene/game_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

void PolledTextEntry::Open(const plat::Ref<plat::InputField>& field, const Options& options) {
    // Stored even when null, so that an earlier field is not polled by mistake.
    field_ = field;
    if (!field_) return;
    field_->SetLineMode(options.multiLine ? plat::LineMode::MultiLineSubmit : plat::LineMode::SingleLine);
    field_->SetCharacterLimit(options.characterLimit);
    field_->SetValue(options.text);
    if (plat::Text* placeholder = field_->Placeholder()) placeholder->SetText(options.placeholder);
    field_->GameObject().SetActive(true);
    field_->ActivateInputField();
    open_ = true;
    // Starting as visible lets a field that finishes before the first Poll still give its text.
    previous_ = Status::Visible;
}

PolledTextEntry::Status PolledTextEntry::Current() const {
    // A field destroyed during typing ends the session without a text.
    if (!field_) return Status::LostFocus;
    if (field_->Done()) return Status::Done;
    if (field_->Cancelled()) return Status::Cancelled;
    return field_->Visible() ? Status::Visible : Status::LostFocus;
}

std::optional<std::string> PolledTextEntry::Poll() {
    if (!open_) return std::nullopt;
    Status status = Current();
    std::optional<std::string> typed;
    // Read before Close below deactivates the field.
    if (previous_ == Status::Visible && status == Status::Done) typed = field_->Value();
    previous_ = status;
    if (status != Status::Visible) Close();
    return typed;
}

void PolledTextEntry::Close() {
    // Cleared before the field is tested, so the session ends even when the field is gone.
    open_ = false;
    if (!field_) return;
    if (field_->IsFocused()) field_->DeactivateInputField();
    field_->GameObject().SetActive(false);
}

}  // namespace Harrowdel
