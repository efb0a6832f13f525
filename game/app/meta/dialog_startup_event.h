// The start-up step that preloads the dice box and the pre-level dialog.
#pragma once

#include "game/app/meta/meta_startup.h"
#include "game/meta/dice/box/dice_box.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"

namespace Harrowdel {

// Preloads the dice box first and the pre-level dialog second, so that the cards are made long before the player
// first opens the box.
class DialogStartup : public MetaStartupEvent {
  public:
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> player;
    plat::InjectOptional<IDiceBox> diceBox;
    plat::InjectOptional<IPrelevelDialog> prelevelDialog;

    // Loads the dialog asynchronously when it meets the requirements; otherwise an already resolved promise.
    plat::Ref<plat::Promise<>> LoadDialog(IDialog* dialog, bool meetsRequirements);
    bool IsNormalProgressAtLeast(int value) const;

  protected:
    plat::Routine DoMetaStart() override;

  private:
    plat::Ref<plat::Promise<>> cachedSuccessPromise;
};

}  // namespace Harrowdel
