// The camera that draws 3D dice among a screen's dialogs: it stops drawing while any dialog is open, and places a
// dice container where a point of the screen's canvas lies.
#pragma once

#include <glm/glm.hpp>

#include "game/dialogs/dialog_stack.h"
#include "platform/inject/inject.h"
#include "platform/inject/view.h"
#include "platform/world/camera.h"

namespace plat {
class Canvas;
class Transform;
}  // namespace plat

namespace Harrowdel {

class DiceUICamera : public plat::View {
  public:
    plat::InjectOptional<DialogCountSignal> dialogCount;

    // The camera on this object, found on first use.
    plat::Ref<plat::Camera> DiceCamera();
    // Moves the container onto this camera's ray through the screen point of `localOffset`, a point of the
    // container's parent, as the canvas's camera shows it.
    void SetDicePositionForCanvas(plat::Transform& container, glm::vec3 localOffset, const plat::Canvas& canvas);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnDialogCount(int count, bool opened, plat::Ref<IDialog> dialog);
    plat::Ref<plat::Camera> diceCamera;
    bool listening = false;
};

}  // namespace Harrowdel
