// The status boards of a tournament's daily and weekly parts, as the tournament's dialogs show them: the part's
// title and time left, the player's own row with the tier's ornament, score and position, the difficulty, a summary
// of the friends' board, and the buttons to the full leaderboard and the friends' one. A board of a running part
// reads the cached leaderboard, then a fresh one with the player's estimated place; a board of a part that is over
// reads the player's final result. The weekly board adds the strip of the week's days, which the main menu shows
// as well. A board also plays the player's climb, one tier at a time, and a move among friends.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "framework/util/countdown.h"
#include "framework/util/tween_settings.h"
#include "game/highlight/highlighter.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/tournaments/screens/friends_leaderboard_dialog.h"
#include "game/tournaments/screens/highscore_dialog.h"
#include "game/tournaments/screens/leaderboard_views.h"
#include "game/tournaments/service/friends_leaderboard.h"
#include "game/tournaments/service/leaderboard_service.h"
#include "game/tournaments/service/tournament_service.h"
#include "platform/core/promise.h"

namespace plat {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace plat

namespace kestrel::analytics {
class IAnalytics;
}  // namespace kestrel::analytics

namespace kestrel::io {
class IResourceManager;
}  // namespace kestrel::io

namespace Harrowdel {

class ISpanningTournamentStatus {
  public:
    virtual ~ISpanningTournamentStatus() = default;
    virtual void PopulateWith(const ITournamentInstance& instance, const Player& player) = 0;
    virtual void Hide() = 0;
};

// The week's strip: one slot per day of the weekly span with the tier mark the player reached that day, a mark of
// no rank for a day missed, nothing for a day to come, and the marker of today.
class SpanningTournamentStatus : public kestrel::engine::EngineComponent, public ISpanningTournamentStatus {
  public:
    plat::Ref<plat::Image> today;
    // One per day of the span, in order; each holds one child image, its tier mark.
    std::vector<plat::Ref<plat::Image>> progress;
    // A baked picture name.
    std::string noRank;

    void PopulateWith(const ITournamentInstance& instance, const Player& player) override;
    void Hide() override;
    const std::vector<plat::Ref<plat::Image>>& ProgressSlots() const { return progress; }
    // The tier mark of a slot, or none.
    static plat::Ref<plat::Image> Mark(const plat::Ref<plat::Image>& slot);
};

class TournamentStatusBoard : public kestrel::engine::EngineComponent {
  public:
    using PopulateStep = std::function<plat::Ref<plat::Promise<>>()>;

    plat::Ref<plat::RectTransform> timeLeftContainer;
    plat::Ref<plat::Text> timeLeft;
    plat::Ref<plat::Text> title;
    plat::Ref<plat::Text> position;
    plat::Ref<plat::Text> score;
    plat::Ref<plat::Image> tierOrnament;
    // Optional.
    plat::Ref<plat::Button> globalLeaderboard;
    plat::Ref<plat::RectTransform> positionContainer;
    plat::Ref<LeaderboardRankView> rank;
    // Optional, both or neither.
    plat::Ref<plat::RectTransform> difficultyContainer;
    plat::Ref<plat::Text> difficulty;
    plat::Ref<plat::RectTransform> friendsContainer;
    plat::Ref<plat::Text> loginSuggestion;
    plat::Ref<plat::Text> leader;
    plat::Ref<plat::Text> you;
    plat::Ref<plat::Image> leaderProfile;
    plat::Ref<plat::Button> friendsLeaderboard;
    Harrowdel::Dim dim;
    // A step of the climb that changes the tier, and one that does not.
    kestrel::util::Tween scoreTween;
    kestrel::util::Tween finalScoreTween;

    // The friends' boards: the one shown and the one from before the last score.
    FriendsLeaderboardPtr Friends;
    FriendsLeaderboardPtr PreviousFriends;
    plat::Ref<kestrel::util::ICounter> Counter;
    InstanceInfoPtr TournamentInfo;
    ProfileRef Profile;
    LeaderboardPtr Leaderboard;
    PositionPtr LeaderboardPosition;
    PositionPtr PreviousPosition;
    int PlayerCount = 0;
    InstancePtr TournamentInstance;
    std::string ServerId;
    bool Populated = false;

    // Prepares the board for one part and runs the populate step. The same period again, unforced, only runs the
    // step again (which refreshes the countdown).
    plat::Ref<plat::Promise<>> Init(std::string serverId, InstancePtr instance, InstanceInfoPtr info,
                                    ProfileRef profile, bool allowLeaderboard, bool allowLogin, bool force);
    // The player's own row.
    void Populate(const ITier& tier, int players, LeaderboardPtr leaderboard, PositionPtr playerPosition);
    // The weekly board fills its strip; the daily board has none.
    virtual void PopulateWith(const Player& player, int current);
    // One step of the climb from one tier to the next (or within one); resolves once every part of it ended.
    plat::Ref<plat::Promise<>> UpdateScore(const ITier* from, const ITier* to, PositionPtr startPos, PositionPtr endPos,
                                           bool upgrade);
    plat::Ref<plat::Promise<>> SetFriends(FriendsLeaderboardPtr friends, FriendsLeaderboardPtr previousFriends);
    // The move from the previous friends' board to the current one.
    plat::Ref<plat::Promise<>> UpdateFriends();
    void SetFriendsButtonState(bool maxTimeReached);
    // Hidden for a value of 0 or below.
    void SetDifficulty(float value);
    void SetInteractable(bool interactable);
    void SetOnPopulate(PopulateStep step) { onPopulate_ = std::move(step); }
    void ResetTournament() { TournamentInstance.reset(); }
    // The countdown's text.
    void Countdown(const std::string& text);
    static std::string FormatPosition(int position, const std::string& name);

    std::string Title() const;
    int TimerFontSize() const;
    const plat::Ref<LeaderboardRankView>& Rank() const { return rank; }
    const Harrowdel::Dim& Dim() const { return dim; }

  private:
    void ShowFriendsSummary(const IFriendsLeaderboardData& friends);

    PopulateStep onPopulate_;
    bool allowLogin_ = false;
};

class SpanningTournamentStatusBoard : public TournamentStatusBoard {
  public:
    plat::Ref<SpanningTournamentStatus> spanningTournament;

    void PopulateWith(const Player& player, int current) override;
};

// What a board's part came to: the leaderboard (none once the part is over), the player's place and the count.
struct TournamentResult {
    LeaderboardPtr leaderboard;
    PositionPtr position;
    int playerCount = 0;
};

// Fetches a board's data and opens its leaderboards. The daily and weekly boards differ only in which part of the
// instance they show and which of the player's records they read.
template <class T>
class TournamentStatusMediatorBase : public ViewMediator<T> {
  public:
    plat::Inject<ILeaderboardService> LeaderboardService;
    plat::InjectOptional<ITournamentHighscoreDialog> HighscoreDialog;
    plat::InjectOptional<IFriendsLeaderboard> FriendsLeaderboard;
    plat::InjectOptional<IFriendsLeaderboardService> FriendsLeaderboardService;
    plat::Inject<ITournamentService> TournamentService;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;

    void OnRegister() override;
    void OnRemove() override;

  protected:
    virtual void ResetTournamentProgress(Harrowdel::Player& player) = 0;
    virtual bool Single() const = 0;
    virtual InstanceInfoPtr GetInfo(const ITournamentInstance& instance) const = 0;
    virtual int GetLocalScore(const Harrowdel::Player& player) const = 0;

    plat::Ref<plat::Promise<>> OnPopulate();
    plat::Ref<plat::Promise<TournamentResult>> OngoingTournament(plat::Ref<ITournament> tournament);
    plat::Ref<plat::Promise<TournamentResult>> EndedTournament(plat::Ref<ITournament> tournament);
    void ToFriends();
    void ToHighscores();

  private:
    void OnCountdown(const std::string& text);
    void SendError(const std::string& action);
    // The pattern with the part's name, its period, the bucket id, the player's id and the current period.
    std::string LogText(const char* pattern) const;

    FriendsLeaderboardPtr noFriends_ = std::make_shared<FriendsLeaderboardData>("", 0, kestrel::util::DateTime{});
};

class TournamentStatusMediator : public TournamentStatusMediatorBase<TournamentStatusBoard> {
  protected:
    void ResetTournamentProgress(Harrowdel::Player& player) override;
    bool Single() const override { return true; }
    InstanceInfoPtr GetInfo(const ITournamentInstance& instance) const override { return instance.Single(); }
    int GetLocalScore(const Harrowdel::Player& player) const override;
};

class SpanningTournamentMediator : public TournamentStatusMediatorBase<SpanningTournamentStatusBoard> {
  protected:
    void ResetTournamentProgress(Harrowdel::Player& player) override;
    bool Single() const override { return false; }
    InstanceInfoPtr GetInfo(const ITournamentInstance& instance) const override { return instance.Spanning(); }
    int GetLocalScore(const Harrowdel::Player& player) const override;
};

}  // namespace Harrowdel
