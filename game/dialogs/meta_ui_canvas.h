// The meta scene's main menu canvas as dialogs see it: a dialog's interactivity is handed on to it, so the menu
// behind a dialog takes no taps while the dialog shows.
#pragma once

#include "framework/io/resource_handle.h"
#include "game/player/sync/resource_container.h"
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
    // The whole menu: its entries, its scrolling, the resource bars and the options button.
    virtual void SetInteractable(bool interactable) = 0;
    virtual bool Interactable() const = 0;
    virtual void SetOptionsInteractable(bool interactable) = 0;
    // The resource bars along the top of the meta screen, or none; a tutorial blocks their touches through them.
    virtual plat::Ref<IResourceContainer> ResourceContainerGroup() const = 0;
    // Stops the particles playing over the menu and starts those of the loaded template; none leaves it clear. A
    // canvas without a place for them shows none.
    virtual void SetMainMenuParticles(const kestrel::io::PrefabHandle<>* particles) {}
};

}  // namespace Harrowdel
