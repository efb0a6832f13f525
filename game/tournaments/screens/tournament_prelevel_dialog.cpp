/*
 * Runs the tournament lobby, from joining the boards to starting a leg. OnPreOpen joins the day's
 * board, then the week's, and sets up the button; OnOpen checks the day again and plays the climb
 * on each board whose score rose. The button continues a run directly once it has a cleared leg,
 * and otherwise goes through the general pre-level dialog; both ways meet in PlayNext, which
 * writes the run and selects the leg before the scene loads. The dialog class holds the view and
 * the dimming, the mediator the flow, guarded by starting_ and listening_.
 */
#include "game/tournaments/screens/tournament_prelevel_dialog.h"

#include <algorithm>
#include <stdexcept>

#include "framework/backend/analytics/game_events.h"
#include "framework/engine/engine_services.h"
#include "game/dialogs/background_dimming.h"
#include "game/dice/dice_view.h"
#include "game/localization/lang.h"
#include "game/tournaments/level/tournament_level_parameters.h"
#include "game/tournaments/screens/tournament_china_modification.h"
#include "game/tournaments/screens/tournament_joins.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(TournamentPrelevelDialog, Dialog, rulesButton, dimmer, daily, weekly);
PLAT_REGISTER(TournamentPrelevelDialogMediator, plat::Component);

namespace {

constexpr const char* kCategory = "Tournament";

glm::vec4 AsVec(const plat::Color& color) {
    return glm::vec4(color.r, color.g, color.b, color.a);
}

}  // namespace

// With a size of 3: a started run with 2 cleared legs is free; one with 3 cleared costs energy and
// diamonds; a run not started costs energy alone at Attempts 1, and diamonds as well at Attempts
// 2.
PlayCost TournamentPlayCost(const ITournament& tournament, const ITournamentFeature& feature,
                            const TournamentProgress& run, bool blacklisted) {
    const int size = tournament.Size();
    const bool finished = run.Progress() >= size;
    // A run under way (its first leg lost through the pause menu included) goes on for free.
    if (run.Started() && !finished) return PlayCost(0, 0);
    const OverridingInt& energy = blacklisted ? tournament.BlacklistedEnergyCost() : tournament.EnergyCost();
    const bool replay = finished || (!run.Started() && run.Attempts > 1);
    const int diamonds = replay ? tournament.ReplayCost().GetValue(feature.ReplayCost()) : 0;
    return PlayCost(energy.GetValue(feature.EnergyCost()), diamonds);
}

// A leg of 0 means that the key is shown without a leg number. With a size of 5, 2 cleared legs
// give leg 3 and 5 give a restart. A started run with nothing cleared falls through to Attempts:
// below 2 it reads as a first play, from 2 on as a restart.
TournamentButtonLabel TournamentLobbyButton(const TournamentProgress& run, int size) {
    const int cleared = run.Progress();
    if (run.Started() && cleared >= size) return {"RestartTournament", 0};
    if (run.Started() && cleared > 0) return {"TournamentLeg", cleared + 1};
    return {run.Attempts < 2 ? "PlayTournament" : "RestartTournament", 0};
}

// --- The dialog ------------------------------------------------------------------------------------------------------

void TournamentPrelevelDialog::Awake() {
    DirectOpenDialog<InstancePtr, bool>::Awake();
    // The dimmer stays inactive outside a highlight; Highlight switches it on before its fade in
    // and off after its fade out.
    if (dimmer) {
        dimmer->SetTweenColor(glm::vec4(0.0f));
        dimmer->GameObject().SetActive(false);
    }
}

void TournamentPrelevelDialog::DoDirectOpen(InstancePtr tournament, bool ceremony) {
    tournament_ = std::move(tournament);
    ceremony_ = ceremony;
}

void TournamentPrelevelDialog::Toggle(bool active) {
    if (auto bottom = BottomButton()) bottom->SetInteractable(active);
}

// Lifts a board above the dim, or puts it back, and resolves when the fade is over. Without a
// board or a dimmer it resolves at once, so a climb still runs in a layout that lacks the dimmer.
plat::Ref<plat::Promise<>> TournamentPrelevelDialog::Highlight(const plat::Ref<TournamentStatusBoard>& board, bool on) {
    auto done = plat::MakePromise<>();
    if (!board || !dimmer) {
        done->Resolve();
        return done;
    }
    const Harrowdel::Dim& dim = board->Dim();
    // The same colour with alpha 0, so that the fade changes only the opacity and not the hue.
    const plat::Color clear{dim.color.r, dim.color.g, dim.color.b, 0.0f};
    dimmer->SetTweenColor(AsVec(on ? clear : dim.color));
    if (on) {
        dimmer->GameObject().SetActive(true);
        if (plat::Transform* parent = dimmer->GameObject().Transform().Parent()) {
            board->GameObject().Transform().SetParent(parent, true);
            // Last among the dimmer's siblings, the board comes after the dimmer and is not
            // covered by it.
            board->GameObject().Transform().SetAsLastSibling();
        }
    }
    // The lifted board has left its own parent, so the other board, still in place, is what tells
    // where it belongs.
    plat::Ref<TournamentStatusBoard> other = board.Peek() == daily.Peek() ? plat::Ref<TournamentStatusBoard>(weekly)
                                                                          : plat::Ref<TournamentStatusBoard>(daily);
    plat::tween::Color(plat::Tweens(), dimmer->GameObject(), AsVec(on ? dim.color : clear), dim.duration)
        .SetDelay(dim.delay)
        .SetEase(dim.ease)
        .OnComplete(this, [this, board, other, on, done] {
            // Going back waits for the end of the fade; done earlier, the board would slip under a
            // dimmer that is still visible.
            if (!on) {
                if (other) {
                    if (plat::Transform* parent = other->GameObject().Transform().Parent()) {
                        board->GameObject().Transform().SetParent(parent, true);
                        board->GameObject().Transform().SetAsLastSibling();
                    }
                }
                if (dimmer) dimmer->GameObject().SetActive(false);
            }
            done->Resolve();
        });
    return done;
}

// --- The mediator ----------------------------------------------------------------------------------------------------

ITournament* TournamentPrelevelDialogMediator::CurrentTournament() const {
    return tournamentInstance_ ? tournamentInstance_->Tournament().Peek() : nullptr;
}

// Needs the player's data to be loaded; unlike CurrentTournament it has no null case, and callers
// must make sure first.
TournamentProgress& TournamentPrelevelDialogMediator::CurrentRun() const {
    return Player->Data()->tournamentProgress;
}

bool TournamentPrelevelDialogMediator::Finished() const {
    const ITournament* tournament = CurrentTournament();
    return tournament && CurrentRun().Progress() >= tournament->Size();
}

// Counts legs from 1: with 2 of 5 legs cleared, the title is that of leg 3.
std::string TournamentPrelevelDialogMediator::LevelTitle() const {
    const ITournament* tournament = CurrentTournament();
    ILang* lang = view->Lang ? &*view->Lang : nullptr;
    if (!lang || !tournament) return {};
    return lang->TournamentLeg(CurrentRun().Progress() + 1, tournament->Size());
}

void TournamentPrelevelDialogMediator::OnRegister() {
    DialogMediator<TournamentPrelevelDialog>::OnRegister();
    if (view->rulesButton) view->rulesButton->onClick.AddListener(this, &TournamentPrelevelDialogMediator::ToRules);
}

void TournamentPrelevelDialogMediator::ToRules() {
    if (!RulesDialog) return;
    RulesDialogArgs args;
    args.title = "Tournament";
    if (const ITournament* tournament = CurrentTournament()) args.rules = tournament->Rules();
    RulesDialog->DirectOpen(args);
}

void TournamentPrelevelDialogMediator::SendError(const std::string& action) {
    if (Analytics) Analytics->Get<ErrorEvent>()->Send(kCategory, action);
}

// Only reports a slow step and never stops it. It returns the current time, so that the next step
// can be timed from there: a start of 10.0, a limit of 2.0 and a time of 12.5 send one event and
// return 12.5. Without a clock both times are 0 and nothing is sent.
double TournamentPrelevelDialogMediator::CheckForLongTime(double start, double limit, const std::string& action) {
    const double now = view->Time ? view->Time->RealtimeSinceStartup() : 0.0;
    if (now - start > limit) SendError("(LONG)" + action);
    return now;
}

// The returned promise resolves once both boards are joined and filled and the base class is
// ready. The steps are nested, so the week's join begins only after the day's has succeeded, and
// all levels share one fail handler that reports the first error only.
plat::Ref<plat::Promise<>> TournamentPrelevelDialogMediator::OnPreOpen(bool reshow) {
    TournamentPrelevelDialog& dialog = *view;
    double start = dialog.Time ? dialog.Time->RealtimeSinceStartup() : 0.0;
    if (auto china = dialog.GameObject().GetComponent<TournamentPrelevelChinaModification>()) china->Apply();
    // The climb plays before the resource bars come back.
    dialog.SetShowResources(!dialog.Ceremony());
    SetInteractable(false);
    // PlayNext leaves this set; if it were not cleared at each opening, a lobby opened again would
    // refuse its button.
    starting_ = false;
    tournamentInstance_ = dialog.Tournament();
    // A closed tournament resolves instead of failing, so the opening goes on and OnOpen can
    // report the state and close the dialog.
    if (!tournamentInstance_ || tournamentInstance_->Single()->State() != TournamentState::Active)
        return plat::ResolvedPromise();
    ProfileRef profile = SocialService ? SocialService->PlayerProfile().Data() : ProfileRef();
    auto shown = plat::MakePromise<>();
    auto fail = [shown](const plat::Error& error) {
        if (!shown->IsFailed() && !shown->IsResolved()) shown->ReportFail(error);
    };
    Join("Daily", dialog.daily, tournamentInstance_->Single(), &DailyJoinNeeded, &JoinedDaily, &DailyId, profile)
        ->Then(this,
               [this, start, reshow, shown, fail, profile]() mutable {
                   // The captured start is moved on, which is why the lambda is mutable: the
                   // weekly join is timed from here, not from the start of the daily one.
                   start = CheckForLongTime(start, 2.0, "OnPreOpen.JoinDaily");
                   Join("Weekly", BoardRef(view->weekly), tournamentInstance_->Spanning(), &WeeklyJoinNeeded,
                        &JoinedWeekly, &WeeklyId, profile)
                       ->Then(this,
                              [this, start, reshow, shown, fail] {
                                  // Has to follow both joins, because their handlers write to the
                                  // player's record, from which the button's label and the
                                  // difficulty are read.
                                  InitDialog();
                                  CheckForLongTime(start, 2.0, "OnPreOpen.JoinWeekly");
                                  if (auto bottom = view->BottomButton()) {
                                      // This code runs at every opening; without the clearing,
                                      // listeners would add up and one tap would call
                                      // PlayTournament several times.
                                      bottom->onClick.RemoveAllListeners();
                                      bottom->onClick.AddListener(this,
                                                                  &TournamentPrelevelDialogMediator::PlayTournament);
                                  }
                                  DialogMediator<TournamentPrelevelDialog>::OnPreOpen(reshow)
                                      ->Then(this, [shown] { shown->Resolve(); })
                                      .Fail(this, fail);
                              })
                       .Fail(this, fail);
               })
        .Fail(this, fail);
    return shown;
}

// Takes one board through joining if needed, loading, filling and listening for the tournament's
// change. The promise resolves only after the last step, and an error at any stage sends an event
// that names the stage.
plat::Ref<plat::Promise<>> TournamentPrelevelDialogMediator::Join(const std::string& type, BoardRef board,
                                                                  InstanceInfoPtr info, Test test, Handler handler,
                                                                  IdReader serverId, ProfileRef profile) {
    const double start = view->Time ? view->Time->RealtimeSinceStartup() : 0.0;
    auto done = plat::MakePromise<>();
    // Held as a copy across the requests, since the member can be replaced when the lobby opens
    // again.
    const InstancePtr instance = tournamentInstance_;
    if (!board || !info || !Player->Data()) {
        SendError("Dialog.Join" + type + ".Status.Init");
        done->ReportFail(std::runtime_error("no board"));
        return done;
    }
    // Asked before the handler updates the record, as the answer can differ afterwards; the
    // board's Init is told below whether this opening made the join.
    const bool mustJoin = test(*info, *Player->Data());
    // Stands for both cases, a join made now and one not needed, so that the steps after it are
    // written once.
    auto joined = plat::MakePromise<>();
    if (mustJoin) {
        LeaderboardService->Join(*instance, *info)
            ->Then(this,
                   [this, joined, instance, handler](std::string id) {
                       if (Player->Data()) handler(*instance, id, *Player->Data());
                       joined->Resolve();
                   })
            .Fail(this, [this, joined, type](const plat::Error& error) {
                SendError("Dialog.Join" + type);
                joined->ReportFail(error);
            });
    } else {
        joined->Resolve();
    }
    joined->Then(this, [this, done, start, type, board, info, instance, serverId, profile, mustJoin] {
        // Each stage has its own limit of one second: A covers the join, B the loading of the
        // leaderboard, C the filling of the board.
        double step = CheckForLongTime(start, 1.0, type + "-A");
        // Read only now, because a fresh join has just stored the id in the player's record.
        const std::string id = Player->Data() ? serverId(*Player->Data()) : std::string();
        LeaderboardService->GetLeaderboard(id, *instance->Tournament())
            ->Then(this,
                   [this, done, step, type, board, info, instance, id, profile, mustJoin](const LeaderboardPtr&) {
                       const double next = CheckForLongTime(step, 1.0, type + "-B");
                       board->Init(id, instance, info, profile, true, true, mustJoin)
                           ->Then(this,
                                  [this, done, next, type, board] {
                                      CheckForLongTime(next, 1.0, type + "-C");
                                      // The counter is looked at after Init has succeeded, not
                                      // before. The flag below records that ClearCounters has
                                      // something to take off, even if only one of the boards got
                                      // this far.
                                      if (board->Counter)
                                          board->Counter->OnComplete(
                                              this, &TournamentPrelevelDialogMediator::OnTournamentChange);
                                      listening_ = true;
                                      done->Resolve();
                                  })
                           .Fail(this, [this, done, type](const plat::Error& error) {
                               SendError("Dialog.Join" + type + ".Status.Init");
                               done->ReportFail(error);
                           });
                   })
            .Fail(this, [this, done, type](const plat::Error& error) {
                SendError("Dialog.Join" + type + ".GetLeaderboard");
                done->ReportFail(error);
            });
    });
    // A failed join has sent its event above; here the failure is only passed on to the caller.
    joined->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

void TournamentPrelevelDialogMediator::InitDialog() {
    TournamentPrelevelDialog& dialog = *view;
    ITournament* tournament = CurrentTournament();
    if (!tournament) return;
    if (ResourceManager) tournament->LoadResources(*ResourceManager);
    dialog.Toggle(tournamentInstance_->State() == TournamentState::Active);
    const TournamentProgress& run = CurrentRun();
    // Only a run with a cleared leg shows its multiplier, since before that the player can still
    // choose a difficulty in the general dialog.
    if (dialog.daily && run.Started() && run.Progress() > 0) {
        const std::vector<const ILevelDifficulty*> difficulties = tournament->Difficulties();
        // A negative index turns into a huge unsigned number, so the single comparison below
        // rejects it as well as one past the end.
        const auto index = static_cast<std::size_t>(run.DifficultyIndex);
        if (index < difficulties.size() && difficulties[index])
            dialog.daily->SetDifficulty(difficulties[index]->ScoreMultiplier());
    }
    const TournamentButtonLabel label = TournamentLobbyButton(run, tournament->Size());
    ILang* lang = dialog.Lang ? &*dialog.Lang : nullptr;
    if (!lang) return;
    dialog.SetBottomButtonText(label.leg > 0 ? lang->TournamentLeg(label.leg, tournament->Size())
                                             : lang->Get(label.key));
}

// The price follows the run as it stands at the moment of the call. PlayNext changes the run, so a
// price read before it can differ from one read after.
PlayCost TournamentPrelevelDialogMediator::GetCost() const {
    const ITournament* tournament = CurrentTournament();
    plat::Ref<ITournamentFeature> feature = TournamentService->TournamentFeature();
    if (!tournament || !feature) return PlayCost(0, 0);
    return TournamentPlayCost(*tournament, *feature, CurrentRun(), tournamentInstance_->TournamentDef().Blacklisted());
}

void TournamentPrelevelDialogMediator::OnOpen() {
    DialogMediator<TournamentPrelevelDialog>::OnOpen();
    if (!tournamentInstance_) {
        SendError("Dialog.OnOpen(null)");
        Close();
        return;
    }
    // Tested again because the day can end while the joins are running, and because OnPreOpen lets
    // a closed tournament through to this point.
    if (tournamentInstance_->Single()->State() != TournamentState::Active) {
        SendError("Dialog.OnOpen(state)");
        Close();
        return;
    }
    Ceremony();
}

void TournamentPrelevelDialogMediator::Ceremony() {
    // Opens the controls for the usual case without a climb; TournamentCeremony closes them again
    // for as long as one plays.
    SetInteractable(true);
    TournamentPrelevelDialog& dialog = *view;
    if (!dialog.Ceremony()) return;
    // The back button stays off for both climbs, the day's and then the week's. They are chained
    // with Finally, so a failed climb cannot leave the dialog without a way back.
    SetCanBackButtonClose(false);
    TournamentCeremony(dialog.daily)->Finally(this, [this] {
        TournamentCeremony(BoardRef(view->weekly))->Finally(this, [this] {
            view->SetShowResources(true);
            // The bars were hidden under the dim for the climb: they come back now, not at the next dialog.
            if (plat::Ref<IBackgroundDimming> dimming = view->BackgroundDimming()) dimming->RefreshBlur();
            // The climb has been shown; with the flag still set, another opening of the same
            // dialog would play it again.
            view->SetCeremony(false);
            SetCanBackButtonClose(true);
        });
    });
}

plat::Ref<plat::Promise<>> TournamentPrelevelDialogMediator::TournamentCeremony(BoardRef board) {
    if (!board) return plat::ResolvedPromise();
    return TournamentCeremony(board, board->PreviousPosition, board->LeaderboardPosition);
}

// Compares scores, not places: a rise from 120 to 150 plays, while 120 to 120 does not, even if
// other players have moved the place meanwhile. Each early return resolves, so the caller's chain
// goes on.
plat::Ref<plat::Promise<>> TournamentPrelevelDialogMediator::TournamentCeremony(BoardRef board, PositionPtr from,
                                                                                PositionPtr to) {
    if (!board) return plat::ResolvedPromise();
    ITournament* tournament = CurrentTournament();
    if (!from || !to || from->Score() >= to->Score() || !tournament || !board->Leaderboard)
        return plat::ResolvedPromise();
    SetInteractable(false);
    std::vector<ITier*> tiers = GetTiersWithScores(*tournament, *board->Leaderboard);
    if (tiers.empty()) {
        // The controls were closed just above, and without tiers no climb will open them again.
        SetInteractable(true);
        return plat::ResolvedPromise();
    }
    int startTier = -1;
    int targetTier = -1;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        if (startTier < 0 && tiers[i]->IsWithin(from->Position())) startTier = static_cast<int>(i);
        if (targetTier < 0 && tiers[i]->IsWithin(to->Position())) targetTier = static_cast<int>(i);
    }
    // A place outside every tier starts from the last one, and an unmatched target stays at the
    // start. With three tiers, coming from no place into tier 0 climbs through 2, 1 and 0.
    if (startTier < 0) startTier = static_cast<int>(tiers.size()) - 1;
    if (targetTier < 0) targetTier = startTier;
    auto done = plat::MakePromise<>();
    view->Highlight(board, true)->Then(this, [this, board, from, to, startTier, targetTier, tiers, done] {
        auto climb = plat::MakePromise<>();
        // Attached before the climb starts. What follows is strictly in order: friends, fade out,
        // controls, and only then the promise that lets the next board begin. Finally keeps a
        // failed update of the friends from holding up the rest.
        climb->Then(this, [this, board, done] {
            board->UpdateFriends()->Finally(this, [this, board, done] {
                view->Highlight(board, false)->Then(this, [this, done] {
                    SetInteractable(true);
                    done->Resolve();
                });
            });
        });
        RecursiveCeremony(board, from, to, startTier, startTier, targetTier, tiers, climb);
    });
    return done;
}

// Plays one tier per call and calls itself for the next. From place 80 in tier 2 to place 5 in
// tier 0 it moves from 80 to the best of tier 2, then from the worst to the best of tier 1, then
// from the worst of tier 0 to 5.
void TournamentPrelevelDialogMediator::RecursiveCeremony(BoardRef board, PositionPtr from, PositionPtr to, int tier,
                                                         int startTier, int targetTier, std::vector<ITier*> tiers,
                                                         plat::Ref<plat::Promise<>> promise) {
    if (!promise) promise = plat::MakePromise<>();
    bool upgrade = false;
    // A smaller number is a better place. From 12 to 7 is a rise and 7 to 12 a fall, while -1 to
    // 40 is a rise, because a negative place means none was held. An unchanged place counts as a
    // rise.
    if (from->Position() < to->Position())
        upgrade = from->Position() < 0 && to->Position() > 0;
    else
        upgrade = true;
    int next = -1;
    if (upgrade) {
        // Tiers are ordered with the best first, so a rise goes down by one index at a time and
        // ends at the target or at index 0.
        if (tier != targetTier && tier - 1 >= 0 && tier - 1 < static_cast<int>(tiers.size())) next = tier - 1;
    } else {
        // A fall is not played tier by tier: a single segment leads to the new place, and the test
        // of upgrade in the callback ends it there.
        next = targetTier;
    }
    const ITier* current = tiers[static_cast<std::size_t>(tier)];
    PositionPtr segmentStart = from;
    if (tier != startTier)
        segmentStart = std::make_shared<LeaderboardPosition>(current->WorstScore(), current->Worst());
    PositionPtr segmentEnd = to;
    if (tier != targetTier && upgrade)
        segmentEnd = std::make_shared<LeaderboardPosition>(current->BestScore(), current->Best());
    const ITier* nextTier = next >= 0 ? tiers[static_cast<std::size_t>(next)] : nullptr;
    board->UpdateScore(current, nextTier, segmentStart, segmentEnd, upgrade)
        ->Finally(this, [this, board, from, to, next, startTier, targetTier, tiers, promise, upgrade] {
            if (next < 0 || !upgrade) {
                promise->Resolve();
                return;
            }
            RecursiveCeremony(board, from, to, next, startTier, targetTier, tiers, promise);
        });
}

// A tap while a start is under way is ignored. Without a level or a positioner it reports an error
// and leaves the run as it was.
void TournamentPrelevelDialogMediator::PlayTournament() {
    ITournament* tournament = CurrentTournament();
    if (starting_ || !tournament || !Player->Data() || !tournamentInstance_) return;
    TournamentProgress& run = CurrentRun();
    const TournamentDay day = TournamentService->GetDayConfig(*tournamentInstance_);
    plat::Ref<IDicePositioner> positioner = TournamentService->GetDicePositioner(tournamentInstance_->SpanningIndex());
    plat::Ref<LevelMeta> level = LevelBalancer->SetTournament(tournamentInstance_, run);
    if (!level || !positioner) {
        SendError("Dialog.PlayTournament(level)");
        return;
    }
    const std::vector<const ILevelDifficulty*> difficulties = tournament->Difficulties();
    // With a leg cleared, team and difficulty are settled and the next leg starts at once. A run
    // that was started but has no cleared leg goes through the general dialog again, where both
    // can still be chosen.
    if (run.Started() && !Finished() && run.Progress() > 0) {
        const auto index = static_cast<std::size_t>(run.DifficultyIndex);
        const float multiplier =
            index < difficulties.size() && difficulties[index] ? difficulties[index]->DifficultyMultiplier() : 1.0f;
        std::vector<std::shared_ptr<Harrowdel::Dice>> selected;
        Player->Data()->GetSelectedDice(*positioner, selected);
        std::vector<Harrowdel::Dice> dice;
        for (const auto& die : selected)
            if (die) dice.push_back(*die);
        std::vector<plat::Ref<IDiceView>> views;
        DiceBuilder->CreateDiceInUse(views, *positioner, dice, 0);
        // These views are made only for the strength calculation below, so they are hidden and do
        // not appear over the lobby.
        for (const auto& die : views)
            if (auto object = plat::Cast<kestrel::engine::IComponent>(die)) object->GameObject().SetActive(false);
        plat::Ref<ILevelStrength> strength = LevelBalancer->CalculateLevelStrength(level, views, multiplier);
        MetaRecorder->SetIsEnteringLevel(true);
        LoadLevel(strength, &dice, run.DifficultyIndex);
        return;
    }
    if (!PrelevelDialog) return;
    StartWithMapTeam(*positioner);
    // The tournament lends its difficulties as plain pointers, while the dialog takes references,
    // so it is given new objects with the same two multipliers.
    std::vector<plat::Ref<ILevelDifficulty>> offered;
    for (const ILevelDifficulty* difficulty : difficulties)
        if (difficulty)
            offered.push_back(
                plat::New<LevelDifficulty>(difficulty->DifficultyMultiplier(), difficulty->ScoreMultiplier()));
    ILang* lang = view->Lang ? &*view->Lang : nullptr;
    plat::Ref<TournamentPrelevelDialogMediator> self(this);
    StartLevelFunction onStart = [self](plat::Ref<ILevelStrength> strength, int difficulty) {
        // The general dialog has told the scene of the level's entry already, and paid the price.
        self->PlayNext(std::move(strength), nullptr, difficulty);
        self->LevelLoader->Load("LoadingScreen", false);
        return true;
    };
    // The title can name leg 1 outright, as a run with cleared legs was continued above and a
    // finished one begins anew.
    PrelevelOptions options(
        lang ? lang->Get("Tournament") : std::string("Tournament"), level, positioner,
        plat::Ref<ILevelBalancer>(LevelBalancer.Get()), LevelType::Tournament, ResourceSink::PLAYTOURNAMENT, GetCost(),
        onStart, true, std::make_shared<FortunesFavor>(day.FortunesFavor()), offered,
        lang ? std::optional<std::string>(lang->TournamentLeg(1, tournament->Size())) : std::nullopt);
    // The general dialog's price tag reads the selected level's cost as it shows: the leg is selected first, at its
    // price. The leg's own parameters replace these once the player starts it.
    MetaRecorder->SelectLevel(LevelType::Tournament, level, nullptr, GetCost().energy, nullptr);
    PrelevelDialog->DirectOpen(options);
}

// Fills the tournament's team only when no unlocked die has a place in it; a single placed die is
// enough to keep the player's own choice. Locked dice neither count nor are copied.
void TournamentPrelevelDialogMediator::StartWithMapTeam(const IDicePositioner& positioner) {
    const auto& dice = Player->Data()->DiceList();
    const bool empty = std::none_of(dice.begin(), dice.end(), [&positioner](const auto& die) {
        return die && die->Unlocked() && positioner.GetPosition(*die) >= 0;
    });
    if (!empty) return;
    // The day's first team is the map's, rather than empty slots that the start would question.
    for (const auto& die : dice)
        if (die && die->Unlocked() && die->Position() >= 0) positioner.SetPosition(*die, die->Position());
}

void TournamentPrelevelDialogMediator::LoadLevel(plat::Ref<ILevelStrength> strength,
                                                 const std::vector<Harrowdel::Dice>* dice, int difficulty) {
    if (PreEnterLevel) PreEnterLevel->Dispatch();
    // Has to come before the load, as the new scene depends on the leg and the parameters selected
    // here.
    PlayNext(std::move(strength), dice, difficulty);
    LevelLoader->Load("LoadingScreen", false);
}

// Brings the run up to date and selects the leg with its parameters, but leaves loading the scene
// to the caller. The order matters: the run is started first, since the level pick, the title and
// the parameters read it afterwards.
void TournamentPrelevelDialogMediator::PlayNext(plat::Ref<ILevelStrength> strength, const std::vector<Harrowdel::Dice>*,
                                                int difficulty) {
    ITournament* tournament = CurrentTournament();
    plat::Ref<ITournamentFeature> feature = TournamentService->TournamentFeature();
    if (!tournament || !feature || !Player->Data()) return;
    // Stays set until the next OnPreOpen, so a ceremony or another call of SetInteractable cannot
    // bring the button back during the start.
    starting_ = true;
    if (auto bottom = view->BottomButton()) bottom->SetInteractable(false);
    plat::Ref<IDicePositioner> positioner = TournamentService->GetDicePositioner(tournamentInstance_->SpanningIndex());
    TournamentProgress& run = CurrentRun();
    bool newRun = false;
    if (!run.Started() || Finished()) {
        run.Start(tournament->StartLocks().GetValue(feature->StartLocks()), difficulty);
        // Remembered here because once the run has started, the test above can no longer tell a
        // new run from a continued one.
        newRun = true;
    }
    const int maxMultiplier =
        tournament->Scoring().MaxMultiplier().GetValue(feature->DefaultScoring().MaxMultiplier().Value());
    run.DifficultyIndex = difficulty;
    // Goes on from the run's checkpoint; without a strength the leg is started with a health of 0.
    run.StartLevel(run.Checkpoint(), maxMultiplier, strength ? strength->Health() : 0);
    plat::Ref<LevelMeta> level = LevelPicker->GetNext(run, *tournamentInstance_);
    const std::vector<const ILevelDifficulty*> difficulties = tournament->Difficulties();
    // Stays null when the index matches no difficulty, and the parameters are then given none.
    plat::Ref<ILevelDifficulty> chosen;
    const auto index = static_cast<std::size_t>(difficulty);
    if (index < difficulties.size() && difficulties[index])
        chosen = plat::New<LevelDifficulty>(difficulties[index]->DifficultyMultiplier(),
                                            difficulties[index]->ScoreMultiplier());
    plat::Ref<ILevelChallenge> challenge = plat::Cast<ILevelChallenge>(feature);
    auto parameters = plat::New<TournamentLevelParameters>(
        LevelTitle(), challenge, tournamentInstance_, view->daily ? view->daily->Leaderboard : LeaderboardPtr(),
        view->weekly ? view->weekly->Leaderboard : LeaderboardPtr(), chosen, run.Progress());
    MetaRecorder->SelectLevel(LevelType::Tournament, level, parameters, GetCost().energy, nullptr);
    parameters->SetLevelStrength(strength);
    parameters->SetDicePositioner(positioner);
    parameters->SetDifficulty(chosen);
    // Sent once per run, not per leg, with Attempts read after the run was started.
    if (newRun && Analytics)
        Analytics->Get<TournamentStartedEvent>()->Send(tournamentInstance_->Name().value_or(""), run.Attempts);
}

void TournamentPrelevelDialogMediator::SetInteractable(bool interactable) {
    TournamentPrelevelDialog& dialog = *view;
    if (dialog.daily) dialog.daily->SetInteractable(interactable);
    if (dialog.weekly) dialog.weekly->SetInteractable(interactable);
    if (dialog.rulesButton) dialog.rulesButton->SetInteractable(interactable);
    if (auto bottom = dialog.BottomButton()) {
        const bool active = tournamentInstance_ && tournamentInstance_->State() == TournamentState::Active;
        // The boards and the rules button simply follow the argument; the play button also needs
        // an active tournament and no start under way.
        bottom->SetInteractable(interactable && active && !starting_);
    }
}

void TournamentPrelevelDialogMediator::ClearCounters() {
    // Both OnTournamentChange and DoClose come here, so the flag turns a second call into nothing.
    if (!listening_) return;
    listening_ = false;
    for (BoardRef board : {BoardRef(view->daily), BoardRef(view->weekly)})
        if (board && board->Counter)
            board->Counter->RemoveOnComplete(this, &TournamentPrelevelDialogMediator::OnTournamentChange);
}

void TournamentPrelevelDialogMediator::OnTournamentChange() {
    ClearCounters();
    // Takes down the whole stack, so a dialog opened over the lobby, such as the general pre-level
    // one, does not outlive the tournament it was opened for.
    if (view && view->IsOpen()) view->DialogStack->Clear();
}

void TournamentPrelevelDialogMediator::DoClose() {
    // The listeners go before the base class closes, so that a change of the day can no longer
    // reach a closed lobby.
    ClearCounters();
    DialogMediator<TournamentPrelevelDialog>::DoClose();
}

}  // namespace Harrowdel
