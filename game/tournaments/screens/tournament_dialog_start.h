// Handed from a tournament level to the meta scene it returns to: it reopens the lobby of the same day's tournament,
// with the climb on its boards, while that tournament still takes players.
#pragma once

#include <string>

#include "framework/engine/animated_widgets.h"
#include "framework/engine/level_loader.h"
#include "game/tournaments/screens/tournament_prelevel_dialog.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class TournamentDialogStart : public plat::Object, public kestrel::engine::ISceneParameter {
  public:
    TournamentDialogStart();
    TournamentDialogStart(std::string tournamentName, int period);
    // Made in the run's scope: it outlives the level scene that hands it on.
    static plat::Ref<TournamentDialogStart> Make(std::string tournamentName, int period);

    plat::InjectOptional<IMaskedTransition> MaskedTransition;
    plat::InjectOptional<ITournamentPrelevelDialog> Prelevel;
    plat::InjectOptional<ITournamentService> TournamentService;

    float Delay() const override { return 0.5f; }
    // Resolved once the lobby has been opened, or at once when the tournament no longer takes players.
    plat::Ref<plat::Promise<>> Process() override;

    const std::string& TournamentName() const { return tournamentName_; }
    int Period() const { return period_; }

  private:
    std::string tournamentName_;
    int period_ = 0;
    bool maskedTransition_ = true;
};

}  // namespace Harrowdel
