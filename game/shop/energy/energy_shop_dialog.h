// The energy shop's front: what its openers pass and get back. The energy bar opens it as a dialog of its own, the
// places where a level's energy is missing open it as a step on their way.
#pragma once

#include "game/dialogs/direct_open_dialog.h"

namespace Harrowdel {

struct EnergyShopArgs {
    bool showCloseButton = true;
    bool showBottomButton = false;

    // Its own dialog: the close button in the corner, no bottom button.
    static EnergyShopArgs AsDialog() { return {true, false}; }
    // A step on another road: no close button, a bottom button that goes back.
    static EnergyShopArgs AsSubDialog() { return {false, true}; }
    bool operator==(const EnergyShopArgs&) const = default;
};

class IEnergyShopDialog : public virtual IDirectOpenDialog<EnergyShopArgs> {};

}  // namespace Harrowdel
