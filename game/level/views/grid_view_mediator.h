// Connects the board to the level: gravity along the board, tile targeting during the roll, the hold on the next
// phase while an occupant dies, and touches on tiles (a tap on a front-row monster targets it, a long press on an
// occupant opens its info).
#pragma once

#include "framework/engine/engine_services.h"
#include "framework/engine/view_mediator.h"
#include "game/data/episode.h"
#include "game/dialogs/dialog_stack.h"
#include "game/highlight/highlight_cameras.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/occupant_info.h"
#include "game/level/core/phase.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/touch_targeting.h"
#include "game/level/views/grid_view.h"

namespace Harrowdel {

class GridViewMediator : public ViewMediator<GridView>,
                         public IOnTouchBegin<ITileView>,
                         public IOnTouchHold<ITileView>,
                         public IOnTouchEnd<ITileView>,
                         public IPhaseStartBlocker {
  public:
    static constexpr float InfoHoldTime = 0.35f;
    static constexpr float TapHoldTime = 0.5f;

    plat::Inject<IGridController> GridController;
    plat::Inject<IGridTargeter> GridTargeter;
    plat::Inject<IGameRecorder> GameRecorder;
    plat::Inject<PhaseSignals> Signals;
    plat::InjectOptional<IGridCamera> GridCamera;
    plat::InjectOptional<kestrel::engine::IPhysics> Physics;
    plat::InjectOptional<PhaseStartBlockers> StartBlockers;
    plat::InjectOptional<IDialogStack> DialogStack;
    plat::InjectOptional<IOccupantInfoDialog> OccupantInfoDialog;
    plat::InjectOptional<plat::Promise<plat::Ref<IEpisode>>> Episode;
    plat::InjectOptional<plat::Color> TileColor{"Tile"};

    void OnRegister() override;
    bool Block() final;
    void Press(plat::Ref<ITileView> tile) override;
    void Hold(plat::Ref<ITileView> tile, float holdTime) override;
    void Release(plat::Ref<ITileView> tile, float distance) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    void OnLifecycle(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle);
    void OnEpisode(plat::Ref<IEpisode> episode);
    bool AnyDialogOpen() const;
    void OpenInfo(plat::Ref<ITileOccupantView> occupant);

    plat::Ref<ITileOccupantView> touchStartOccupant_;
    float holdTime_ = 0.0f;
    bool infoOpened_ = false;
};

}  // namespace Harrowdel
