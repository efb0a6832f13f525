/*
 * Publishes the level's HUD to the rest of the scene in one pass: views under their interfaces,
 * one targeting service, a text command and the view-to-mediator pairs. A view that is null in
 * HudViews is skipped, so its interface stays unbound, while the mediator pairs are made
 * regardless. Order matters: the targeting service asks for its cameras while it is being
 * constructed, so they have to be bound already. The experience bar and the dice plane each have a
 * fallback, taken from the resource panel and the dice tray.
 */
#include "game/level/views/hud/hud_bindings.h"

#include "game/effects/voronoi.h"
#include "game/level/core/fracture.h"
#include "game/level/core/targeting.h"
#include "game/level/views/hud/animated_text_command.h"
#include "game/level/views/hud/auto_play_toggle.h"
#include "game/level/views/hud/dice_container.h"
#include "game/level/views/hud/hud_root.h"
#include "game/level/views/hud/ingredient.h"
#include "game/level/views/hud/locks_view.h"
#include "game/level/views/hud/outline_view.h"
#include "game/level/views/hud/player_health_bar.h"
#include "game/level/views/hud/resource_counters.h"
#include "game/level/views/hud/skill_charge_indicator.h"
#include "game/level/views/hud/treasure_collection.h"
#include "game/level/views/hud/xp_container.h"
#include "game/level/views/hud/your_turn.h"

namespace Harrowdel {

void BindHud(kestrel::context::GameContext& context, const HudViews& views) {
    // Views are bound with ToValue, so an injection hands out the very object standing in the
    // scene and creates nothing.
    plat::InjectionBinder& injection = context.Injection();
    if (views.healthBar) injection.Bind<IHealthBar>().ToValue(plat::Ref<IHealthBar>(views.healthBar));
    if (views.locksView) injection.Bind<ILocksView>().ToValue(plat::Ref<ILocksView>(views.locksView));
    // One tray answers for three interfaces. All three bindings point at the same object, so
    // whichever interface a class asks for, it works on the same dice.
    if (views.diceContainer) {
        plat::Ref<DiceContainer> tray(views.diceContainer);
        injection.Bind<IDiceContainer>().ToValue(plat::Ref<IDiceContainer>(tray));
        injection.Bind<IDiceOutliner>().ToValue(plat::Ref<IDiceOutliner>(tray));
        injection.Bind<ISkillChargeIndicators>().ToValue(plat::Ref<ISkillChargeIndicators>(tray));
    }
    if (views.yourTurn) injection.Bind<IYourTurn>().ToValue(plat::Ref<IYourTurn>(views.yourTurn));
    if (views.hud) injection.Bind<IHud>().ToValue(plat::Ref<IHud>(views.hud));
    if (views.treasureCollection)
        injection.Bind<ITreasureCollection>().ToValue(plat::Ref<ITreasureCollection>(views.treasureCollection));
    if (views.diceInfoButton)
        injection.Bind<IDiceInfoButton>().ToValue(plat::Ref<IDiceInfoButton>(views.diceInfoButton));
    if (views.recipeWave) injection.Bind<IRecipeWave>().ToValue(plat::Ref<IRecipeWave>(views.recipeWave));
    if (views.effectOverlay) injection.Bind<IEffectOverlay>().ToValue(plat::Ref<IEffectOverlay>(views.effectOverlay));
    // A GameObject is too general a type to bind bare, so the holder goes in under a name, and
    // whoever wants it has to ask for "AnimatedText".
    if (views.animatedTexts)
        injection.Bind<plat::GameObject>()
            .ToValue(plat::Ref<plat::GameObject>(views.animatedTexts))
            .ToName("AnimatedText");
    if (views.resourceContainer) {
        plat::Ref<ResourceContainer> panel(views.resourceContainer);
        injection.Bind<IResourceContainer>().ToValue(plat::Ref<IResourceContainer>(panel));
        // Both counters share the ISingleResource interface, and the resource type serves as the
        // binding's name to tell them apart. A panel with gold but no diamond binds just the gold
        // name.
        if (panel->gold)
            injection.Bind<ISingleResource>()
                .ToValue(plat::Ref<ISingleResource>(panel->gold))
                .ToName(ResourceType::Gold);
        if (panel->diamond)
            injection.Bind<ISingleResource>()
                .ToValue(plat::Ref<ISingleResource>(panel->diamond))
                .ToName(ResourceType::Diamond);
        // Services that outlive the scene reach this panel from now on.
        ResourceContainer::SetBoundInstance(panel);
    }
    // A bar given on its own wins over the one inside the resource panel. With neither,
    // IXpContainer stays unbound.
    plat::Ref<XpContainer> xp = views.xpContainer;
    if (!xp && views.resourceContainer) xp = views.resourceContainer->xpContainer.Get();
    if (xp) injection.Bind<IXpContainer>().ToValue(plat::Ref<IXpContainer>(plat::Ref<XpContainer>(xp)));

    // The plane may still be null after the fallback, when no plane was given and there is no tray
    // or the tray has none; it is handed to TargetingPlanes as it is.
    plat::Ref<HasPlane> plane(views.dicePlane);
    if (!plane && views.diceContainer) plane = views.diceContainer->dicePlane;
    // The cameras are looked up here, once, and passed to the constructor. One that is bound after
    // this call is not among the arguments, which is why the cameras come first.
    plat::Ref<Targeting> targeting =
        plat::New<Targeting>(injection.TryGetInstance<IDiceCamera>(), injection.TryGetInstance<IHudCamera>(),
                             injection.TryGetInstance<IGridCamera>(), injection.TryGetInstance<IOverlayCamera>(),
                             TargetingPlanes(plane), plat::Ref<IEffectOverlay>(views.effectOverlay));
    injection.Bind<ITargeting>().ToValue(plat::Ref<ITargeting>(targeting));
    // A singleton, so that the sender and the listeners of this signal are injected with the same
    // object; with an instance each, a dispatch would reach nobody.
    injection.Bind<SymbolDistributionVisibilityChanged>().ToSingleton();
    // Each shatter computes with a generator of its own.
    injection.Bind<IFractureCreator>().ToValue(plat::Ref<IFractureCreator>(
        plat::New<FractureCreator>([] { return std::make_shared<Voronoi::FortuneVoronoi>(); })));

    // Ties the signal to its command: code that wants a floating text dispatches
    // AnimatedTextSignal and needs no reference to the command.
    context.Commands().Bind<AnimatedTextSignal>().To<AnimatedTextCommand>();
    // The floating texts and targeters play takes from their pools are made now, with the level.
    if (views.animatedTexts)
        if (plat::Ref<FloatingTextStock> stock = views.animatedTexts->GetComponent<FloatingTextStock>())
            if (auto resources = injection.TryGetInstance<kestrel::io::IResourceManager>())
                stock->Fill(*resources, views.animatedTexts.Peek());

    // These pairs name types, not objects, so they need no null checks and do not depend on the
    // bindings above: OutlineView and AutoPlayToggle get a mediator without being bound for
    // injection here.
    plat::MediationBinder& mediation = context.Mediation();
    mediation.Bind<HealthBar>().To<HealthBarMediator>();
    mediation.Bind<LocksView>().To<LocksMediator>();
    mediation.Bind<DiceContainer>().To<DiceContainerMediator>();
    mediation.Bind<SkillChargeIndicator>().To<SkillChargeIndicatorMediator>();
    mediation.Bind<YourTurn>().To<YourTurnMediator>();
    mediation.Bind<Hud>().To<HudMediator>();
    mediation.Bind<PauseButton>().To<PauseButtonMediator>();
    mediation.Bind<DiceInfoButton>().To<DiceInfoButtonMediator>();
    mediation.Bind<OutlineView>().To<OutlineMediator>();
    mediation.Bind<AutoPlayToggle>().To<AutoPlayToggleMediator>();
    mediation.Bind<TreasureCollection>().To<TreasureCollectionMediator>();
    mediation.Bind<ResourceContainer>().To<LevelResourceContainerMediator>();
    mediation.Bind<XpContainer>().To<LevelXpContainerMediator>();
}

}  // namespace Harrowdel
