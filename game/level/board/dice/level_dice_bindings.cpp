/*
 * Fills a level's context with its dice services, each bound under the types its users ask for.
 * The tuning asset comes first and is loaded on the spot, while the targeters are given as
 * provider lambdas that fetch the toucher, cameras, physics and clock from the context when they
 * run. The other services are singletons, some of them eager.
 */
#include "game/level/board/dice/level_dice_bindings.h"

#include "framework/core/coroutine_starter.h"
#include "framework/io/resource_manager.h"
#include "game/highlight/highlight_cameras.h"
#include "game/level/board/dice/auto_play.h"
#include "game/level/board/dice/dice_builder.h"
#include "game/level/board/dice/dice_curses.h"
#include "game/level/board/dice/dice_examiner.h"
#include "game/level/board/dice/dice_interaction.h"
#include "game/level/board/dice/dice_lifter.h"
#include "game/level/board/dice/dice_locker.h"
#include "game/level/board/dice/dice_results.h"
#include "game/level/board/dice/dice_roll_settings.h"
#include "game/level/board/dice/swipe_rollers.h"
#include "game/level/board/dice/time_changer.h"
#include "game/level/board/dice/touch_targeter.h"

namespace Harrowdel {

namespace {

using kestrel::context::GameContext;

// Checks for a binding before resolving, so a context without the service yields an empty
// reference. The targeters take their overlay signal this way.
template <class T>
plat::Ref<T> Optional(GameContext& context) {
    return context.Injection().HasBinding<T>() ? context.GetInstance<T>() : plat::Ref<T>();
}

// The provider lambdas hold the context by reference, so it must outlive them.
void BindTargeters(GameContext& context) {
    context.Bind<IGridTargeter>()
        .ToProvider([&context]() -> plat::Ref<IGridTargeter> {
            return plat::New<GridTargeter>(
                context.GetInstance<kestrel::touch::IToucher>(), context.GetInstance<IGridCamera>(),
                context.GetInstance<kestrel::engine::IPhysics>(), context.GetInstance<kestrel::engine::ITime>(),
                Optional<OverlaySignal>(context));
        })
        .ToSingleton();
    context.Bind<IDiceTargeter>()
        .ToProvider([&context]() -> plat::Ref<IDiceTargeter> {
            return plat::New<DiceTargeter>(
                context.GetInstance<kestrel::touch::IToucher>(), context.GetInstance<IDiceCamera>(),
                context.GetInstance<kestrel::engine::IPhysics>(), context.GetInstance<kestrel::engine::ITime>(),
                Optional<OverlaySignal>(context));
        })
        .ToSingleton();
    auto hud = [&context]() -> plat::Ref<HudTargeter> {
        static_cast<void>(0);
        return plat::New<HudTargeter>(
            context.GetInstance<kestrel::touch::IToucher>(), context.GetInstance<IHudCamera>(),
            context.GetInstance<kestrel::engine::IPhysics>(), context.GetInstance<kestrel::engine::ITime>(),
            Optional<OverlaySignal>(context), context.GetInstance<kestrel::context::ICoroutineStarter>());
    };
    // One HudTargeter serves both HUD interfaces: the two bindings after this one forward to the
    // singleton made here. Giving each interface the lambda itself would build a separate targeter
    // for each.
    context.Bind<HudTargeter>().ToProvider(hud).ToSingleton();
    context.Bind<IHudTouchTargeter>()
        .ToProvider([&context]() -> plat::Ref<IHudTouchTargeter> { return context.GetInstance<HudTargeter>(); })
        .ToSingleton();
    context.Bind<IHudTargeter>()
        .ToProvider([&context]() -> plat::Ref<IHudTargeter> { return context.GetInstance<HudTargeter>(); })
        .ToSingleton();
}

void BindSettings(GameContext& context) {
    if (!context.Injection().HasBinding<kestrel::io::IResourceManager>()) return;
    kestrel::io::ResourceHandle<DiceRollSettings> handle;
    handle.SetPath(kDiceRollSettingsPath);
    if (plat::Ref<DiceRollSettings> settings = context.GetInstance<kestrel::io::IResourceManager>()->Load(handle))
        context.Bind<DiceRollSettings>().ToValue(settings);
}

}  // namespace

void BindLevelDice(GameContext& context) {
    BindSettings(context);
    BindTargeters(context);
    context.Bind<SkillExecutedSignal>().ToSingleton();
    context.Bind<IResultForcer>().To<ResultForcer>().ToSingleton();
    context.Bind<DiceBuilder>().Bind<IDiceBuilder>().Bind<IDiceFaceImages>().To<DiceBuilder>().ToSingleton();

    context.BindEagerSingleton<IDiceSwayer, DiceSwayer>();
    context.BindEagerSingleton<IDiceLifter, DiceLifter>();
    context.BindEagerSingleton<IDiceLocker, DiceLocker>();
    context.Bind<DiceExaminer>().Bind<IDiceExaminer>().To<DiceExaminer>().ToSingleton();
    context.Bind<IDiceHighlighter>().To<DiceHighlighter>().ToSingleton();
    context.Bind<IDiceInteraction>().To<DiceInteraction>().ToSingleton();

    context.Bind<BatchSwipeRoller>().ToSingleton();
    context.Bind<MonkeyRoller>().ToSingleton();
    // Code that asks for ISwipeRoller gets the auto-play roller; the two rollers above can be
    // reached only by their own types.
    context.BindEagerSingleton<SwipeRollerWithAutoPlay>().Bind<ISwipeRoller>().Bind<ISwipeRollerWithAutoPlay>();

    context.BindEagerSingleton<TimeChanger>().Bind<ITimeChanger>();
    context.Bind<ICurseDiceController>().To<CurseDiceController>().ToSingleton();
}

}  // namespace Harrowdel
