/*
 * Registers the services, dialogs and mediator for entering a level from the meta scene, all from
 * the single call to BindPrelevel.
 */
#include "game/meta/prelevel/prelevel_bindings.h"

#include "framework/core/game_context.h"
#include "game/dialogs/dialog_binder.h"
#include "game/level/board/dice/stat_counter.h"
#include "game/meta/challenge/challenge_mode_prompt.h"
#include "game/meta/prelevel/map_level_starter_impl.h"
#include "game/meta/prelevel/prelevel_mediator.h"
#include "game/meta/prelevel/prelevel_widgets.h"

namespace Harrowdel {

void BindPrelevel(kestrel::context::GameContext& context, DialogBinder& dialogs) {
    plat::InjectionBinder& injection = context.Injection();
    // A stat counter that is already bound stays in use; the others below are bound without such a
    // check, so this function expects to run once per context.
    if (!injection.HasBinding<IStatCounter>()) injection.Bind<IStatCounter>().To<StatCounter>().ToSingleton();
    injection.Bind<IDiceBuilder>().To<MetaDiceBuilder>().ToSingleton();
    injection.Bind<ILevelBalancer>().To<LevelBalancer>().ToSingleton();
    dialogs.BindDialog<IPrelevelDialog, PrelevelDialog, PrelevelDialogMediator, PrelevelDialogProxy>(
        "templates/prelevel/prelevel_dialog");
    dialogs.BindDialog<IChallengeModePromptDialog, ChallengeModePromptDialog, ChallengeModePromptDialogMediator,
                       ChallengeModePromptDialogProxy>("templates/prelevel/challenge_prompt");
    // One shared starter matters here, because its busy flag can hold back a second press only if
    // both presses reach the same object.
    injection.Bind<IMapLevelStarter>().To<MapLevelStarter>().ToSingleton();
    context.Mediation().Bind<PrelevelChallenge>().To<PrelevelChallengeMediator>();
}

}  // namespace Harrowdel
