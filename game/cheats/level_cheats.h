// The level's cheat menus, each on a view's normal mediator: a double tap on an occupant of the board, a long press
// on the player's health bar, a double click on the locks counter. The level-end cheater wins a level by clearing the
// front row again and again.
#pragma once

#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/level_loader.h"
#include "game/cheats/cheat_dialog.h"
#include "game/dice/face_settings.h"
#include "game/level/core/dice_curses.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/level_ender.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/time_scale.h"
#include "game/level/core/touch_targeting.h"
#include "game/level/views/grid_view_mediator.h"
#include "game/level/views/hud/locks_view.h"
#include "game/level/views/hud/player_health_bar.h"

namespace Harrowdel::Cheat {

// Wins the level by destroying the front row, one occupant a frame, until the level ender reports a victory.
class LevelEndCheater : public plat::Object {
  public:
    plat::Inject<ITimeChanger> TimeChanger;
    plat::Inject<ILevelEnder> LevelEnder;
    plat::Inject<kestrel::context::ICoroutineStarter> CoroutineStarter;
    plat::Inject<IGridController> GridController;
    plat::Inject<PhaseYieldSignal> PhaseYield;

    void Win(float timeScale);

  private:
    plat::Routine Clear();
    bool Filter(const plat::Ref<ITileOccupantView>& occupant) const;
    void Resumed() { resumed_ = true; }

    bool resumed_ = false;
};

class GridViewCheatMediator : public GridViewMediator {
  public:
    static constexpr float TapTime = 0.2f;
    static constexpr float DoubleTapTime = 0.3f;

    plat::Inject<kestrel::context::ICoroutineStarter> CoroutineStarter;
    plat::Inject<PhaseYieldSignal> PhaseYield;
    plat::Inject<CheatDialogSignal> CheatDialog;
    plat::InjectOptional<kestrel::engine::ITime> Time;

    void Press(plat::Ref<ITileView> tile) override;
    void Release(plat::Ref<ITileView> tile, float distance) override;

  private:
    float Now() const;
    void OpenMenu(plat::Ref<ITileOccupantView> occupant);
    void Hit(const plat::Ref<ITileOccupantView>& occupant, int damage, bool settle);
    void DestroyGroup(std::vector<plat::Ref<ITileOccupantView>> group);
    plat::Routine Settle();

    plat::Ref<ITileView> pressedTile_;
    float pressTime_ = 0.0f;
    int tapCount_ = 0;
    float lastTapEnd_ = -1000.0f;
};

class HealthBarCheatMediator : public HealthBarMediator {
  public:
    plat::Inject<CheatDialogSignal> CheatDialog;
    plat::Inject<PhaseSignals> Phases;
    plat::Inject<LevelEndCheater> LevelEndCheater;
    plat::Inject<ILevelEnder> LevelEnder;
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::InjectOptional<ICurseDiceController> CurseDiceController;
    plat::Inject<PhaseYieldSignal> PhaseYield;
    plat::Inject<IWinPhase> WinPhase;
    plat::Inject<ILosePhase> LosePhase;

    void OnRegister() override;
    // Changes the player's health by the number, never above the maximum; yields to the lose phase at none left.
    void ModifyHealth(int value, Cheat::CheatDialog& dialog);

  private:
    void OpenMenu();
    std::string Title() const;
};

// Four taps on the same die within a second open its menu: its result locked or let loose, decided on a face by
// the face's switch, or every die of the level locked on its first face of a type.
class DiceCheatController : public plat::Object, public IOnTouchBegin<IDiceView>, public IOnTouchEnd<IDiceView> {
  public:
    static constexpr float TapWindow = 1.0f;

    plat::Inject<IDiceTargeter> DiceTargeter;
    plat::Inject<CheatDialogSignal> CheatDialog;
    plat::Inject<LevelDiceViews> LevelDice;
    plat::InjectOptional<IFaceSettings> FaceSettings;
    plat::InjectOptional<kestrel::engine::ITime> Time;
    plat::Listen<LevelStartSignal> LevelStart{this, &DiceCheatController::Init};

    // Hears the touches of every die of the level.
    void Init();
    void Press(plat::Ref<IDiceView> die) override;
    void Release(plat::Ref<IDiceView> die, float distance) override;

  private:
    float Now() const;
    void OpenMenu(plat::Ref<IDiceView> die);

    plat::Ref<IDiceView> target_;
    int taps_ = 0;
    float firstTap_ = -1000.0f;
    bool registered_ = false;
};

class LocksCheatMediator : public LocksMediator {
  public:
    plat::Inject<CheatDialogSignal> CheatDialog;
    plat::Inject<IGameRecorder> GameRecorder;

    void OnRegister() override;

  private:
    void OpenMenu();
};

}  // namespace Harrowdel::Cheat
