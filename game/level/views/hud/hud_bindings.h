// What the level scene's context binds of the HUD: the views it finds in the scene, the targeting service over the
// level's cameras, the floating-text command and the mediators of every HUD view.
#pragma once

#include "framework/core/game_context.h"

namespace plat {
class GameObject;
}

namespace Harrowdel {

class DiceContainer;
class DiceInfoButton;
class EffectOverlay;
class HasPlane;
class HealthBar;
class Hud;
class LocksView;
class PauseButton;
class ResourceContainer;
class XpContainer;
class RecipeWave;
class TreasureCollection;
class YourTurn;

// The HUD's views in the level scene; any of them may be missing.
struct HudViews {
    plat::Ref<HealthBar> healthBar;
    plat::Ref<LocksView> locksView;
    plat::Ref<DiceContainer> diceContainer;
    plat::Ref<YourTurn> yourTurn;
    plat::Ref<Hud> hud;
    plat::Ref<PauseButton> pauseButton;
    plat::Ref<DiceInfoButton> diceInfoButton;
    plat::Ref<RecipeWave> recipeWave;
    plat::Ref<TreasureCollection> treasureCollection;
    plat::Ref<EffectOverlay> effectOverlay;
    // The holder of idle floating texts.
    plat::Ref<plat::GameObject> animatedTexts;
    // The plane effects from the dice tray are aimed along; the tray's own when not given.
    plat::Ref<HasPlane> dicePlane;
    // The gold and diamond counters with the experience bar; the bar may also stand on its own.
    plat::Ref<ResourceContainer> resourceContainer;
    plat::Ref<XpContainer> xpContainer;
};

// Call after the cameras (IGridCamera, IDiceCamera, IHudCamera, IOverlayCamera) are bound.
void BindHud(kestrel::context::GameContext& context, const HudViews& views);

}  // namespace Harrowdel
