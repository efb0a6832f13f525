#include "game/tournaments/screens/tournament_dialog_start.h"

#include "platform/core/resolved_promise.h"

namespace Harrowdel {

TournamentDialogStart::TournamentDialogStart() = default;

TournamentDialogStart::TournamentDialogStart(std::string tournamentName, int period)
    : tournamentName_(std::move(tournamentName)), period_(period) {}

plat::Ref<TournamentDialogStart> TournamentDialogStart::Make(std::string tournamentName, int period) {
    plat::Scope::Use root(plat::Scope::Root());
    return plat::New<TournamentDialogStart>(std::move(tournamentName), period);
}

plat::Ref<plat::Promise<>> TournamentDialogStart::Process() {
    if (!TournamentService || !Prelevel) return plat::ResolvedPromise();
    InstancePtr instance = TournamentService->GetTournament(tournamentName_, period_);
    if (!instance || instance->State() != TournamentState::Active) return plat::ResolvedPromise();
    plat::Ref<plat::Promise<>> closed = plat::ResolvedPromise();
    if (maskedTransition_ && MaskedTransition) {
        plat::Ref<IMaskedTransition> mask = MaskedTransition.Get();
        closed = mask->Close();
        closed->Then(this, [mask] { mask->Open(); });
    }
    plat::Ref<plat::Promise<>> loaded = Prelevel->LoadDialog(true);
    auto opened = plat::MakePromise<>();
    auto fail = [opened](const plat::Error& error) {
        if (opened->IsPending()) opened->ReportFail(error);
    };
    closed->Then(this, [this, loaded, instance, opened, fail] {
        loaded->Then(this, [this, instance, opened, fail] {
            TournamentService->WaitUntilAvailable()
                ->Then(this,
                       [this, instance, opened] {
                           Prelevel->DirectOpen(instance, true);
                           opened->Resolve();
                       })
                .Fail(this, fail);
        });
        loaded->Fail(this, fail);
    });
    closed->Fail(this, fail);
    return opened;
}

}  // namespace Harrowdel
