/*
 * Feeds touches and level phases into the board. After registration it follows the phase signals,
 * and the roll phase switches targeting on the view; while targeting is on, Update drives the
 * touch targeter. Press records the occupant under the finger, and Hold and Release act only if
 * the tile still has that same occupant. Block separately holds back the next phase while an
 * occupant is dying.
 */
#include "game/level/views/grid_view_mediator.h"

#include <algorithm>

#include "game/level/core/monster_view.h"

namespace Harrowdel {

void GridViewMediator::OnRegister() {
    ViewMediator<GridView>::OnRegister();
    if (StartBlockers.Get()) StartBlockers.Get()->Add(plat::Ref<IPhaseStartBlocker>(this));
    GridTargeter->Add(plat::Ref<ITouchCallback<ITileView>>(static_cast<IOnTouchBegin<ITileView>*>(this)));
    Signals->Lifecycle()->AddListener(this, &GridViewMediator::OnLifecycle);
    if (Episode.Get()) Episode.Get()->Then(this, &GridViewMediator::OnEpisode);
}

void GridViewMediator::OnEpisode(plat::Ref<IEpisode> episode) {
    plat::Color own = TileColor ? *TileColor : plat::Color{0.0f, 0.0f, 0.0f, 0.0f};
    // A squared length below 1e-10 counts as no colour set. Opaque black (0, 0, 0, 1) sums to 1
    // and is kept; all zeros falls back to the episode's colour if there is an episode.
    bool none = own.r * own.r + own.g * own.g + own.b * own.b + own.a * own.a < 1e-10f;
    view->SetTileColor(none && episode ? episode->TileColor() : own);
}

void GridViewMediator::Start() {
    ViewMediator<GridView>::Start();
    // The board faces the grid camera, and gravity runs down the board whatever the camera's tilt.
    auto& board = view->GameObject().Transform();
    if (GridCamera.Get()) board.SetRotation(GridCamera.Get()->Transform()->Rotation());
    if (Physics.Get()) Physics.Get()->SetGravity(board.Up() * -view->GravityMagnitude());
}

void GridViewMediator::Update() {
    if (view && view->TargetingEnabled()) GridTargeter->Update();
}

bool GridViewMediator::Block() {
    return GridController->Exists(OccupantState::Dying);
}

void GridViewMediator::OnLifecycle(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle) {
    if (!plat::Cast<IRollPhase>(phase)) return;
    if (lifecycle == PhaseLifecycle::Start || lifecycle == PhaseLifecycle::Resume)
        view->SetTargetingEnabled(true);
    else
        view->SetTargetingEnabled(false);
}

bool GridViewMediator::AnyDialogOpen() const {
    return DialogStack.Get() && DialogStack.Get()->IsAnyDialogOpen();
}

void GridViewMediator::Press(plat::Ref<ITileView> tile) {
    infoOpened_ = false;
    if (!tile.IsReadable()) {
        touchStartOccupant_.Reset();
        return;
    }
    touchStartOccupant_ = tile->Occupant();
    holdTime_ = 0.0f;
}

void GridViewMediator::Hold(plat::Ref<ITileView> tile, float holdTime) {
    holdTime_ = holdTime;
    if (infoOpened_ || !view->AcceptTarget(tile)) return;
    if (!touchStartOccupant_.IsReadable() || !(tile->Occupant() == touchStartOccupant_)) return;
    if (!touchStartOccupant_->Is(OccupantState::Stopped) || holdTime < InfoHoldTime || AnyDialogOpen()) return;
    // Set before the dialog is looked up, so one press tries to open the info at most once, even
    // with no dialog bound.
    infoOpened_ = true;
    auto dialog = OccupantInfoDialog.Get();
    if (!dialog) return;
    // Copied for the callback: another Press may replace touchStartOccupant_ before the promise
    // resolves. OpenInfo checks the copy again because the occupant may be gone by then.
    auto occupant = touchStartOccupant_;
    auto& before = dialog->BeforeOpen();
    if (!before) {
        OpenInfo(occupant);
        return;
    }
    before()->Then(this, [this, occupant] { OpenInfo(occupant); });
}

void GridViewMediator::OpenInfo(plat::Ref<ITileOccupantView> occupant) {
    auto dialog = OccupantInfoDialog.Get();
    if (!dialog || !occupant.IsReadable()) return;
    dialog->DirectOpen(occupant);
}

void GridViewMediator::Release(plat::Ref<ITileView> tile, float) {
    // A release with no Hold before it still has the 0 set by Press and counts as a tap. After a
    // 0.4 s hold this test passes too (0.4 < 0.5), and an open info dialog is what stops the
    // targeting.
    if (!tile.IsReadable() || holdTime_ >= TapHoldTime) return;
    if (!touchStartOccupant_.IsReadable() || !(tile->Occupant() == touchStartOccupant_) || AnyDialogOpen()) return;
    auto monster = plat::Cast<IMonsterView>(touchStartOccupant_);
    if (monster && GridController->IsOnFrontRow(touchStartOccupant_) && monster->Attached())
        GameRecorder->SetTarget(monster, true);
}

}  // namespace Harrowdel
