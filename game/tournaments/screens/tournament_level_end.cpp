#include "game/tournaments/screens/tournament_level_end.h"

#include <algorithm>

#include "framework/core/game_context.h"
#include "framework/core/log.h"
#include "game/app/level/level_strategies.h"
#include "game/dialogs/dialog_binder.h"
#include "game/effects/effect_component.h"
#include "game/level/views/hud/skill_charge_indicator.h"
#include "game/localization/lang.h"
#include "game/tournaments/screens/tournament_dialog_start.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/inject/context.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

using kestrel::debug::Log;

PLAT_REGISTER(TournamentLevelEndScore, kestrel::engine::EngineComponent, effect, text, localizationKey);
PLAT_REGISTER(TournamentLevelEndDialog, Dialog, result, levelNumber, alwaysHighscore, levelClearScore, unscathedScore,
              healthScore, winContainer, winAppearEffect, loseContainer, loseAppearEffect);
PLAT_REGISTER(TournamentLevelEndDialogMediator, plat::Component);
PLAT_REGISTER(TournamentReviveDialogMediator, plat::Component);
PLAT_REGISTER(TournamentPauseMenuMediator, plat::Component);

namespace {

constexpr const char* kRunQuest = "t";

// A leg's ender brings the leg's scoring and its end dialog with it; the pause menu and the revive offer are the
// tournament's own in a leg.
const bool kStrategies = [] {
    RegisterLevelStrategy(LevelStrategyRole::LevelEnder, "TournamentLevelEnder", [](plat::Context& context) {
        auto& injection = context.Injection();
        injection.Bind<ILevelEnder>().To<TournamentLevelEnder>().ToSingleton();
        injection.Bind<ITournamentLevelEnder>().ToProvider([&injection]() -> plat::Ref<ITournamentLevelEnder> {
            return plat::Ref<ITournamentLevelEnder>(
                plat::Cast<TournamentLevelEnder>(injection.GetInstance<ILevelEnder>()));
        });
        injection.Bind<ITournamentScoreCounter>()
            .ToProvider([&injection]() -> plat::Ref<ITournamentScoreCounter> {
                auto feature = plat::Cast<ITournamentFeature>(injection.GetInstance<ILevelChallenge>());
                auto counter = plat::New<TournamentScoreCounter>(feature);
                plat::Ref<TournamentLevelParameters> parameters = injection.GetInstance<TournamentLevelParameters>();
                if (parameters && parameters->RunDifficulty())
                    counter->SetMultiplier(parameters->RunDifficulty()->ScoreMultiplier());
                return counter;
            })
            .ToSingleton();
        // The HUD's tournament piece, which the ender and the end dialog's score lines reach through the slot.
        injection.Bind<TournamentChallengeSlot>().ToSingleton();
        context.Mediation().Bind<TournamentChallenge>().To<TournamentChallengeMediator>();
        context.Mediation().Bind<ReviveDialog>().To<TournamentReviveDialogMediator>();
        context.Mediation().Bind<PauseMenu>().To<TournamentPauseMenuMediator>();
        if (auto* game = dynamic_cast<kestrel::context::GameContext*>(&context)) {
            DialogBinder dialogs(*game);
            dialogs.BindDialog<ITournamentLevelEndDialog, TournamentLevelEndDialog, TournamentLevelEndDialogMediator,
                               TournamentLevelEndDialogProxy>("Dialogs/Tournament/TournamentLevelEndDialog");
        }
    });
    return true;
}();

void Scale(EffectComponent* component, float scale) {
    if (component) component->Transform().SetLocalScale(glm::vec3(scale));
}

void Scale(const plat::Ref<TournamentLevelEndScore>& part, float scale) {
    if (part) part->Transform()->SetLocalScale(glm::vec3(scale));
}

}  // namespace

// --- TournamentLevelEnder ---

void TournamentLevelEnder::EndLevel(bool win) {
    // The close of the tournament ends the leg, and the loss phase that follows would end it again.
    if (ended_) return;
    if (plat::Ref<IMetaRecorder> recorder = MetaRecorder()) recorder->RecordResult(win, CompletedFirstTime());
    ended_ = true;
    UpdateQuests(win);
    if (Challenge && Challenge->challenge) Challenge->challenge->EndLevel();
    Dialog->DirectOpen(win);
}

void TournamentLevelEnder::ForceEnd(bool win) {
    Ender->ForceEnd(win);
    EndLevel(win);
}

// --- settling a leg ---

TournamentLegEnd SettleTournamentLeg(Player& player, bool win, int endHealth, int startHealth, int locks,
                                     std::vector<int> charges, const ITournamentScoreCounter& counter,
                                     const ITournament& tournament, std::int64_t nowMillis) {
    TournamentLegEnd leg;
    TournamentProgress& run = player.tournamentProgress;
    if (!run.Started()) run.StartLevel(true, 1, startHealth);
    ScoreEvidence& evidence = run.CurrentEvidence();
    if (win) {
        evidence.SetHealth(endHealth);
        evidence.SetLevelCleared(true);
        evidence.SetUnscathed(endHealth >= startHealth);
    }
    leg.evidence = evidence;
    leg.legScore = counter.Count(&evidence, tournament);
    leg.newTotal = run.CurrentScore + leg.legScore;
    leg.highscore = run.Highscore < leg.newTotal;
    leg.newHighscore = leg.highscore && run.Highscore > 0;
    leg.bestBefore = run.BestScore();
    leg.progress = run.Progress();
    run.Damage = std::max(0, startHealth - endHealth);
    run.Locks = locks;
    run.Charges = std::move(charges);
    run.CurrentScore += leg.legScore;
    player.spanningTournament.SinglePeriod = run.Period;
    player.spanningTournament.SingleName = run.TournamentName;
    if (leg.highscore) {
        const int weekly = player.spanningTournament.Score;
        player.spanningTournament.Score = std::max(weekly + leg.newTotal - leg.bestBefore, leg.newTotal);
    }
    leg.weeklyScore = player.spanningTournament.Score;
    if (win) {
        if (run.Progress() == tournament.Size()) {
            run.LastPlayed = nowMillis;
            leg.runQuest = true;
        }
    } else {
        leg.runQuest = true;
        player.ResetTournament();
    }
    return leg;
}

// --- TournamentLevelEndScore ---

void TournamentLevelEndScore::Start() {
    if (effect) effect->Started().AddListener(this, &TournamentLevelEndScore::StartEffect);
}

void TournamentLevelEndScore::StartEffect(float duration) {
    if (effect) effect->Started().RemoveListener(this, &TournamentLevelEndScore::StartEffect);
    // The piece's end score counts up by this line's score while the line grows in.
    if (Challenge && Challenge->challenge) Challenge->challenge->Change(score_, duration);
}

void TournamentLevelEndScore::SetScore(int score) {
    score_ = score;
    if (text) text->SetText(Lang ? Lang->Get(localizationKey, {std::to_string(score)}) : std::to_string(score));
}

void TournamentLevelEndScore::Skip() {
    if (effect) effect->SetSkipSequence(true);
}

// --- TournamentLevelEndDialog ---

EffectComponent* TournamentLevelEndDialog::Container() const {
    return (win_ ? winContainer : loseContainer).Get();
}

EffectComponent* TournamentLevelEndDialog::AppearEffect() const {
    return (win_ ? winAppearEffect : loseAppearEffect).Get();
}

void TournamentLevelEndDialog::DoDirectOpen(bool win) {
    win_ = win;
    if (winContainer) winContainer->GameObject().SetActive(win);
    if (loseContainer) loseContainer->GameObject().SetActive(!win);
    // Everything the sequence brings in starts unseen.
    Scale(Container(), 0.0f);
    Scale(AppearEffect(), 0.0f);
    Scale(levelClearScore, 0.0f);
    Scale(unscathedScore, 0.0f);
    Scale(healthScore, 0.0f);
}

// --- TournamentLevelEndDialogMediator ---

plat::Ref<plat::Promise<>> TournamentLevelEndDialogMediator::OnPreOpen(bool reshow) {
    // The run is settled once: a re-show only shows it again.
    if (settled_) return DialogMediator::OnPreOpen(reshow);
    settled_ = true;
    TournamentLevelEndDialog& dialog = *view;
    const bool win = dialog.Win();
    if (EndOfLevelIssueTracker) EndOfLevelIssueTracker->Dispose();
    if (BackgroundMusic) BackgroundMusic->Stop(0.2f);
    Harrowdel::Player& record = *Player->Data();
    const int endHealth = std::min(HealthBar->Max(), HealthBar->Health() + Healer->PlayerHealPending());
    GameRecorder->UseLocks(win ? -1 : 0, false, false);
    std::vector<int> charges;
    if (SkillChargeIndicators)
        for (const auto& indicator : SkillChargeIndicators->SkillChargeIndicators())
            charges.push_back(indicator ? indicator->Value() : 0);
    const ITournament* tournament = nullptr;
    if (const InstancePtr& instance = Parameters->Tournament()) tournament = instance->Tournament().Get();
    if (!tournament) {
        Log::Error("[TournamentLevelEnd] The leg names no tournament: nothing is settled.");
        return DialogMediator::OnPreOpen(reshow);
    }
    // The run's id before a loss ends it; the new run keeps it.
    const std::string dailyId = record.tournamentProgress.TournamentId.value_or("");
    leg_ = SettleTournamentLeg(record, win, endHealth, BattleRules->StartHealth(), GameRecorder->Locks(),
                               std::move(charges), *ScoreCounter, *tournament, ServerTime->CurrentMillis());
    if (leg_.runQuest && QuestService) QuestService->Progress(kRunQuest);
    if (dialog.levelNumber) dialog.levelNumber->SetText(std::to_string(leg_.progress));
    if (!leg_.evidence.Unscathed() && dialog.unscathedScore) dialog.unscathedScore->Skip();
    GameRecorder->FlushLoot();
    if (win) {
        if (dialog.unscathedScore)
            dialog.unscathedScore->SetScore(ScoreCounter->GetUnscathedScore(leg_.evidence, *tournament));
        if (dialog.healthScore) dialog.healthScore->SetScore(ScoreCounter->GetHealthScore(leg_.evidence, *tournament));
        if (dialog.levelClearScore)
            dialog.levelClearScore->SetScore(ScoreCounter->GetLevelClearScore(leg_.evidence, *tournament));
    }
    if (TimeChanger && TimeChanger->GetDoubleSpeedStatus() != record.doubleSpeed)
        record.doubleSpeed = TimeChanger->GetDoubleSpeedStatus();
    if (SocialService) SocialService->RefreshFriends();
    // The player is saved first, so a new best is kept whatever the leaderboards answer; the dialog waits only for
    // that save, and the scores follow it.
    auto shown = plat::MakePromise<>();
    plat::Ref<TournamentLevelEndDialogMediator> self(this);
    auto proceed = [self, shown, reshow] {
        if (self->leg_.highscore) self->SubmitScores(self->leg_);
        self->DialogMediator::OnPreOpen(reshow)->Then(self.Get(), [shown] { shown->Resolve(); });
    };
    if (leg_.highscore && SocialService) {
        const InstancePtr& instance = Parameters->Tournament();
        const InstanceInfoPtr& single = instance->Single();
        const InstanceInfoPtr& spanning = instance->Spanning();
        SocialService->AddTournamentScores(
            single ? single->Name().value_or("") : "", single ? single->Period() : 0, leg_.newTotal,
            tournament->LogSize(), spanning ? spanning->Name().value_or("") : "", spanning ? spanning->Period() : 0,
            leg_.weeklyScore, tournament->SpanningLogSize());
    }
    dailyId_ = dailyId;
    Player->SaveNow(nullptr)->Then(this, proceed).Fail(this, [proceed](const plat::Error& error) {
        Log::Warning(std::string("[TournamentLevelEnd] The player could not be saved: ") + error.What());
        proceed();
    });
    return shown;
}

void TournamentLevelEndDialogMediator::SubmitScores(const TournamentLegEnd& leg) {
    if (!LeaderboardService || dailyId_.empty()) return;
    const std::optional<std::string> weeklyId = Player->Data()->spanningTournament.Id;
    plat::Ref<ILeaderboardService> service = LeaderboardService.Get();
    const int weeklyScore = leg.weeklyScore;
    service->SaveScore(dailyId_, leg.newTotal)
        ->Then(this,
               [service, weeklyId, weeklyScore] {
                   if (weeklyId && !weeklyId->empty()) service->SaveScore(*weeklyId, weeklyScore);
               })
        .Fail(this, [](const plat::Error& error) {
            // The best stays in the player record and the profile; the week's save waits for the next best.
            Log::Warning(std::string("[TournamentLevelEnd] The day's score was not saved: ") + error.What());
        });
}

void TournamentLevelEndDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    TournamentLevelEndDialog& dialog = *view;
    plat::Ref<plat::Promise<>> played = plat::ResolvedPromise();
    if (EffectComponent* container = dialog.Container()) played = container->PlaySequence(1.0f);
    // Then the piece's new best, on a new best of the day, and its end score's own effect, before the way back.
    plat::Ref<TournamentLevelEndDialogMediator> self(this);
    auto ending = [self] {
        plat::Ref<ITournamentChallenge> challenge;
        if (self->Challenge) challenge = self->Challenge->challenge;
        plat::Ref<plat::Promise<>> best = plat::ResolvedPromise();
        if (challenge && (self->leg_.newHighscore || self->view->alwaysHighscore))
            if (EffectComponent* effect = challenge->LevelEndNewHighscore()) {
                effect->SetActive(true);
                best = effect->PlaySequence(1.0f);
            }
        best->Finally(self.Get(), [self, challenge] {
            EffectComponent* score = challenge ? challenge->ScoreEffect() : nullptr;
            plat::Ref<plat::Promise<>> shown = score ? score->PlaySequence(1.0f) : plat::ResolvedPromise();
            shown->Finally(self.Get(), [self] { self->ReturnToMap(); });
        });
    };
    played->Then(this, ending).Fail(this, [ending](const plat::Error&) { ending(); });
}

void TournamentLevelEndDialogMediator::ReturnToMap() {
    if (leaving_) return;
    leaving_ = true;
    MetaRecorder->SetIsEnteringLevel(false);
    const InstancePtr& instance = Parameters->Tournament();
    std::vector<plat::Ref<kestrel::engine::ISceneParameter>> parameters;
    if (instance) parameters.push_back(TournamentDialogStart::Make(instance->Name().value_or(""), instance->Period()));
    LevelLoader->LoadAsync("LoadingScreen", false, true, std::move(parameters));
}

// --- in-level mediators ---

void TournamentReviveDialogMediator::DoRevive() {
    ++Player->Data()->tournamentProgress.HealingPotions;
    ReviveDialogMediator::DoRevive();
}

void TournamentPauseMenuMediator::BackToMap() {
    if (exit_) return;
    if (Player && TimeChanger) {
        bool& stored = Player->Data()->doubleSpeed;
        const bool now = TimeChanger->GetDoubleSpeedStatus();
        if (stored != now) {
            stored = now;
            Player->SaveNow(nullptr);
        }
    }
    exit_ = StartRoutine(ExitRoutine(false));
}

}  // namespace Harrowdel
