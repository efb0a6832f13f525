// The frame of the level screen: the backgrounds behind the grid and the dice tray, the skill symbols, and the HUD's
// touch targeting each frame; and the pause button, armed once the level has started, which opens the pause menu by
// a click, the back key or a return from the background, never over another dialog.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/core/app_state.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dialogs/pause_menu.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/touch_targeting.h"
#include "platform/inject/inject.h"
#include "platform/render/sprite_library.h"

namespace plat {
class Button;
class SpriteRenderer;
}  // namespace plat

namespace Harrowdel {

// The two backgrounds are world sprites, the lit stage under the board and the tray under the dice, named by their
// baked picture ("board/stage_forest_ruin"); an empty name leaves the sprite without a picture.
class IHud : public virtual kestrel::engine::IComponent {
  public:
    virtual std::string GridBackground() const = 0;
    virtual void SetGridBackground(std::string picture) = 0;
    virtual std::string DiceBackground() const = 0;
    virtual void SetDiceBackground(std::string picture) = 0;
};

class Hud : public kestrel::engine::EngineComponent, public IHud {
  public:
    plat::Ref<plat::SpriteRenderer> gridBackground;
    // The stage softened, beside it on a screen squatter than the stage: its picture is the stage's own with
    // "_blurred" after it.
    plat::Ref<plat::SpriteRenderer> gridSides;
    plat::Ref<plat::SpriteRenderer> diceBackground;
    std::vector<plat::Ref<plat::GameObject>> skillSymbolObjects;
    plat::InjectOptional<IHudTouchTargeter> HudTargeter;

    std::string GridBackground() const override;
    void SetGridBackground(std::string picture) override;
    std::string DiceBackground() const override;
    void SetDiceBackground(std::string picture) override;
    void SetSkillSymbolVisibility(bool visible);
    bool ViewEnabled() const { return Enabled(); }

  protected:
    void Update() override;
};

class HudMediator : public ViewMediator<Hud> {
  public:
    plat::Inject<LevelLoadedSignal> LevelInit;
    plat::InjectOptional<IMetaRecorder> MetaRecorder;
    plat::Inject<LevelDiceViews> Dice;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;

    void OnRegister() override;
    // The first handle that exists and is not empty, in order of preference; null when there is none.
    static const kestrel::io::SpriteHandle* ChooseHandle(
        std::initializer_list<const kestrel::io::SpriteHandle*> handles);
    // The baked picture that the chosen handle's sprite asset shows; empty when none is chosen or it cannot be
    // loaded.
    std::string ChoosePicture(std::initializer_list<const kestrel::io::SpriteHandle*> handles);

  private:
    void OnLevelLoaded(plat::Ref<IEpisode> episode, plat::Ref<LevelMeta> level, std::shared_ptr<Player> player);
};

class IPauseButton : public virtual IHighlightable {};

class PauseButton : public kestrel::engine::EngineComponent, public IPauseButton {
  public:
    plat::Ref<plat::Button> button;

    const plat::Ref<plat::Button>& Button() const { return button; }
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override;
    bool ViewEnabled() const { return Enabled(); }
};

class PauseButtonMediator : public ViewMediator<PauseButton> {
  public:
    plat::Inject<LevelStartSignal> LevelStart;
    plat::Inject<IDialogStack> DialogStack;
    plat::Inject<IPauseMenu> PauseMenu;
    plat::InjectOptional<kestrel::engine::IInput> Input;
    plat::Inject<IGameRecorder> GameRecorder;
    plat::InjectOptional<kestrel::context::IAppState> AppState;

    void OnRegister() override;
    bool Initialized() const { return initialized_; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void OnLevelStart();
    void OnResume(kestrel::context::ResumeType type);
    void ShowMenu();

    bool initialized_ = false;
};

}  // namespace Harrowdel
