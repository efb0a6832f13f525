/*
 * Registers with the game context what the dice box needs at run time. The dice signals, the stat
 * counter and the upgrade service are shared as singletons, while the card, badge and menu views
 * are each paired with the mediator that serves them. The dialog goes through the binder instead,
 * which takes its view, mediator and proxy together with its resource path.
 */
#include "game/meta/dice/box/dice_box_bindings.h"

#include "game/dialogs/dialog_binder.h"
#include "game/level/board/dice/stat_counter.h"
#include "game/meta/dice/box/dice_box.h"
#include "game/meta/dice/box/dice_box_view.h"
#include "game/meta/dice/box/dice_menu_entry.h"
#include "game/meta/dice/box/meta_dice_controller.h"
#include "game/meta/dice/upgrade/dice_upgrade_service.h"

namespace Harrowdel {

void BindDiceBox(kestrel::context::GameContext& context, DialogBinder& dialogs) {
    auto& injection = context.Injection();
    // Each of these is bound only where no binding exists yet, so one made earlier stays in force
    // instead of being declared a second time.
    if (!injection.HasBinding<DiceAvailabilitySignal>()) injection.Bind<DiceAvailabilitySignal>().ToSingleton();
    if (!injection.HasBinding<DiceLevelChangedSignal>()) injection.Bind<DiceLevelChangedSignal>().ToSingleton();
    if (!injection.HasBinding<DiceEvolutionChangedSignal>()) injection.Bind<DiceEvolutionChangedSignal>().ToSingleton();
    if (!injection.HasBinding<DiceShardsChangedSignal>()) injection.Bind<DiceShardsChangedSignal>().ToSingleton();
    if (!injection.HasBinding<DiceSignals>()) injection.Bind<DiceSignals>().ToSingleton();
    if (!injection.HasBinding<IStatCounter>()) injection.Bind<IStatCounter>().To<StatCounter>().ToSingleton();
    injection.Bind<IDiceUpgradeService>().To<DiceUpgradeService>().ToSingleton();
    // A new controller for each screen that rolls dice.
    injection.Bind<IMetaDiceController>().To<MetaDiceController>();

    dialogs.BindDialog<IDiceBox, DiceBox, DiceBoxMediator, DiceBoxProxy>("Dialogs/Meta/DiceBox");
    context.Mediation().Bind<DiceBoxItem>().To<DiceBoxItemMediator>();
    context.Mediation().Bind<DiceLevelUpNotification>().To<DiceLevelUpNotificationMediator>();
    context.Mediation().Bind<DiceMenuUI>().To<DiceMenuUIMediator>();
}

}  // namespace Harrowdel
