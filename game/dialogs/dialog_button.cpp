/*
 * Keeps an icon button in step with the dialog stack. Each dialog count signal picks the dialog to
 * stand for, looks up its sprite and shows or hides the button; a tap closes that dialog only if
 * it is still on top.
 */
#include "game/dialogs/dialog_button.h"

#include <typeinfo>

#include "framework/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/type_name.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

PLAT_REGISTER(DialogButton, kestrel::engine::EngineComponent, canvasGroup, button, icon);

void DialogButton::Awake() {
    EngineComponent::Awake();
    Show(false);
    if (button) button->onClick.AddListener(this, &DialogButton::Click);
}

void DialogButton::Start() {
    EngineComponent::Start();
    DialogCount->AddListener(this, &DialogButton::OnDialog);
}

// A closing dialog leaves the icon to the one now on top.
void DialogButton::OnDialog(int, bool opened, plat::Ref<IDialog> dialog) {
    activeDialog_ = opened ? dialog : DialogStack->Top();
    std::string name = activeDialog_ ? activeDialog_->DialogButtonIcon() : std::string();
    // A null sprite, whether from an empty name or from the lookup, hides the button below.
    const plat::render::Sprite* sprite = name.empty() ? nullptr : plat::SpriteLibrary::Shared().Find(name);
    if (icon) icon->SetSprite(sprite);
    Show(sprite != nullptr);
}

void DialogButton::Click() {
    plat::Ref<IDialog> top = DialogStack->Top();
    if (!top || !activeDialog_ || !top->Equals(activeDialog_.Peek())) {
        auto nameOf = [](const plat::Ref<IDialog>& dialog) {
            if (!dialog) return std::string("none");
            // typeid needs a reference to the object to report its runtime class rather than
            // IDialog, hence the null test first.
            const IDialog& shown = *dialog;
            return plat::ShortTypeName(typeid(shown));
        };
        kestrel::debug::Log::ErrorFormat(
            "Expected top dialog to be {0}, but it was {1}. Unable to perform button action.", nameOf(activeDialog_),
            nameOf(top));
        return;
    }
    // Input goes off before the close starts, so a second tap cannot reach Click while the dialog
    // hides; the next OnDialog sets both flags again through Show.
    if (canvasGroup) canvasGroup->SetBlocksRaycasts(false);
    if (button) button->SetInteractable(false);
    top->Close(std::string());
}

void DialogButton::Show(bool shown) {
    if (canvasGroup) {
        canvasGroup->SetAlpha(shown ? 1.0f : 0.0f);
        canvasGroup->SetBlocksRaycasts(shown);
    }
    if (button) button->SetInteractable(shown);
}

}  // namespace Harrowdel
