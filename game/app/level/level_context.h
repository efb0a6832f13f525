// The level scene "Main": its context wires one level run out of the scene's cameras and views, the battle
// services, the executor families of the level's data objects, the level dialogs, and the strategies that the
// meta game left in the level parameters. None of its bindings outlives the scene.
#pragma once

#include <memory>
#include <vector>

#include "game/app/scene_context.h"
#include "game/data/board_records.h"
#include "game/data/episode.h"
#include "game/level/core/phase.h"

namespace plat {
class Camera;
class GameObject;
}  // namespace plat

namespace kestrel::touch {
class Toucher;
}

namespace Harrowdel {

class HighlighterDim;
class Overlay;
// The level's own views and settings, each made by the area that owns it and bound here under its interface.
class OutlineSettings;
class Graveyard;
class HasPlane;
class TreasureCollection;
class PopDownText;
class LocksView;
class DiceInfoButton;
class RecipeWave;
class HealthBar;
class GridView;
class DiceContainer;
class YourTurn;
class PauseButton;
class Hud;
class EffectOverlay;
class ResourceContainer;
class XpContainer;
class EnergyContainer;
class DiceInfoContainer;

// The level's dice, shared by every service of the level that injects them.
using LevelDiceList = std::shared_ptr<std::vector<Harrowdel::Dice>>;

// The level scene's root component: the references the level context binds, each set in the scene's template.
class LevelContextView : public AbstractContextView {
  public:
    // Bound as IOutlineSettings.
    plat::Ref<OutlineSettings> outlineSettings;
    // Bound as IExecutionOrder: the phase objects of the turn, in the order it runs them.
    plat::Ref<ExecutionOrder> executionOrder;
    plat::Ref<plat::Camera> gridCamera;
    plat::Ref<plat::Camera> diceCamera;
    // Bound as IGraveyard, and its object under the name "~Graveyard".
    plat::Ref<Graveyard> graveyard;
    // The object that holds the animated texts.
    plat::Ref<plat::GameObject> texts;
    // The plane the dice are aimed along, wrapped in TargetingPlanes.
    plat::Ref<HasPlane> dicePlane;
    plat::Ref<HighlighterDim> highlighterDim;
    plat::Ref<TreasureCollection> treasureCollection;
    plat::Ref<PopDownText> popDownText;
    plat::Ref<LocksView> locksView;
    plat::Ref<DiceInfoButton> diceInfoButton;
    plat::Ref<RecipeWave> recipeWave;
    plat::Ref<HealthBar> healthBar;
    plat::Ref<GridView> gridView;
    // Bound as IDiceContainer and IDiceOutliner, and as ISkillChargeIndicators.
    plat::Ref<DiceContainer> diceContainer;
    plat::Ref<YourTurn> yourTurn;
    kestrel::touch::Toucher* toucher = nullptr;
    // The HUD's pause button (the Parts leave it to the HUD root; the scene names it here).
    plat::Ref<PauseButton> pauseButton;
    plat::Ref<Hud> hud;
    plat::Ref<Overlay> overlay;
    plat::Ref<EffectOverlay> effectOverlay;
    // Bound as IResourceContainer; its gold and diamond displays as named resources.
    plat::Ref<ResourceContainer> resourceContainer;
    plat::Ref<XpContainer> xpContainer;
    plat::Ref<EnergyContainer> energyContainer;
    plat::Ref<DiceInfoContainer> diceFaces;

  protected:
    plat::Ref<kestrel::context::SceneContext> CreateContext() override;
};

class LevelContext : public AbstractSceneContext {
  public:
    using AbstractSceneContext::AbstractSceneContext;

  protected:
    void OnDestroyed() override;
    void DoMapBindings() override;
    void DoLaunch() override;
    bool LoadDice() override { return true; }
    std::vector<Harrowdel::Dice> DiceInUse() override;

  private:
    void BindCameras(LevelContextView& view);
    void BindViews(LevelContextView& view);
    void BindMediators();
    void BindCommands();
    void BindSignals();
    void BindBattleServices();
    void BindEpisode();
    void BindStrategies();
    void Publish();
    // Empty when no music suits the level.
    std::shared_ptr<kestrel::audio::Music> ChooseLevelMusic();
    std::vector<plat::Ref<plat::GameObject>> StunParticles();

    LevelDiceList dice_ = std::make_shared<std::vector<Harrowdel::Dice>>();
    plat::Ref<plat::Promise<plat::Ref<IEpisode>>> episode_;
};

}  // namespace Harrowdel
