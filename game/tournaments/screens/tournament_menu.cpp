/*
 * Runs the main menu's tournament entry: the view shows and hides its parts, and the mediator
 * fills them from the services. InitTournament is the common rebuild step, reached when the
 * service becomes available, when a watched dialog closes, after a prize dialog and a second after
 * the tournament changes. It replaces the counter and hands over to InitTournamentState for
 * scores, strip and badge. A tap leads to a waiting prize, else to the rules, else to joining both
 * boards, and from the last two on to the lobby. Replies can arrive after the menu is gone, so the
 * callbacks that touch the view test destroyed_ and View() first.
 */
#include "game/tournaments/screens/tournament_menu.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "framework/backend/analytics/game_events.h"
#include "framework/util/counter_format.h"
#include "framework/util/deferred.h"
#include "game/localization/lang.h"
#include "game/tournaments/screens/tournament_joins.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(TournamentMenuUI, kestrel::engine::EngineComponent, dailyContainer, weeklyContainer, weeklyStatus,
              noConnectionText, joinText, button, timerContainer, timer, unlockableFeature, hudNotification);

namespace {

constexpr const char* kCategory = "Tournament";

// Joining alone does not count as playing: a player who has joined but whose best score is still 0
// gets the hint to join.
bool PlayedDaily(const Player& player) {
    const TournamentProgress& progress = player.tournamentProgress;
    return progress.Joined() && progress.BestScore() > 0;
}

// Here a result of 0 does count, unlike in PlayedDaily; negative entries do not. Results of -1, 0,
// -1 mean played, while -1, -1 or an empty list mean not played.
bool PlayedWeekly(const Player& player) {
    const SpanningTournamentProgress& progress = player.spanningTournament;
    return progress.Joined() &&
           std::any_of(progress.Results.begin(), progress.Results.end(), [](int result) { return result >= 0; });
}

}  // namespace

int TournamentMenuUI::TimerFontSize() const {
    return timer ? static_cast<int>(timer->FontSize()) : 32;
}

void TournamentMenuUI::InitState(bool joinTournamentRequired) {
    if (noConnectionText) noConnectionText->GameObject().SetActive(false);
    if (joinText) joinText->GameObject().SetActive(joinTournamentRequired);
}

void TournamentMenuUI::SetTimer(const std::string& text) {
    // An empty text leaves the old words in the label and only hides the container below, so the
    // next countdown must set its text before it is seen.
    if (!text.empty() && timer) timer->SetText(text);
    // A locked entry's foot tells the level that opens it; the countdown would cover it.
    const bool locked = unlockableFeature && !unlockableFeature->Unlocked();
    if (timerContainer) timerContainer->SetActive(!text.empty() && !locked);
}

void TournamentMenuUI::SetInteractable(bool interactable) {
    wantsTaps_ = interactable;
    // A locked entry, or one whose screen is still to come, takes no taps whatever the tournament's state.
    const bool open = !unlockableFeature || (unlockableFeature->Unlocked() && unlockableFeature->opensScreen);
    if (button) button->SetInteractable(interactable && open);
}

void TournamentMenuUIMediator::OnRegister() {
    ViewMediator::OnRegister();
    // The entry starts without a countdown and closed to taps; only InitTournament opens it, once
    // the service is available and the tournament is active.
    View()->SetTimer("");
    View()->SetInteractable(false);
    if (View()->button) View()->button->onClick.AddListener(this, &TournamentMenuUIMediator::OnClick);
    if (DialogCount) {
        DialogCount->AddListener(this, &TournamentMenuUIMediator::OnDialog);
        // The flag tells OnClick and OnDestroy whether the listener is still attached, so that it
        // is not removed twice.
        dialogListening_ = true;
    }
    if (TournamentService) TournamentService->WaitUntilAvailable()->Then(this, [this] { InitTournament(); });
    if (rewardStartupSignal) rewardStartupSignal->AddListener(this, &TournamentMenuUIMediator::OnRewardStartup);
    if (View()->unlockableFeature)
        View()->unlockableFeature->OnUnlocked().AddListener(this, &TournamentMenuUIMediator::OnUnlocked);
}

void TournamentMenuUIMediator::OnUnlocked() {
    // Passing the stored wish through SetInteractable again makes it test the lock afresh: an
    // entry of an active tournament opens, one of a closed tournament stays shut.
    if (!destroyed_ && View()) View()->SetInteractable(View()->WantsTaps());
}

void TournamentMenuUIMediator::OnDestroy() {
    // Set before anything is torn down, because promise callbacks and the delayed rebuild can
    // still run later and go by this flag.
    destroyed_ = true;
    DropCounter();
    if (DialogCount && dialogListening_) DialogCount->RemoveListener(this, &TournamentMenuUIMediator::OnDialog);
    dialogListening_ = false;
    if (rewardStartupSignal) rewardStartupSignal->RemoveListener(this, &TournamentMenuUIMediator::OnRewardStartup);
    ViewMediator::OnDestroy();
}

// InitTournament runs many times in the entry's life. Without taking the handlers off here, the
// counter of an earlier tournament could go on writing its countdown and closing the entry.
void TournamentMenuUIMediator::DropCounter() {
    if (!tournamentCounter_) return;
    tournamentCounter_->RemoveOnComplete(this, &TournamentMenuUIMediator::OnTournamentChange);
    tournamentCounter_->RemoveTimeChanged(this, &TournamentMenuUIMediator::OnTimerText);
    tournamentCounter_ = nullptr;
}

void TournamentMenuUIMediator::InitTournament() {
    if (destroyed_ || !TournamentService || !View() || !View()->button) return;
    // Dropped before the availability test, so that a service that has become unavailable leaves
    // no old counter attached.
    DropCounter();
    if (!TournamentService->Available()) return;
    TournamentMenuUI& view = *View();
    InstancePtr tournament = TournamentService->Tournament();
    view.SetTournament(tournament);
    view.SetTimer("");
    if (!tournament) return;
    tournamentCounter_ = TournamentService->GetTournamentChange(*tournament->Single());
    // The formatter is set before the forced update below, so that the first text shown already
    // has its format.
    tournamentCounter_->SetFormatter(
        std::make_shared<kestrel::util::ScaledCounterFormatter>(view.TimerFontSize(), -10));
    const bool active = tournament->State() == TournamentState::Active;
    // The countdown shows only while the day's tournament takes no players: until it opens again.
    if (!active) {
        tournamentCounter_->OnRemainingTimeChanged(this, &TournamentMenuUIMediator::OnTimerText);
        tournamentCounter_->ForceUpdate();
    }
    view.SetInteractable(active);
    // Attached in both states: the end of an active day and the opening of the next one both have
    // to rebuild the entry.
    tournamentCounter_->OnComplete(this, &TournamentMenuUIMediator::OnTournamentChange);
    InitTournamentState();
}

void TournamentMenuUIMediator::OnTimerText(const std::string& text) {
    if (!destroyed_ && View()) View()->SetTimer(text);
}

// Fills whatever depends on the player's record. Prizes of the day and of the week are gathered in
// one flag, and the badge is set once at the end, so a false value also clears a badge left from
// an earlier pass.
void TournamentMenuUIMediator::InitTournamentState() {
    if (destroyed_ || !View() || !TournamentService || !TournamentService->Available() || !Player || !Player->Data())
        return;
    TournamentMenuUI& view = *View();
    const InstancePtr& tournament = view.Tournament();
    if (!tournament) return;
    if (ResourceManager && tournament->Tournament()) tournament->Tournament()->LoadResources(*ResourceManager);
    const Harrowdel::Player& player = *Player->Data();
    const bool joinRequired = !PlayedDaily(player) && !PlayedWeekly(player);
    view.InitState(joinRequired);
    bool reward = false;
    if (view.dailyContainer) {
        view.dailyContainer->Init();
        // The player's record can still belong to an earlier tournament until a join replaces it.
        // Without the match, an old score would be shown and placed as if it were today's.
        if (!joinRequired && tournament->Matches(player.tournamentProgress))
            ShowPosition(DailyId(player), player.tournamentProgress.BestScore(), true);
        if (TournamentService->SingleRewardAvailable(*tournament)) {
            view.dailyContainer->SetCompleted();
            reward = true;
        }
    } else if (TournamentService->SingleRewardAvailable(*tournament)) {
        // A layout without the daily container still has to light the badge for a waiting daily
        // prize.
        reward = true;
    }
    if (view.weeklyContainer) view.weeklyContainer->Init();
    // Having played either board is enough here: a player with a daily best of 120 and no weekly
    // result yet still sees the strip, provided the weekly record matches this tournament.
    const bool weeklyShown = !joinRequired && tournament->Matches(player.spanningTournament);
    if (view.weeklyStatus) {
        view.weeklyStatus->GameObject().SetActive(weeklyShown);
        if (weeklyShown) view.weeklyStatus->PopulateWith(*tournament, player);
    }
    if (weeklyShown && view.weeklyContainer) ShowPosition(WeeklyId(player), player.spanningTournament.Score, false);
    // Asked whether or not the strip is shown, since a weekly prize can wait while the player's
    // score is hidden.
    if (TournamentService->SpanningRewardAvailable(*tournament)) {
        if (view.weeklyContainer) view.weeklyContainer->SetCompleted();
        reward = true;
    }
    if (view.hudNotification) view.hudNotification->Notify(reward);
}

// The score is captured now and its place is estimated when the board arrives. An empty id means
// that there is no board to ask for, and the container keeps what its Init left.
void TournamentMenuUIMediator::ShowPosition(const std::string& serverId, int score, bool daily) {
    if (!LeaderboardService || serverId.empty()) return;
    const InstancePtr& tournament = View()->Tournament();
    LeaderboardService->GetLeaderboard(serverId, *tournament->Tournament())
        ->Then(this, [this, score, daily](LeaderboardPtr leaderboard) {
            if (destroyed_ || !View() || !leaderboard || !TournamentService) return;
            PositionPtr position = TournamentService->EstimatePosition(score, *leaderboard);
            // The container is looked up from the view at this point rather than captured, and the
            // position is owned by this callback, so the raw pointer given to SetScore is good
            // only during the call.
            TournamentResultContainer* container =
                daily ? View()->dailyContainer.Peek() : View()->weeklyContainer.Peek();
            if (container) container->SetScore(position.get());
        });
}

void TournamentMenuUIMediator::OnClick() {
    if (destroyed_ || !View() || !TournamentService || !View()->Tournament()) return;
    TournamentMenuUI& view = *View();
    // Closed before any dialog or request starts, so that a second tap cannot start them twice.
    view.SetInteractable(false);
    bool single = false;
    // A waiting prize has to come before any join, because a join replaces the records it is paid
    // from; hence the return before the paths below.
    if (RewardDialog) {
        if (InstancePtr waiting = TournamentService->GetRewardTournament(*view.Tournament(), single)) {
            // The dialog's closing re-initialises the entry below; the dialog handler must not do it twice.
            if (DialogCount && dialogListening_) DialogCount->RemoveListener(this, &TournamentMenuUIMediator::OnDialog);
            dialogListening_ = false;
            RewardDialog->DirectOpen(waiting, single, nullptr)->Finally(this, [this] {
                if (destroyed_ || !View()) return;
                // The badge goes out at once, and InitTournament lights it again if another prize,
                // say the week's after the day's, is still waiting.
                if (View()->hudNotification) View()->hudNotification->Notify(false);
                InitTournament();
            });
            return;
        }
    }
    if (view.Rules() && RulesDialog) {
        RulesDialogArgs args;
        args.title = "Tournament";
        if (view.Tournament()->Tournament()) args.rules = view.Tournament()->Tournament()->Rules();
        // This path skips PrepareLeaderboard, as the lobby makes the joins itself before it shows.
        // Finally leads there however the rules dialog ends.
        RulesDialog->DirectOpen(args)->Finally(this, [this] { OpenLobby(); });
        return;
    }
    if (LoadingOverlay) {
        LoadingOverlay->Show(plat::Ref<plat::Object>(this), false, std::string("TournamentLoading"), std::nullopt,
                             nullptr);
        LoadingOverlay->ShowSpinner(true);
    }
    // The lobby opens only when both boards are ready; a failure of either one ends in ShowError
    // instead.
    PrepareLeaderboard()
        ->Then(this,
               [this] {
                   if (LoadingOverlay) LoadingOverlay->Hide(plat::Ref<plat::Object>(this));
                   OpenLobby();
               })
        .Fail(this, [this](const plat::Error&) { ShowError(); });
}

void TournamentMenuUIMediator::OpenLobby() {
    if (destroyed_ || !View()) return;
    if (!PrelevelDialog || !View()->Tournament()) {
        // No lobby opens here, so no closing dialog would give the taps back later.
        View()->SetInteractable(true);
        return;
    }
    // The entry takes taps again, with its scores read afresh, once the lobby closes (OnDialog).
    PrelevelDialog->DirectOpen(View()->Tournament(), false);
}

void TournamentMenuUIMediator::ShowError() {
    if (!LoadingOverlay) return;
    LoadingOverlay->Hide(plat::Ref<plat::Object>(this));
    // A failed join would leave the entry dead until the next change of the day; it takes taps again at once, so
    // that the player can try again once the connection is back.
    LoadingOverlay->Show(plat::Ref<plat::Object>(this), true, std::string("TournamentLoadingError"), std::nullopt,
                         nullptr);
    if (!destroyed_ && View() && View()->Tournament() && View()->Tournament()->State() == TournamentState::Active)
        View()->SetInteractable(true);
}

void TournamentMenuUIMediator::OnRewardStartup() {
    if (destroyed_ || !View() || !TournamentService || !TournamentService->Available()) return;
    // A start whose requirements failed (the player not yet signed in) holds no record of the player's to join
    // with: the start-up that follows the sign-in tells again.
    if (startPromise && startPromise->IsFailed()) return;
    // A prize still waiting means its dialog could not pay it (its board did not load): joining now would replace
    // the records that the prize is paid from, and the prize would be lost. The next tap offers it again.
    if (const InstancePtr& tournament = View()->Tournament()) {
        bool single = false;
        if (TournamentService->GetRewardTournament(*tournament, single)) return;
    }
    // Joins ahead of the first tap. A failure brings up no overlay here, and since the promise is
    // cleared once it settles, the next tap tries again.
    PrepareLeaderboard();
}

// Shares one running preparation between callers: a tap during the start-up join gets the same
// promise rather than a second pair of requests. When there is nothing to join with, such as no
// player or a closed day, it resolves at once and the caller goes on.
plat::Ref<plat::Promise<>> TournamentMenuUIMediator::PrepareLeaderboard() {
    if (preparationPromise_ && !preparationPromise_->IsResolved() && !preparationPromise_->IsFailed())
        return preparationPromise_;
    const InstancePtr& tournament = View() ? View()->Tournament() : InstancePtr();
    if (!tournament || tournament->Single()->State() != TournamentState::Active || !Player || !Player->Data() ||
        !LeaderboardService)
        return plat::ResolvedPromise();
    auto daily = Join("Daily", tournament->Single(), &DailyJoinNeeded, &JoinedDaily, &DailyId);
    auto weekly = Join("Weekly", tournament->Spanning(), &WeeklyJoinNeeded, &JoinedWeekly, &WeeklyId);
    auto both = plat::MakePromise<>();
    // Both joins share this count through the pointer, as the callback is copied. Two successes
    // take it from 2 to 1 to 0 and resolve. If one fails it stops at 1, so only the failure
    // settles the result, and a second failure is ignored.
    auto remaining = std::make_shared<int>(2);
    auto settle = [both, remaining] {
        if (--*remaining == 0 && !both->IsFailed()) both->Resolve();
    };
    auto fail = [both](const plat::Error& error) {
        if (!both->IsFailed() && !both->IsResolved()) both->ReportFail(error);
    };
    daily->Then(this, settle).Fail(this, fail);
    weekly->Then(this, settle).Fail(this, fail);
    // Stored before Finally is attached: both joins may already be done when neither was needed,
    // and clearing must not come before storing.
    preparationPromise_ = both;
    both->Finally(this, [this, both] {
        if (preparationPromise_ == both) preparationPromise_ = nullptr;
    });
    return both;
}

// Serves the day and the week alike; the three function pointers supply the test, the write to the
// player's record and the reading of the id. A part that is missing or needs no join resolves
// without a request.
plat::Ref<plat::Promise<>> TournamentMenuUIMediator::Join(const std::string& type, const InstanceInfoPtr& part,
                                                          Test test, Handler handler, IdReader serverId) {
    auto joined = plat::MakePromise<>();
    // A copy is held, so a late reply is applied to the tournament it was asked for even if the
    // view has since been given another.
    const InstancePtr tournament = View()->Tournament();
    if (!part || !test(*part, *Player->Data())) {
        joined->Resolve();
        return joined;
    }
    LeaderboardService->Join(*tournament, *part)
        ->Then(this,
               [this, joined, tournament, type, handler, serverId](std::string id) {
                   if (!Player || !Player->Data()) {
                       joined->ReportFail(std::runtime_error("no player"));
                       return;
                   }
                   // The handler has to run first: serverId reads the id from the player's record,
                   // which the handler updates.
                   handler(*tournament, id, *Player->Data());
                   LeaderboardService->GetLeaderboard(serverId(*Player->Data()), *tournament->Tournament())
                       ->Then(this, [joined](LeaderboardPtr) { joined->Resolve(); })
                       .Fail(this, [this, joined, type](const plat::Error& error) {
                           // The suffix tells the stages apart: "Widget.JoinDaily" is a refused
                           // join, "Widget.JoinDaily.GetLeaderboard" a join that went through but
                           // whose board did not load.
                           if (Analytics)
                               Analytics->Get<ErrorEvent>()->Send(kCategory, "Widget.Join" + type + ".GetLeaderboard");
                           joined->ReportFail(error);
                       });
               })
        .Fail(this, [this, joined, type](const plat::Error& error) {
            if (Analytics) Analytics->Get<ErrorEvent>()->Send(kCategory, "Widget.Join" + type);
            joined->ReportFail(error);
        });
    return joined;
}

void TournamentMenuUIMediator::OnTournamentChange() {
    if (destroyed_ || !View()) return;
    View()->SetInteractable(false);
    View()->SetTimer("");
    // The rebuild is left to the coroutine, outside the counter's own callback, because
    // InitTournament drops that very counter.
    if (CoroutineStarter) CoroutineStarter->Start(ReinitLater());
}

plat::Routine TournamentMenuUIMediator::ReinitLater() {
    co_await kestrel::util::CachedYield::WaitForSeconds(1.0f);
    InitTournament();
}

// Hears of every dialog the signal reports, but acts only on the closing of a prize dialog or the
// lobby, since either may have changed the records, scores or prizes that the entry shows.
void TournamentMenuUIMediator::OnDialog(const int&, const bool& open, const plat::Ref<IDialog>& dialog) {
    if (open || destroyed_ || !dialog) return;
    if (RewardDialog && dynamic_cast<TournamentRewardDialog*>(dialog.Peek())) InitTournament();
    if (dynamic_cast<TournamentPrelevelDialog*>(dialog.Peek())) InitTournament();
}

}  // namespace Harrowdel
