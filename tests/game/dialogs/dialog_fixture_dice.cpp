// The fixture's dice dialogs: the dice info dialog and the dice box, as the map registers them.
#include "dialog_fixture.h"

#include "game/meta/dice/box/dice_box_view.h"
#include "game/meta/dice/info/dice_info_mediator.h"

namespace Harrowdel::testing {

void DialogsContext::BindDiceDialogs() {
    dialogs.BindDialog<IDiceInfoDialog, DiceInfoDialog, DiceInfoDialogMediator, DiceInfoDialogProxy>(
        "templates/diceinfo/dice_info_dialog");
    dialogs.BindDialog<IDiceBox, DiceBox, DiceBoxMediator, DiceBoxProxy>("Dialogs/Meta/DiceBox");
}

}  // namespace Harrowdel::testing
