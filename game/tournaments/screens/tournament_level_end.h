// The end of a tournament leg. Its ender records the result once and opens the leg's end dialog in place of the win
// and fail dialogs; the dialog settles the run (the leg's score, what the next leg carries over, the run's end on a
// loss), saves the player, hands a new best of the day and the week to the leaderboards, plays the score parts in and
// returns to the map, which reopens the lobby. In the leg the pause menu keeps the run as it stands and every revive
// is counted in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/music.h"
#include "game/app/level/level_ender.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/healer.h"
#include "game/level/core/time_scale.h"
#include "game/level/dialogs/pause_menu_mediator.h"
#include "game/level/dialogs/revive_dialog.h"
#include "game/tournaments/level/tournament_level_parameters.h"
#include "game/tournaments/screens/tournament_challenge.h"
#include "game/tournaments/service/leaderboard_service.h"
#include "game/tournaments/tournament_score_counter.h"

namespace plat {
class Text;
}  // namespace plat

namespace Harrowdel {

class EffectComponent;
class ILang;

class ITournamentLevelEndDialog : public virtual IDirectOpenDialog<bool> {};

// What the leg's ender adds to the level ender it is bound as.
class ITournamentLevelEnder {
  public:
    virtual ~ITournamentLevelEnder() = default;
    virtual bool Ended() const = 0;
};

// Records the leg's result and opens the end dialog, once: a leg ended by the tournament's close is ended again by
// the loss that follows, and only the first end counts.
class TournamentLevelEnder : public LevelEnderDelegate, public ITournamentLevelEnder {
  public:
    plat::Inject<ITournamentLevelEndDialog> Dialog;
    plat::InjectOptional<TournamentChallengeSlot> Challenge;

    // A leg ended by the tournament's close offers no revive.
    bool SupportRevive() override { return !Ender->ForceEnded(); }
    void EndLevel(bool win) override;
    void ForceEnd(bool win) override;
    bool Ended() const override { return ended_; }

  private:
    bool ended_ = false;
};

// The run as one leg's end leaves it, and what the dialog shows and sends of it.
struct TournamentLegEnd {
    int legScore = 0;
    int newTotal = 0;
    int bestBefore = 0;
    // The new total beats the run's stored best; newHighscore also wants a stored best above 0.
    bool highscore = false;
    bool newHighscore = false;
    // The week's score after a new best; the stored one otherwise.
    int weeklyScore = 0;
    // Cleared legs, this one included on a win.
    int progress = 0;
    // A finished or lost run counts once in quest "t".
    bool runQuest = false;
    // The leg's evidence as it was priced.
    ScoreEvidence evidence;
};

// Settles the player's run at a leg's end: the evidence's outcome, the leg's price, the damage, locks and charges
// carried over, the weekly score on a new best, and on a loss the run's end. The locks are the recorder's after the
// leg's own lock was given back.
TournamentLegEnd SettleTournamentLeg(Player& player, bool win, int endHealth, int startHealth, int locks,
                                     std::vector<int> charges, const ITournamentScoreCounter& counter,
                                     const ITournament& tournament, std::int64_t nowMillis);

// One of the score lines of the end dialog: it counts the challenge's score up while its effect plays.
class TournamentLevelEndScore : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<EffectComponent> effect;
    plat::Ref<plat::Text> text;
    std::string localizationKey;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<TournamentChallengeSlot> Challenge;

    void SetScore(int score);
    void Skip();
    int Score() const { return score_; }

  protected:
    void Start() override;

  private:
    void StartEffect(float duration);

    int score_ = 0;
};

class TournamentLevelEndDialog : public DirectOpenDialog<bool>, public ITournamentLevelEndDialog {
  public:
    plat::Ref<plat::Text> result;
    plat::Ref<plat::Text> levelNumber;
    // Plays the new-best effect at every end, for the designers.
    bool alwaysHighscore = false;
    plat::Ref<TournamentLevelEndScore> levelClearScore;
    plat::Ref<TournamentLevelEndScore> unscathedScore;
    plat::Ref<TournamentLevelEndScore> healthScore;
    plat::Ref<EffectComponent> winContainer;
    plat::Ref<EffectComponent> winAppearEffect;
    plat::Ref<EffectComponent> loseContainer;
    plat::Ref<EffectComponent> loseAppearEffect;

    bool Win() const { return win_; }
    EffectComponent* Container() const;
    EffectComponent* AppearEffect() const;

  protected:
    void DoDirectOpen(bool win) override;

  private:
    bool win_ = false;
};

class TournamentLevelEndDialogMediator : public DialogMediator<TournamentLevelEndDialog> {
  public:
    plat::Inject<IBattleRules> BattleRules;
    plat::Inject<IGameRecorder> GameRecorder;
    plat::InjectOptional<kestrel::audio::IBackgroundMusic> BackgroundMusic;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::Inject<ITournamentScoreCounter> ScoreCounter;
    plat::Inject<IHealthBar> HealthBar;
    plat::InjectOptional<ISkillChargeIndicators> SkillChargeIndicators;
    plat::InjectOptional<ILeaderboardService> LeaderboardService;
    plat::Inject<kestrel::network::IServerTime> ServerTime;
    plat::Inject<TournamentLevelParameters> Parameters;
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::Inject<IHealer> Healer;
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::InjectOptional<ISocialService> SocialService;
    plat::InjectOptional<IQuestService> QuestService;
    plat::InjectOptional<ITimeChanger> TimeChanger;
    plat::InjectOptional<Debugging::IEndOfLevelIssueTracker> EndOfLevelIssueTracker;
    plat::InjectOptional<TournamentChallengeSlot> Challenge;

    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    const TournamentLegEnd& Leg() const { return leg_; }

  protected:
    void OnOpen() override;

  private:
    // The leaderboards learn of a new best after the player is saved; a refused or failed save ends the chain.
    void SubmitScores(const TournamentLegEnd& leg);
    void ReturnToMap();

    TournamentLegEnd leg_;
    // The day's board the run's score goes to, read before a loss replaces the run.
    std::string dailyId_;
    bool settled_ = false;
    bool leaving_ = false;
};

class TournamentLevelEndDialogProxy : public DialogProxyOf<TournamentLevelEndDialog, bool>,
                                      public ITournamentLevelEndDialog {};

// Every revive of a leg is counted in the run.
class TournamentReviveDialogMediator : public ReviveDialogMediator {
  public:
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> Player;

    void DoRevive() override;
};

// Leaving a leg keeps the run as it is, so its next start replays the leg; the loot found is not kept.
class TournamentPauseMenuMediator : public PauseMenuMediator {
  public:
    void BackToMap() override;
};

}  // namespace Harrowdel
