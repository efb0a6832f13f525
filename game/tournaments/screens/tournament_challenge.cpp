/*
 * Keeps the score of a tournament level and ends the level when its tournament is over. The
 * mediator hears phases, damage, recipes and health changes, records them as evidence in the
 * player's run and prices kills and recipes through the score counter. The view holds the running
 * total, the multiplier and the scores still to beat, and plays their effects. Order matters for a
 * kill: it is priced, then recorded, and only then is the next multiplier worked out. Handlers
 * fetch the evidence anew on each event and do nothing with the score when there is none.
 */
#include "game/tournaments/screens/tournament_challenge.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/dialogs/dialog_stack.h"
#include "game/effects/effect_component.h"
#include "game/effects/effector.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_view.h"
#include "game/level/core/phase_kinds.h"
#include "game/tournaments/screens/tournament_level_end.h"
#include "game/tournaments/widgets/tournament_widgets.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(TournamentChallenge, kestrel::engine::EngineComponent, countdownDuration, countdownEffect, countdown,
              scoreIncreaseSpeed, friendPassed, newHighscore, endNewHighscore, endScore, endScoreEffect, scoreNumber,
              scoreMultiplierText, scoreMultiplierResetEffect, scoreMultiplierEffect, scoreText, highscoreText,
              difficultyMultiplier);
PLAT_REGISTER(TournamentChallengeMediator, plat::Component);

namespace {

// The view's texts and effects may be left unset; these helpers pass over an empty reference, so
// StartLevel and EndLevel need no checks.
void Show(const plat::Ref<plat::Text>& text, bool shown) {
    if (text) text->GameObject().SetActive(shown);
}

void Show(const plat::Ref<EffectComponent>& effect, bool shown) {
    if (effect) effect->GameObject().SetActive(shown);
}

void ScaleToZero(const plat::Ref<EffectComponent>& effect) {
    if (effect) effect->Transform().SetLocalScale(glm::vec3(0.0f));
}

void Write(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Halves go to the even neighbour, as everywhere the tournament rounds.
int RoundEven(float value) {
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

// --- scores to beat ---

plat::Ref<plat::Promise<>> HighscoreToBeat::ScoreBeatenCeremony(ITournamentChallenge& challenge) {
    // The returned promise resolves once the effect is over. With no effect to play it comes back
    // already resolved, so the caller's continuation is not left waiting.
    EffectComponent* effect = challenge.NewHighscoreEffect();
    if (!effect) return plat::ResolvedPromise();
    plat::Ref<EffectComponent> held(effect);
    // It waits hidden at no size; its effect grows it in and takes it away again.
    effect->SetActive(true);
    plat::Ref<IEffector> played = effect->Play();
    if (!played) return plat::ResolvedPromise();
    auto done = plat::MakePromise<>();
    // The callback holds its own reference and tests it, since the effect's object may be gone by
    // the time the playing ends.
    played->Promise()->Finally(effect, [held, done] {
        if (held) held->SetActive(false);
        done->Resolve();
    });
    return done;
}

plat::Ref<plat::Promise<>> FriendScoreToBeat::ScoreBeatenCeremony(ITournamentChallenge&) {
    return plat::ResolvedPromise();
}

// --- TournamentChallenge ---

plat::RectTransform* TournamentChallenge::RectTransform() {
    return dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
}

// The caller's list is replaced, not added to.
void TournamentChallenge::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    result.clear();
    result.push_back(plat::Ref<plat::GameObject>(&GameObject()));
}

void TournamentChallenge::StartLevel(int score, int highscore, int multiplier, float difficulty) {
    // The score has to be set before AddScoreToBeat below, which compares the new entry with it.
    SetScore(score);
    // Written straight to the field, as SetScoreMultiplier would play the multiplier's effect at
    // the start of the level.
    scoreMultiplier_ = multiplier;
    Write(scoreMultiplierText, multiplier > 1 ? fmt::format("x{}", multiplier) : std::string());
    Write(difficultyMultiplier, fmt::format("{}", difficulty));
    ScaleToZero(endNewHighscore);
    ScaleToZero(newHighscore);
    Show(newHighscore, false);
    Show(friendPassed, false);
    Show(endScore, false);
    Show(highscoreText, false);
    SetHighscore(highscore);
    // The personal best stays on show while it is still ahead.
    if (highscore > 0 && score < highscore) {
        Show(highscoreText, true);
        // Starting at 300 with a best of 1000 shows the best and makes it a score to beat.
        // Starting at 1000 or more, or without a best, does neither.
        AddScoreToBeat(std::make_shared<HighscoreToBeat>(highscore));
    }
}

void TournamentChallenge::SetScore(int score) {
    score_ = score;
    Write(scoreText, TournamentUtil::FormatScore(score));
}

void TournamentChallenge::SetHighscore(int highscore) {
    highscore_ = highscore;
    Write(highscoreText, TournamentUtil::FormatScore(highscore));
}

void TournamentChallenge::SetScoreMultiplier(int multiplier) {
    // An unchanged multiplier plays nothing, so repeated resets to 1 are silent.
    if (multiplier == scoreMultiplier_) return;
    scoreMultiplier_ = multiplier;
    MultiplierEffect();
}

void TournamentChallenge::AddScoreToBeat(std::shared_ptr<ScoreToBeat> score) {
    // A score already reached is dropped here, so it can't set off a ceremony later.
    if (!score || score_ >= score->Score()) return;
    // After every entry of the same score, so that equal scores keep the order they came in.
    auto at = std::upper_bound(scoresToBeat_.begin(), scoresToBeat_.end(), score,
                               [](const auto& a, const auto& b) { return *a < *b; });
    // The insertion keeps the list sorted, which the search above needs and BeatScore uses to pick
    // the first entry beaten.
    scoresToBeat_.insert(at, std::move(score));
}

void TournamentChallenge::ScoreNumber(const plat::Ref<ITileOccupantView>& occupant, int score) {
    if (!NumberSignal || scoreNumber.Empty() || !occupant) return;
    // Over the occupant, on the effect overlay's canvas, whose world is in canvas units from its lower left corner.
    const glm::vec3 onGrid = occupant->Transform()->Position();
    // Without targeting the number is placed at the grid position itself; without an overlay
    // canvas the targeting's own overlay position stands.
    glm::vec3 at = Targeting ? Targeting->GridToOverlay(onGrid) : onGrid;
    if (Targeting)
        if (plat::Ref<IEffectOverlay> overlay = Targeting->EffectOverlay())
            if (const plat::Canvas* canvas = plat::Canvas::Of(overlay->GameObject()))
                at = glm::vec3(canvas->ScreenToCanvas(Targeting->GridToScreen(onGrid)), 0.0f);
    NumberSignal->Dispatch(std::make_shared<AnimatedTextSignalPayload>(scoreNumber, at, std::to_string(score)));
}

void TournamentChallenge::Change(int increase, float duration) {
    score_ += increase;
    const std::string text = TournamentUtil::FormatScore(score_);
    Write(scoreText, text);
    // A best of 0 means there is none yet and is left alone. Otherwise it follows the score once
    // passed: a best of 1000 and a score of 1050 make both 1050.
    if (highscore_ >= 1 && highscore_ < score_) {
        Write(highscoreText, text);
        highscore_ = score_;
    }
    // A count-up stopped with its object (a hidden HUD) is started again by the next change.
    if (!countUp_ || !countUp_->IsRunning()) countUp_ = StartRoutine(ScoreChangeRoutine(duration));
}

plat::Routine TournamentChallenge::ScoreChangeRoutine(float duration) {
    // The text is chosen once, when the routine starts. After EndLevel that is endScore, and the
    // count begins from the figure it shows, read back from its text.
    const plat::Ref<plat::Text> target = ended_ ? endScore : scoreText;
    const int start = target ? TournamentUtil::ParseScoreString(target->Content()) : 0;
    const int delta = std::max(0, score_ - start);
    int shown = start;
    float elapsed = 0.0f;
    while (true) {
        // A text already at or above the total ends the routine on its first pass, with the exact
        // total written.
        if (shown >= score_) {
            Write(target, TournamentUtil::FormatScore(score_));
            break;
        }
        if (duration > 0.0f) {
            // With a duration the figure follows the time passed: from 100 to 300 over 2 seconds,
            // half a second in shows 150. The cap keeps it from running past the total.
            shown = std::min(score_, start + RoundEven(elapsed / duration * static_cast<float>(delta)));
        } else {
            // Without a positive duration the figure climbs at scoreIncreaseSpeed points a second:
            // at a speed of 500, a frame of 0.02 seconds adds 10.
            const float step = (Time ? Time->DeltaTime() : 0.0f) * scoreIncreaseSpeed;
            shown = std::min(score_, shown + RoundEven(step));
        }
        Write(target, TournamentUtil::FormatScore(shown));
        // Tested against the figure on show and not the total, so that a ceremony falls at the
        // moment the count passes its score.
        BeatScore(shown);
        co_await plat::NextFrame();
        elapsed += Time ? Time->DeltaTime() : 0.0f;
    }
}

plat::Ref<plat::Promise<>> TournamentChallenge::BeatScore(int score) {
    if (scoresToBeat_.empty()) return plat::ResolvedPromise();
    std::vector<std::shared_ptr<ScoreToBeat>> beaten;
    for (const auto& entry : scoresToBeat_)
        if (entry->Score() < score) beaten.push_back(entry);
    if (beaten.empty()) return plat::ResolvedPromise();
    // Removed before the ceremony starts, since the count-up calls this on each frame and would
    // otherwise start it again.
    std::erase_if(scoresToBeat_, [&beaten](const auto& entry) {
        return std::find(beaten.begin(), beaten.end(), entry) != beaten.end();
    });
    auto done = plat::MakePromise<>();
    // When several entries fall at once, only the first in sorted order gets its ceremony; the
    // others just leave the list.
    beaten.front()->ScoreBeatenCeremony(*this)->Then(this, [done] { done->Resolve(); });
    return done;
}

void TournamentChallenge::EndLevel() {
    // From here on a newly started count-up writes to endScore.
    ended_ = true;
    auto first = std::find_if(scoresToBeat_.begin(), scoresToBeat_.end(),
                              [](const auto& entry) { return dynamic_cast<HighscoreToBeat*>(entry.get()) != nullptr; });
    // The personal best is taken off the list so that counting on the end screen does not set off
    // its ceremony.
    if (first != scoresToBeat_.end()) scoresToBeat_.erase(first);
    // The end figure takes over what the level's figure showed, which gives a later count-up its
    // starting point.
    if (endScore && scoreText) endScore->SetText(scoreText->Content());
    Show(endScore, true);
    Show(scoreText, false);
    Show(highscoreText, false);
    Show(newHighscore, false);
}

void TournamentChallenge::MultiplierEffect() {
    if (!scoreMultiplierText) return;
    if (scoreMultiplier_ == 1) {
        // The old figure falls away as a copy, and the line is empty under it.
        plat::GameObject& original = scoreMultiplierText->GameObject();
        plat::CloneOptions options;
        options.parent = original.Transform().Parent();
        // The copy has to be made before the text is emptied, or there would be no old figure left
        // to fall away.
        plat::Ref<plat::GameObject> copy = original.Clone(options);
        scoreMultiplierText->SetText("");
        Effect* effect = scoreMultiplierResetEffect.Get();
        plat::Ref<IEffector> played = copy && effect ? effect->Play(copy) : plat::Ref<IEffector>();
        // With no effect running nothing would ever remove the copy, so it goes at once.
        if (!played) {
            if (copy) copy->Destroy();
            return;
        }
        played->Promise()->Finally(this, [copy] {
            if (copy) copy->Destroy();
        });
        return;
    }
    scoreMultiplierText->SetText(fmt::format("x{0}", scoreMultiplier_));
    // A rise while the effect plays only changes the figure.
    if (multiplierEffector_ || !scoreMultiplierEffect) return;
    plat::Ref<IEffector> played = scoreMultiplierEffect->Play();
    if (!played) return;
    // Marks the effect as playing. It is set before the callback is attached, so that the clearing
    // comes last even if the promise is already settled.
    multiplierEffector_ = played;
    played->Promise()->Finally(this, [this] { multiplierEffector_ = {}; });
}

// Each call puts a fresh copy of the countdown text on the overlay, and the copy destroys itself
// with the end of its effect. The template stays hidden, which is why the copy has to be switched
// on.
void TournamentChallenge::ShowCountdown(plat::GameObject& overlay, const std::string& text) {
    if (!countdown) return;
    plat::CloneOptions options;
    options.parent = &overlay.Transform();
    options.worldPositionStays = false;
    plat::Ref<plat::GameObject> copy = countdown->GameObject().Clone(options);
    if (!copy) return;
    copy->SetActive(true);
    if (plat::Ref<plat::Text> shown = copy->GetComponent<plat::Text>()) shown->SetText(text);
    Effect* effect = countdownEffect.Get();
    plat::Ref<IEffector> played = effect ? effect->Play(copy) : plat::Ref<IEffector>();
    if (!played) {
        copy->Destroy();
        return;
    }
    // The overlay may have been cleared under it by the tournament's close.
    played->Promise()->Finally(this, [copy] {
        if (copy) copy->Destroy();
    });
}

// --- TournamentChallengeMediator ---

TournamentChallengeMediator::TournamentChallengeMediator() {
    // Kills of the board's own doing score nothing: cascades, collections and the monsters' skills.
    skipKillScore_.push_back([](const IPhase& phase) { return dynamic_cast<const ICascadePhase*>(&phase); });
    skipKillScore_.push_back([](const IPhase& phase) { return dynamic_cast<const ICollectPhase*>(&phase); });
    skipKillScore_.push_back([](const IPhase& phase) { return dynamic_cast<const IMonsterSkillPhase*>(&phase); });
}

void TournamentChallengeMediator::OnRegister() {
    ViewMediator<TournamentChallenge>::OnRegister();
    Slot->challenge = plat::Ref<ITournamentChallenge>(view.Get());
    Show(view->countdown, false);
    Phases->OnStart<IStartPhase>(this, &TournamentChallengeMediator::OnTurnStart);
    Phases->OnStart<IWinPhase, ILosePhase>(this, &TournamentChallengeMediator::OnLevelEnd);
    Phases->Start()->AddListener(this, &TournamentChallengeMediator::OnPhaseStart);
    // A resumed phase is handled like a started one, because countKills_ may still hold the answer
    // for the phase that came between.
    Phases->Resume()->AddListener(this, &TournamentChallengeMediator::OnPhaseStart);
    OccupantDamaged->AddListener(this, &TournamentChallengeMediator::OnOccupantDamaged);
    RecipeFull->AddListener(this, &TournamentChallengeMediator::OnRecipe);
    LevelStarted->AddListener(this, &TournamentChallengeMediator::OnLevelStart);
    const TournamentProgress& run = Player->Data()->tournamentProgress;
    const ScoreEvidence* evidence = CurrentScore();
    const plat::Ref<ILevelDifficulty>& difficulty = Parameters->RunDifficulty();
    // The total comes from the run and not from zero. Without evidence or a difficulty the
    // multipliers fall back to 1.
    view->StartLevel(run.CurrentScore, run.Highscore, evidence ? evidence->StartMultiplier() : 1,
                     difficulty ? difficulty->ScoreMultiplier() : 1.0f);
}

void TournamentChallengeMediator::OnRemove() {
    DropCounter();
    Phases->EndOnStart<IStartPhase>(this, &TournamentChallengeMediator::OnTurnStart);
    Phases->EndOnStart<IWinPhase, ILosePhase>(this, &TournamentChallengeMediator::OnLevelEnd);
    Phases->Start()->RemoveListener(this, &TournamentChallengeMediator::OnPhaseStart);
    Phases->Resume()->RemoveListener(this, &TournamentChallengeMediator::OnPhaseStart);
    OccupantDamaged->RemoveListener(this, &TournamentChallengeMediator::OnOccupantDamaged);
    RecipeFull->RemoveListener(this, &TournamentChallengeMediator::OnRecipe);
    LevelStarted->RemoveListener(this, &TournamentChallengeMediator::OnLevelStart);
    // The health listener is added by the first turn and not by OnRegister, so it is removed only
    // if a turn has begun.
    if (damageHeard_) HealthBar->HealthModified().RemoveListener(this, &TournamentChallengeMediator::OnPlayerDamaged);
    // The slot is emptied only while it still points at this view, so that a challenge registered
    // since is not thrown out.
    if (Slot->challenge.Peek() == static_cast<ITournamentChallenge*>(view.Peek())) Slot->challenge = {};
    ViewMediator<TournamentChallenge>::OnRemove();
}

// Null without player data, before a run has started and once the level has ended.
ScoreEvidence* TournamentChallengeMediator::CurrentScore() const {
    // The leg's score is settled when it ends: what the board still does after that is no evidence.
    if (!Player->Data() || LevelEnder->Ended()) return nullptr;
    TournamentProgress& run = Player->Data()->tournamentProgress;
    return run.Started() ? &run.CurrentEvidence() : nullptr;
}

const ITournament* TournamentChallengeMediator::Tournament() const {
    const InstancePtr& instance = Parameters->Tournament();
    return instance ? instance->Tournament().Get() : nullptr;
}

void TournamentChallengeMediator::OnLevelStart() {
    const InstancePtr& instance = Parameters->Tournament();
    if (!instance || !instance->Single()) return;
    // A level started again would otherwise leave the former counter with listeners still
    // attached.
    DropCounter();
    counter_ = CountdownService->CountdownTo(instance->Single()->ChangesAt(), false, "TournamentEnd", false);
    if (!counter_) return;
    const int size = view->countdown ? static_cast<int>(view->countdown->FontSize()) : 60;
    counter_->SetFormatter(std::make_shared<kestrel::util::ScaledCounterFormatter>(size, -40));
    // A counter that has already run out gets no listeners but is kept: the next phase start sees
    // its remaining time and ends the level.
    if (counter_->RemainingMS() <= 0) return;
    counter_->OnRemainingTimeChanged(this, &TournamentChallengeMediator::OnTimeLeft);
    counter_->OnComplete(this, &TournamentChallengeMediator::OnTournamentState);
}

void TournamentChallengeMediator::OnTurnStart(plat::Ref<IPhase>) {
    ScoreEvidence* evidence = CurrentScore();
    // A turn is judged when the next one starts. One without a counted kill is a miss and resets
    // the multiplier; the first start is exempt, as no turn has gone before it. Kills in skipped
    // phases don't count, so a turn with only cascade kills is a miss too.
    if (levelStarted_ && kills_ == 0 && evidence) {
        evidence->Add(ScoreEventType::Miss, "");
        ResetMultiplier();
    }
    kills_ = 0;
    // Removed before it is added again, so that each loss of health is heard once however many
    // turns have passed.
    if (damageHeard_) HealthBar->HealthModified().RemoveListener(this, &TournamentChallengeMediator::OnPlayerDamaged);
    HealthBar->HealthModified().AddListener(this, &TournamentChallengeMediator::OnPlayerDamaged);
    damageHeard_ = true;
    levelStarted_ = true;
}

bool TournamentChallengeMediator::SkipPhase(const IPhase& phase) const {
    return std::any_of(skipKillScore_.begin(), skipKillScore_.end(),
                       [&phase](const auto& matches) { return matches(phase); });
}

// Decides for the whole phase whether kills score; a null phase lets them. It also ends the level
// if the tournament is gone, no longer active or out of time, which covers a counter that never
// fired.
void TournamentChallengeMediator::OnPhaseStart(plat::Ref<IPhase> phase) {
    countKills_ = !(phase && SkipPhase(*phase));
    const InstancePtr& instance = Parameters->Tournament();
    const bool active = instance && instance->Single() && instance->Single()->State() == TournamentState::Active;
    if (!active || (counter_ && counter_->RemainingMS() < 1)) ShortCircuitTournament();
}

void TournamentChallengeMediator::OnLevelEnd(plat::Ref<IPhase>) {
    DropCounter();
}

void TournamentChallengeMediator::OnOccupantDamaged(const DamagePayloadPtr& payload) {
    // Damage that leaves the occupant alive scores nothing.
    if (!payload || !payload->Dead() || !countKills_) return;
    const plat::Ref<ITileOccupantView>& occupant = payload->Occupant();
    ScoreEvidence* evidence = CurrentScore();
    const ITournament* tournament = Tournament();
    if (!occupant || !evidence || !tournament) return;
    ++kills_;
    plat::Ref<ITileOccupantSettings> settings = occupant->Settings();
    const std::string identity = settings ? settings->Identity() : std::string();
    // Priced before it is recorded, under the multiplier in force before this kill.
    const int killScore = ScoreCounter->GetKillScore(identity, *evidence, *tournament);
    const bool monster = plat::Cast<IMonsterView>(occupant).Peek() != nullptr;
    evidence->Add(monster ? ScoreEventType::Kill : ScoreEventType::Item, settings ? settings->ShortId() : "");
    // The kill must already be in the evidence here, as ProcessOverkills works out the next
    // multiplier from it.
    AddScore(ProcessOverkills(killScore), occupant);
}

// Applies the multiplier on show to this kill, then raises or lowers it for the next. A kill worth
// 50 at x3 has 100 extra and returns 150; at x1 it returns 50.
int TournamentChallengeMediator::ProcessOverkills(int killScore) {
    const int multiplier = view->ScoreMultiplier();
    int extra = 0;
    if (multiplier >= 2)
        extra = static_cast<int>(static_cast<float>(killScore) * static_cast<float>(multiplier)) - killScore;
    const ScoreEvidence* evidence = CurrentScore();
    const ITournament* tournament = Tournament();
    if (evidence && tournament) view->SetScoreMultiplier(ScoreCounter->GetKillMultiplier(*evidence, *tournament));
    return killScore + extra;
}

void TournamentChallengeMediator::OnRecipe(plat::Ref<ITileOccupantView> occupant, plat::Ref<IRecipe> recipe) {
    ScoreEvidence* evidence = CurrentScore();
    const ITournament* tournament = Tournament();
    if (!recipe || !evidence || !tournament) return;
    const int score = ScoreCounter->GetRecipeScore(recipe->Name(), *evidence, *tournament);
    // A recipe worth nothing is left out of the evidence altogether. Unlike a kill, its score is
    // not multiplied by the figure on show.
    if (score <= 0) return;
    evidence->Add(ScoreEventType::Recipe, recipe->ShortId());
    AddScore(score, occupant);
}

void TournamentChallengeMediator::OnPlayerDamaged(int, int modification) {
    ScoreEvidence* evidence = CurrentScore();
    // Only losses count: a modification of -3 is recorded as "3" and resets the multiplier, while
    // healing and zero change nothing.
    if (modification >= 0 || !evidence) return;
    evidence->Add(ScoreEventType::Damage, std::to_string(-modification));
    ResetMultiplier();
}

void TournamentChallengeMediator::ResetMultiplier() {
    view->SetScoreMultiplier(1);
}

void TournamentChallengeMediator::AddScore(int score, const plat::Ref<ITileOccupantView>& occupant) {
    view->ScoreNumber(occupant, score);
    // The negative duration selects the count by speed in ScoreChangeRoutine.
    view->Change(score, -1.0f);
}

void TournamentChallengeMediator::OnTimeLeft(const std::string& text) {
    if (!counter_) return;
    const std::int64_t left = counter_->RemainingMS();
    // The countdown's length is in seconds and the time left in milliseconds: with 10, figures
    // appear from 10000 down. An open dialog holds them back.
    if (left > static_cast<std::int64_t>(view->countdownDuration) * 1000 || Dialogs->IsAnyDialogOpen()) return;
    if (EffectOverlay) view->ShowCountdown(EffectOverlay->GameObject(), text);
    // Less than a second left makes this the last figure, so the listener goes.
    if (left < 1000) counter_->RemoveTimeChanged(this, &TournamentChallengeMediator::OnTimeLeft);
}

void TournamentChallengeMediator::OnTournamentState() {
    if (counter_ && counter_->RemainingMS() < 1) ShortCircuitTournament();
}

void TournamentChallengeMediator::ShortCircuitTournament() {
    // Both the counter and any phase start can lead here, so an ended level is left alone.
    if (LevelEnder->Ended()) return;
    Dialogs->Clear();
    if (EffectOverlay) {
        plat::Transform& overlay = EffectOverlay->GameObject().Transform();
        // Counted backwards, so that a child's removal does not shift the ones still to be
        // visited.
        for (int index = overlay.ChildCount() - 1; index >= 0; --index) overlay.Child(index).GameObject().Destroy();
    }
    Ender->ForceEnd(false);
}

// Drops the listeners along with the reference, so that a counter living on elsewhere can't call
// back into this mediator. Calling it without a counter does nothing.
void TournamentChallengeMediator::DropCounter() {
    if (!counter_) return;
    counter_->RemoveTimeChanged(this, &TournamentChallengeMediator::OnTimeLeft);
    counter_->RemoveOnComplete(this, &TournamentChallengeMediator::OnTournamentState);
    counter_ = {};
}

}  // namespace Harrowdel
