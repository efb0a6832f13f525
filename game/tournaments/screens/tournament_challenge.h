// The tournament's piece of the level HUD: the run's score, the day's personal best while it is still ahead, the kill
// multiplier and the difficulty's factor, a floating number over each occupant that scores, and the last seconds
// before the day's tournament stops taking scores. Its mediator turns the level's kills, recipes, hits and empty
// turns into the leg's score evidence and prices them; the tournament's close ends the leg at once as a loss. At the
// leg's end the piece turns to its end score, which the end dialog's lines count up.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/highlightable.h"
#include "framework/engine/view_mediator.h"
#include "framework/util/countdown.h"
#include "game/data/board_records.h"
#include "game/effects/effect.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_ender.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/targeting.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/tournaments/level/tournament_level_parameters.h"
#include "game/tournaments/tournament_score_counter.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace plat {
class Text;
}  // namespace plat

namespace Harrowdel {

class EffectComponent;
class IDialogStack;
class IEffector;
class ITournamentLevelEnder;
class ITournamentChallenge;

// A score the run is about to pass, with what passing it plays.
class ScoreToBeat {
  public:
    explicit ScoreToBeat(int score) : scoreToBeat_(score) {}
    virtual ~ScoreToBeat() = default;
    int Score() const { return scoreToBeat_; }
    // Resolves once what passing the score plays has ended.
    virtual plat::Ref<plat::Promise<>> ScoreBeatenCeremony(ITournamentChallenge& challenge) = 0;
    bool operator<(const ScoreToBeat& other) const { return scoreToBeat_ < other.scoreToBeat_; }

  private:
    int scoreToBeat_;
};

// The player's own best of the day: passing it plays the new-best effect.
class HighscoreToBeat : public ScoreToBeat {
  public:
    using ScoreToBeat::ScoreToBeat;
    plat::Ref<plat::Promise<>> ScoreBeatenCeremony(ITournamentChallenge& challenge) override;
};

// A friend's score: passing it plays nothing.
class FriendScoreToBeat : public ScoreToBeat {
  public:
    using ScoreToBeat::ScoreToBeat;
    plat::Ref<plat::Promise<>> ScoreBeatenCeremony(ITournamentChallenge& challenge) override;
};

class ITournamentChallenge : public IChallengeView, public virtual IHighlightable {
  public:
    // Adds to the score; the shown figure counts up to it over the duration (at the view's speed for none).
    virtual void Change(int increase, float duration) = 0;
    // Turns the piece to its end score.
    virtual void EndLevel() = 0;
    virtual EffectComponent* ScoreEffect() = 0;
    virtual EffectComponent* LevelEndNewHighscore() = 0;
    // The end display's new-best effect once the level ended, the running one before.
    virtual EffectComponent* NewHighscoreEffect() = 0;
    virtual plat::Text* EndScoreText() = 0;
};

// Where the level scene keeps its tournament piece, once the HUD made it; empty in a leg without one.
class TournamentChallengeSlot : public plat::Object {
  public:
    plat::Ref<ITournamentChallenge> challenge;
};

class TournamentChallenge : public kestrel::engine::EngineComponent, public ITournamentChallenge {
  public:
    // The countdown shows only while at most this many seconds remain.
    int countdownDuration = 10;
    EffectHandle countdownEffect;
    plat::Ref<plat::Text> countdown;
    // Points a second of the count-up without a duration.
    float scoreIncreaseSpeed = 2000.0f;
    plat::Ref<EffectComponent> friendPassed;
    plat::Ref<EffectComponent> newHighscore;
    plat::Ref<EffectComponent> endNewHighscore;
    plat::Ref<plat::Text> endScore;
    plat::Ref<EffectComponent> endScoreEffect;
    AnimatedTextTemplate scoreNumber;
    plat::Ref<plat::Text> scoreMultiplierText;
    EffectHandle scoreMultiplierResetEffect;
    plat::Ref<EffectComponent> scoreMultiplierEffect;
    plat::Ref<plat::Text> scoreText;
    plat::Ref<plat::Text> highscoreText;
    plat::Ref<plat::Text> difficultyMultiplier;

    plat::InjectOptional<ITargeting> Targeting;
    plat::InjectOptional<AnimatedTextSignal> NumberSignal;
    plat::InjectOptional<kestrel::engine::ITime> Time;

    plat::RectTransform* RectTransform() override;
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override;

    void StartLevel(int score, int highscore, int multiplier, float difficulty);
    int Score() const { return score_; }
    void SetScore(int score);
    int Highscore() const { return highscore_; }
    void SetHighscore(int highscore);
    int ScoreMultiplier() const { return scoreMultiplier_; }
    void SetScoreMultiplier(int multiplier);
    bool Ended() const { return ended_; }
    // Kept in ascending order; a score already passed is not added.
    void AddScoreToBeat(std::shared_ptr<ScoreToBeat> score);
    const std::vector<std::shared_ptr<ScoreToBeat>>& ScoresToBeat() const { return scoresToBeat_; }
    // A floating number of the score over the occupant.
    void ScoreNumber(const plat::Ref<ITileOccupantView>& occupant, int score);
    // Plays the first of the scores to beat that the shown score passed, and forgets every one it passed.
    plat::Ref<plat::Promise<>> BeatScore(int score);
    // Shows a countdown number over the level, under the overlay.
    void ShowCountdown(plat::GameObject& overlay, const std::string& text);

    void Change(int increase, float duration) override;
    void EndLevel() override;
    EffectComponent* ScoreEffect() override { return endScoreEffect.Get(); }
    EffectComponent* LevelEndNewHighscore() override { return endNewHighscore.Get(); }
    EffectComponent* NewHighscoreEffect() override { return (ended_ ? endNewHighscore : newHighscore).Get(); }
    plat::Text* EndScoreText() override { return endScore.Get(); }

  private:
    void MultiplierEffect();
    plat::Routine ScoreChangeRoutine(float duration);

    int score_ = 0;
    int highscore_ = 0;
    int scoreMultiplier_ = 1;
    bool ended_ = false;
    std::vector<std::shared_ptr<ScoreToBeat>> scoresToBeat_;
    plat::Ref<IEffector> multiplierEffector_;
    plat::RoutineHandle countUp_;
};

class TournamentChallengeMediator : public ViewMediator<TournamentChallenge> {
  public:
    plat::Inject<PhaseSignals> Phases;
    plat::Inject<TournamentLevelParameters> Parameters;
    plat::Inject<kestrel::util::ICountdownService> CountdownService;
    plat::Inject<OccupantDamagedSignal> OccupantDamaged;
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    plat::Inject<ITournamentScoreCounter> ScoreCounter;
    plat::Inject<IDialogStack> Dialogs;
    plat::Inject<ITournamentLevelEnder> LevelEnder;
    plat::Inject<ILevelEnder> Ender;
    plat::Inject<RecipeFullSignal> RecipeFull;
    plat::Inject<IHealthBar> HealthBar;
    plat::InjectOptional<IEffectOverlay> EffectOverlay;
    plat::Inject<LevelStartSignal> LevelStarted;
    plat::Inject<TournamentChallengeSlot> Slot;

    TournamentChallengeMediator();

    void OnRegister() override;
    void OnRemove() override;

  private:
    // The leg's evidence in the player's run; none once the run has ended.
    ScoreEvidence* CurrentScore() const;
    const ITournament* Tournament() const;
    void OnLevelStart();
    void OnTurnStart(plat::Ref<IPhase> phase);
    void OnPhaseStart(plat::Ref<IPhase> phase);
    void OnLevelEnd(plat::Ref<IPhase> phase);
    void OnOccupantDamaged(const DamagePayloadPtr& payload);
    void OnRecipe(plat::Ref<ITileOccupantView> occupant, plat::Ref<IRecipe> recipe);
    void OnPlayerDamaged(int health, int modification);
    void OnTimeLeft(const std::string& text);
    void OnTournamentState();
    void AddScore(int score, const plat::Ref<ITileOccupantView>& occupant);
    int ProcessOverkills(int killScore);
    bool SkipPhase(const IPhase& phase) const;
    void ResetMultiplier();
    void ShortCircuitTournament();
    void DropCounter();

    std::vector<std::function<bool(const IPhase&)>> skipKillScore_;
    bool countKills_ = true;
    int kills_ = 0;
    bool levelStarted_ = false;
    bool damageHeard_ = false;
    plat::Ref<kestrel::util::ICounter> counter_;
};

}  // namespace Harrowdel
