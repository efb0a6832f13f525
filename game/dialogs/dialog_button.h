// A button that shows the icon of the top dialog and closes that dialog when tapped; hidden while the top dialog (or
// no dialog) has an icon to show.
#pragma once

#include "framework/engine/component.h"
#include "game/dialogs/dialog_stack.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class CanvasGroup;
class Image;
}  // namespace plat

namespace Harrowdel {

class DialogButton : public kestrel::engine::EngineComponent {
  public:
    plat::Inject<IDialogStack> DialogStack;
    plat::Inject<DialogCountSignal> DialogCount;

    plat::Ref<plat::CanvasGroup> canvasGroup;
    plat::Ref<plat::Button> button;
    plat::Ref<plat::Image> icon;

    // The dialog whose icon shows; none while hidden.
    const plat::Ref<IDialog>& ActiveDialog() const { return activeDialog_; }
    void Click();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void OnDialog(int count, bool opened, plat::Ref<IDialog> dialog);
    void Show(bool shown);

    plat::Ref<IDialog> activeDialog_;
};

}  // namespace Harrowdel
