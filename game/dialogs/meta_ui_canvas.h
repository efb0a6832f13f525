// The meta scene's main menu canvas as dialogs see it: a dialog's interactivity is handed on to it, so the menu
// behind a dialog takes no taps while the dialog shows.
#pragma once

#include "platform/core/promise.h"
#include "platform/tween/ease.h"

namespace Harrowdel {

class IMetaUICanvas {
  public:
    virtual ~IMetaUICanvas() = default;
    virtual void SetScrollPosToLeft() = 0;
    virtual void SetScrollPosToRight() = 0;
    // Tweens the horizontal scroll to a normalised position at the canvas's scroll speed, with the UI's input off
    // meanwhile; resolved when the scroll has arrived.
    virtual plat::Ref<plat::Promise<>> ScrollToPosition(float x, plat::Ease ease) = 0;
    // The whole menu: its entries, its scrolling and the options button.
    virtual void SetInteractable(bool interactable) = 0;
    virtual bool Interactable() const = 0;
    virtual void SetOptionsInteractable(bool interactable) = 0;
    // TODO(meta): ResourceContainerGroup, the resource bars' container with its interaction block, answered by the
    // meta screen's canvas.
};

}  // namespace Harrowdel
