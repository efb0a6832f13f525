// The level scene "Main": its context wires one level run out of the scene's cameras and views, the battle
// services, the executor families of the level's data objects, the level dialogs, and the strategies that the
// meta game left in the level parameters. None of its bindings outlives the scene.
#pragma once

#include <memory>
#include <vector>

#include "game/app/scene_context.h"
#include "game/data/board_records.h"
#include "game/data/episode.h"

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

// The level's dice, shared by every service of the level that injects them.
using LevelDiceList = std::shared_ptr<std::vector<Harrowdel::Dice>>;

class LevelContextView : public AbstractContextView {
  public:
    // TODO(phases): outlineSettings (OutlineSettings) and executionOrder (ExecutionOrder), bound as
    // IOutlineSettings and IExecutionOrder; the execution order holds one object of each phase class.
    plat::Camera* gridCamera = nullptr;
    plat::Camera* diceCamera = nullptr;
    // TODO(board): graveyard (Graveyard) as IGraveyard, its object under the name "~Graveyard".
    // The object that holds the animated texts.
    plat::GameObject* texts = nullptr;
    // TODO(touch): dicePlane (HasPlane), wrapped in TargetingPlanes.
    HighlighterDim* highlighterDim = nullptr;
    // TODO(views): treasureCollection, popDownText, locksView, diceInfoButton, recipeWave, healthBar, gridView,
    // diceContainer, yourTurn, hud, effectOverlay, resourceContainer, xpContainer, energyContainer and diceFaces,
    // each bound under its interface.
    kestrel::touch::Toucher* toucher = nullptr;
    Overlay* overlay = nullptr;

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
    void BindBattleServices();
    void BindDialogs();
    void BindEpisode();
    void BindStrategies();
    void Publish();

    LevelDiceList dice_ = std::make_shared<std::vector<Harrowdel::Dice>>();
    plat::Ref<plat::Promise<plat::Ref<IEpisode>>> episode_;
};

}  // namespace Harrowdel
