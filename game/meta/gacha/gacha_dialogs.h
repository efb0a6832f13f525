// The faces of the Wyrdlot's screens as the rest of the meta scene sees them: the gacha dialog with its roll button,
// the main menu's gacha button, the odds dialog and the results dialog of an interrupted roll.
#pragma once

#include "game/dialogs/direct_open_dialog.h"
#include "game/gacha/gacha_roll.h"
#include "game/player/player.h"
#include "platform/core/promise.h"

namespace plat {
class Button;
}

namespace Harrowdel {

// The roll button of the gacha dialog: the free rolls left, or the diamond price.
class IGachaBuyButton {
  public:
    virtual ~IGachaBuyButton() = default;
    virtual plat::Ref<plat::Button> Button() = 0;
    // Shows the free label while freeRolls is above 0, else the price.
    virtual void UpdatePriceInfo(int freeRolls, int price) = 0;
};

// The Wyrdlot screen. A tutorial waits for OnOpen, then OnReady, points at BuyButton and, after the roll, waits for
// OnReset before it points at the close button.
class IGachaDialog : public virtual IDirectOpenDialog<> {
  public:
    virtual plat::Ref<IGachaBuyButton> BuyButton() = 0;
    // Raised when the dialog is ready for the next roll after a roll.
    virtual plat::Event<>& OnReset() = 0;
    // Raised once the dialog has opened and can be rolled.
    virtual plat::Event<>& OnReady() = 0;
};

// The main menu's entry to the Wyrdlot.
class IGachaButton {
  public:
    virtual ~IGachaButton() = default;
    virtual plat::Ref<plat::Button> Button() = 0;
    // The gacha dialog once it exists; null when the button holds none.
    virtual plat::Ref<plat::Promise<plat::Ref<IGachaDialog>>> GetGacha() = 0;
};

// The odds of a prepared roll.
class IHuntInfoDialog : public virtual IDirectOpenDialog<std::shared_ptr<GachaRollInfo>> {};

// The reward of a roll whose presentation was cut short, shown again at the next start; it grants nothing.
class IWyrdlotResultsDialog : public virtual IDirectOpenDialog<Player::GachaOutput> {};

}  // namespace Harrowdel
