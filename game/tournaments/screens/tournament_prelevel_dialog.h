// The tournament's lobby: the day's and the week's status boards, the rules and the button that starts the next
// leg. Opening it joins the day's and the week's boards on the server when the player's records are of another
// period, and reads both boards. A new run passes the general dialog before a level (team, difficulty, price); a run
// under way goes straight on with its team and difficulty, at no cost. Reopened after a leg, it first plays the
// player's climb on the day's board, then on the week's.
#pragma once

#include <string>

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/music.h"
#include "framework/io/resource_manager.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/level/core/dice_builder.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/social/social_service.h"
#include "game/tournaments/level/tournament_level_choice.h"
#include "game/tournaments/screens/tournament_reward_dialog.h"
#include "game/tournaments/screens/tournament_status_board.h"

namespace plat {
class Button;
class Image;
}  // namespace plat

namespace Harrowdel {

// The price of the lobby's next start: a run under way goes on for free; a new run costs the tournament's energy
// (its blacklisted price while its definition is flagged), and a replay after a finished or lost run diamonds too.
PlayCost TournamentPlayCost(const ITournament& tournament, const ITournamentFeature& feature,
                            const TournamentProgress& run, bool blacklisted);

// The bottom button's text key, and the leg it names when it names one (0 for none).
struct TournamentButtonLabel {
    std::string key;
    int leg = 0;
};
TournamentButtonLabel TournamentLobbyButton(const TournamentProgress& run, int size);

class ITournamentPrelevelDialog : public virtual IDirectOpenDialog<InstancePtr, bool>,
                                  public virtual ITournamentAwareDialog {};

class TournamentPrelevelDialog : public DirectOpenDialog<InstancePtr, bool>, public ITournamentPrelevelDialog {
  public:
    plat::Ref<plat::Button> rulesButton;
    plat::Ref<plat::Image> dimmer;
    plat::Ref<TournamentStatusBoard> daily;
    plat::Ref<SpanningTournamentStatusBoard> weekly;

    const InstancePtr& Tournament() const { return tournament_; }
    bool Ceremony() const { return ceremony_; }
    void SetCeremony(bool ceremony) { ceremony_ = ceremony; }
    plat::Ref<TournamentStatusBoard> Daily() override { return daily; }
    plat::Ref<SpanningTournamentStatusBoard> Weekly() override { return weekly; }

    // Raises the board over the dimmer, or lowers it back beside the other board; resolved once the dim has moved.
    plat::Ref<plat::Promise<>> Highlight(const plat::Ref<TournamentStatusBoard>& board, bool on);
    // The bottom button takes taps only while the day's tournament takes players.
    void Toggle(bool active);

  protected:
    void Awake() override;
    void DoDirectOpen(InstancePtr tournament, bool ceremony) override;

  private:
    InstancePtr tournament_;
    bool ceremony_ = false;
};

class TournamentPrelevelDialogMediator : public DialogMediator<TournamentPrelevelDialog> {
  public:
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::Inject<ITournamentService> TournamentService;
    plat::InjectOptional<IRulesDialog> RulesDialog;
    plat::Inject<ILeaderboardService> LeaderboardService;
    plat::Inject<ITournamentLevelPicker> LevelPicker;
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<IPrelevelDialog> PrelevelDialog;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;
    plat::Inject<ITournamentLevelBalancer> LevelBalancer;
    plat::Inject<IDiceBuilder> DiceBuilder;
    plat::InjectOptional<ISocialService> SocialService;
    plat::InjectOptional<PreEnterLevelSignal> PreEnterLevel;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    void OnOpen() override;
    void DoClose() override;

  protected:
    using BoardRef = plat::Ref<TournamentStatusBoard>;

    ITournament* CurrentTournament() const;
    // The board's climb from one position to another; the board's previous and current positions by default.
    plat::Ref<plat::Promise<>> TournamentCeremony(BoardRef board);
    plat::Ref<plat::Promise<>> TournamentCeremony(BoardRef board, PositionPtr from, PositionPtr to);

  private:
    using Test = bool (*)(const TournamentInstanceInfo&, const Harrowdel::Player&);
    using Handler = void (*)(const ITournamentInstance&, const std::string&, Harrowdel::Player&);
    using IdReader = std::string (*)(const Harrowdel::Player&);

    TournamentProgress& CurrentRun() const;
    bool Finished() const;
    std::string LevelTitle() const;

    void ToRules();
    void PlayTournament();
    void OnTournamentChange();
    plat::Ref<plat::Promise<>> Join(const std::string& type, BoardRef board, InstanceInfoPtr info, Test test,
                                    Handler handler, IdReader serverId, ProfileRef profile);
    void InitDialog();
    PlayCost GetCost() const;
    // A day whose team holds no die starts from the map's team.
    void StartWithMapTeam(const IDicePositioner& positioner);
    void LoadLevel(plat::Ref<ILevelStrength> strength, const std::vector<Harrowdel::Dice>* dice, int difficulty);
    void PlayNext(plat::Ref<ILevelStrength> strength, const std::vector<Harrowdel::Dice>* dice, int difficulty);
    void Ceremony();
    void RecursiveCeremony(BoardRef board, PositionPtr from, PositionPtr to, int tier, int startTier, int targetTier,
                           std::vector<ITier*> tiers, plat::Ref<plat::Promise<>> promise);
    void SetInteractable(bool interactable);
    void ClearCounters();
    double CheckForLongTime(double start, double limit, const std::string& action);
    void SendError(const std::string& action);

    InstancePtr tournamentInstance_;
    bool listening_ = false;
    // A start under way: a second tap must not start a second leg.
    bool starting_ = false;
};

class TournamentPrelevelDialogProxy : public DialogProxyOf<TournamentPrelevelDialog, InstancePtr, bool>,
                                      public ITournamentPrelevelDialog {
  public:
    plat::Ref<TournamentStatusBoard> Daily() override {
        auto dialog = Instance();
        return dialog ? dialog->Daily() : plat::Ref<TournamentStatusBoard>();
    }
    plat::Ref<SpanningTournamentStatusBoard> Weekly() override {
        auto dialog = Instance();
        return dialog ? dialog->Weekly() : plat::Ref<SpanningTournamentStatusBoard>();
    }
};

}  // namespace Harrowdel
