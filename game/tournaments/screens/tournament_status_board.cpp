/*
 * Fills and animates the status boards of a running or finished tournament part, and the strip of
 * days shown with the weekly one. Init stores the part on the board and calls the mediator's
 * OnPopulate through a callback; that fetches the standing, hands it back through Populate,
 * PopulateWith and SetFriends, and settles one promise when player and friends data are both in.
 * The board's public fields are the state the two sides share, so they must be set before the
 * callback runs. PreviousPosition holds the older standing, which is drawn first so that
 * UpdateScore can count on from it afterwards. Two small mediators at the end supply the daily or
 * the weekly part of the player record.
 */
#include "game/tournaments/screens/tournament_status_board.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/backend/analytics/game_events.h"
#include "framework/backend/network/network_exception.h"
#include "framework/core/log.h"
#include "framework/core/promise_util.h"
#include "framework/io/resource_manager.h"
#include "framework/util/counter_format.h"
#include "game/tournaments/screens/friends_leaderboard_dialog.h"
#include "game/tournaments/screens/highscore_dialog.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(SpanningTournamentStatus, kestrel::engine::EngineComponent, today, progress, noRank);
PLAT_REGISTER(TournamentStatusBoard, kestrel::engine::EngineComponent, timeLeftContainer, timeLeft, title, position,
              score, tierOrnament, globalLeaderboard, positionContainer, rank, difficultyContainer, difficulty,
              friendsContainer, loginSuggestion, leader, you, leaderProfile, friendsLeaderboard, dim, scoreTween,
              finalScoreTween);
PLAT_REGISTER(SpanningTournamentStatusBoard, TournamentStatusBoard, spanningTournament);
PLAT_REGISTER(TournamentStatusMediator, plat::Component);
PLAT_REGISTER(SpanningTournamentMediator, plat::Component);

namespace {

constexpr const char* kCategory = "Tournament";
// Slower than this, a step is reported.
constexpr double kLongSeconds = 4.0;

// Gives 0 without an engine, so elapsed times measured that way come out as 0 and no slow step is
// reported.
double RealSeconds() {
    return plat::Engine::Exists() ? plat::Engine::Current().Time().RealTime() : 0.0;
}

// An empty name, a missing library and an unknown sprite all give an empty reference, which
// callers pass straight on to SetSprite.
plat::render::SpriteRef SpriteNamed(const std::string& name) {
    auto* library = plat::render::SpriteLibrary::Current();
    if (name.empty() || !library || !library->Has(name)) return {};
    return library->Find(name);
}

void Show(const plat::Ref<plat::RectTransform>& rect, bool shown) {
    if (rect) rect->GameObject().SetActive(shown);
}

void Show(const plat::Ref<plat::Text>& text, bool shown) {
    if (text) text->GameObject().SetActive(shown);
}

void Show(const plat::Ref<plat::Image>& image, bool shown) {
    if (image) image->GameObject().SetActive(shown);
}

// Halves to the even neighbour.
int RoundEven(float value) {
    // nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

// An error that is no NetworkException counts as an ordinary failure, so it does not start the
// fallback to the final result.
bool NotFound(const plat::Error& error) {
    const auto* failure = error.As<network::NetworkException>();
    return failure && failure->StatusCode() == 404;
}

}  // namespace

// --- The week's strip ----------------------------------------------------------------------------------------------

plat::Ref<plat::Image> SpanningTournamentStatus::Mark(const plat::Ref<plat::Image>& slot) {
    // The picture to change is not the slot's own image but the first direct child that carries
    // one. PopulateWith also moves the today marker under a slot, so the order of the children
    // matters here.
    if (!slot) return {};
    auto& transform = slot->GameObject().Transform();
    for (int i = 0; i < transform.ChildCount(); ++i)
        if (plat::Ref<plat::Image> image = transform.Child(i).GameObject().GetComponent<plat::Image>()) return image;
    return {};
}

// Draws the week from three sources: the recorded results, the index of the current day, and a run
// that is not recorded yet. The instance must have both a single and a spanning part, as both are
// dereferenced unchecked.
void SpanningTournamentStatus::PopulateWith(const ITournamentInstance& instance, const Player& player) {
    GameObject().SetActive(true);
    const SpanningTournamentProgress& weekly = player.spanningTournament;
    const std::vector<int>& results = weekly.Results;
    const TournamentInstanceInfo& single = *instance.Single();
    int day = instance.SpanningIndex();
    // The record belongs to an earlier week than the current one, so no day is "today" and each
    // slot without a result counts as missed.
    const bool over = weekly.Period < instance.Spanning()->CurrentPeriod();
    const TournamentProgress& run = player.tournamentProgress;
    // A day played but not yet recorded in the week: the marker stands on the day the run belongs to.
    if (!over && run.Joined() && single.Name() == run.TournamentName && run.BestScore() > 0 &&
        day >= static_cast<int>(results.size()))
        day += run.Period - single.CurrentPeriod();
    // With two results, day index 3, a run of period 41 and current period 42, day becomes 3 + (41
    // - 42) = 2. The marker then stands on slot 2, and the loop below leaves that slot unmarked
    // instead of showing it as missed.
    if (today) {
        if (over) {
            today->GameObject().SetActive(false);
        } else if (day >= 0 && day < static_cast<int>(progress.size()) && progress[static_cast<std::size_t>(day)]) {
            // The marker is a single object that moves between the slots. Position, scale and
            // rotation are reset after the new parent is set, so nothing from the former slot
            // shifts it.
            today->GameObject().Transform().SetParent(
                &progress[static_cast<std::size_t>(day)]->GameObject().Transform(), false);
            today->GameObject().Transform().SetLocalPosition(glm::vec3(0.0f));
            today->GameObject().Transform().SetLocalScale(glm::vec3(1.0f));
            today->GameObject().Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            today->GameObject().SetActive(true);
        }
    }
    std::vector<ITier*> tiers = instance.Tournament()->Tiers();
    for (std::size_t i = 0; i < progress.size(); ++i) {
        plat::Ref<plat::Image> mark = Mark(progress[i]);
        if (!mark) continue;
        // A recorded tier is an index into the tournament's tiers. With four tiers, 0 to 3 show
        // their numeral, while -1 or 4 falls back to noRank.
        if (i < results.size()) {
            const int tier = results[i];
            std::string picture = noRank;
            if (tier >= 0 && tier < static_cast<int>(tiers.size()))
                picture = tiers[static_cast<std::size_t>(tier)]->RomanNumeral();
            mark->SetSprite(SpriteNamed(picture));
            mark->GameObject().SetActive(true);
        } else if (over || static_cast<int>(i) < day) {
            mark->SetSprite(SpriteNamed(noRank));
            mark->GameObject().SetActive(true);
        } else {
            mark->GameObject().SetActive(false);
        }
    }
}

void SpanningTournamentStatus::Hide() {
    GameObject().SetActive(false);
}

// --- The board -------------------------------------------------------------------------------------------------------

std::string TournamentStatusBoard::Title() const {
    return title ? title->Content() : std::string();
}

// The countdown formatter is built with this size; 40 is used when the board has no timer label.
int TournamentStatusBoard::TimerFontSize() const {
    return timeLeft ? static_cast<int>(timeLeft->FontSize()) : 40;
}

// Position 3 gives "3. " followed by the name.
std::string TournamentStatusBoard::FormatPosition(int position, const std::string& name) {
    return fmt::format("{0}. {1}", position, name);
}

// Takes on a new part and starts loading it. The returned promise is the mediator's, so a failed
// fetch reaches the caller; with no callback set it is resolved at once.
plat::Ref<plat::Promise<>> TournamentStatusBoard::Init(std::string serverId, InstancePtr instance, InstanceInfoPtr info,
                                                       ProfileRef profile, bool allowLeaderboard, bool allowLogin,
                                                       bool force) {
    // A value of zero or less hides the difficulty, so one left from an earlier part does not
    // show.
    SetDifficulty(-1.0f);
    // The same period again keeps the stored data and just runs the callback, which on a populated
    // board renews the countdown and stops. Only the period is compared, so a different tournament
    // with an equal period number needs force.
    if (TournamentInfo && info && TournamentInfo->Period() == info->Period() && !force)
        return onPopulate_ ? onPopulate_() : plat::ResolvedPromise();
    // Must be cleared before the callback runs, because OnPopulate returns before fetching
    // anything while it is true.
    Populated = false;
    allowLogin_ = allowLogin;
    if (globalLeaderboard) globalLeaderboard->SetEnabled(allowLeaderboard);
    ServerId = std::move(serverId);
    TournamentInstance = std::move(instance);
    TournamentInfo = std::move(info);
    Profile = std::move(profile);
    // The buttons stay locked until Populate has a standing for them to open.
    if (globalLeaderboard) globalLeaderboard->SetInteractable(false);
    if (friendsLeaderboard) friendsLeaderboard->SetInteractable(false);
    // The timer is for the current part only: a period delta of 1 or more, or a part forced into
    // the past, hides it.
    Show(timeLeftContainer, TournamentInfo && !TournamentInfo->ForcePast() && TournamentInfo->PeriodDelta() < 1);
    plat::Ref<plat::Promise<>> step = onPopulate_ ? onPopulate_() : plat::ResolvedPromise();
    // Set on success only. After a failure it stays false, so the next OnPopulate fetches again.
    step->Then(this, [this] { Populated = true; });
    return step;
}

// Draws the standing in the given tier. The new position is stored, but an older one in
// PreviousPosition is what the row shows, leaving the change for UpdateScore to play.
void TournamentStatusBoard::Populate(const ITier& tier, int players, LeaderboardPtr leaderboard,
                                     PositionPtr playerPosition) {
    PlayerCount = players;
    Leaderboard = std::move(leaderboard);
    if (!playerPosition) playerPosition = std::make_shared<Harrowdel::LeaderboardPosition>(0, players);
    LeaderboardPosition = playerPosition;
    const PositionPtr& shown = PreviousPosition ? PreviousPosition : playerPosition;
    if (rank) rank->Populate(tier, Profile, shown->Position(), shown->Score(), true, false);
    // The standing the row shows, until a climb counts it on.
    if (position) position->SetText(std::to_string(shown->Position()));
    if (score) score->SetText(TournamentUtil::FormatScore(shown->Score()));
    if (tierOrnament) tierOrnament->SetSprite(SpriteNamed(tier.Ornament()));
    // Judged by the new position, not the shown one: with an old score of 0 and a new one of 500
    // the row still reads 0, yet position and ornament are already visible.
    const bool scored = playerPosition->Score() > 0;
    Show(positionContainer, scored);
    Show(tierOrnament, scored);
    SetInteractable(true);
}

// The plain board has nothing to draw from the player record; the mediator calls this for both
// board types, and the weekly one overrides it to fill its strip.
void TournamentStatusBoard::PopulateWith(const Player&, int) {}

void SpanningTournamentStatusBoard::PopulateWith(const Player& player, int) {
    if (spanningTournament && TournamentInstance) spanningTournament->PopulateWith(*TournamentInstance, player);
}

// Counts the row from one standing to the next and resolves when the count has ended. If either
// end is missing it resolves at once and leaves the row untouched.
plat::Ref<plat::Promise<>> TournamentStatusBoard::UpdateScore(const ITier* from, const ITier* to, PositionPtr startPos,
                                                              PositionPtr endPos, bool upgrade) {
    auto done = plat::MakePromise<>();
    if (!startPos || !endPos) {
        done->Resolve();
        return done;
    }
    Show(tierOrnament, true);
    if (score) score->SetText(TournamentUtil::FormatScore(startPos->Score()));
    if (position) position->SetText(std::to_string(startPos->Position()));
    const int startScore = startPos->Score();
    const int scoreChange = endPos->Score() - startScore;
    const int startPosition = startPos->Position();
    const int positionChange = endPos->Position() - startPosition;
    // Tiers are compared by address, so both pointers must come from the same tournament's tiers.
    // A null from with a valid to counts as a change.
    const bool tierChanges = to && to != from;
    // Without an upgrade the tier look and the place jump to their final state before the count,
    // and only the score runs.
    if (!upgrade && to) {
        if (tierOrnament) tierOrnament->SetSprite(SpriteNamed(to->Ornament()));
        if (rank) rank->Populate(*to, false);
        if (position) position->SetText(std::to_string(endPos->Position()));
    }
    const kestrel::util::Tween& settings = tierChanges ? scoreTween : finalScoreTween;
    plat::Tween tween = settings.Value(GameObject(), 0.0f, 1.0f);
    // The tween runs from 0 to 1 and scales the difference: from 1000 to 1400, v = 0.25 shows
    // 1100. The maximum keeps the score from dipping below its start, for instance when an easing
    // curve swings under 0.
    tween.OnUpdate(this, [this, startScore, scoreChange, startPosition, positionChange, upgrade](float v) {
        if (score)
            score->SetText(TournamentUtil::FormatScore(
                std::max(startScore, startScore + RoundEven(v * static_cast<float>(scoreChange)))));
        if (upgrade && position)
            position->SetText(std::to_string(
                std::max(startPosition, startPosition + RoundEven(v * static_cast<float>(positionChange)))));
    });
    tween.OnComplete(this, [this, endPos, to, upgrade, tierChanges, done] {
        // The exact end values are written here because rounding and the lower limit in the update
        // need not land on them. A falling score, for one, stays at its start value until this
        // point.
        if (score) score->SetText(TournamentUtil::FormatScore(endPos->Score()));
        if (position) position->SetText(std::to_string(endPos->Position()));
        // A climb into the next tier takes on its look once the step ends.
        if (upgrade && tierChanges) {
            // tierChanges implies that to is not null. It is captured as a bare pointer, so the
            // tier has to live until the tween completes.
            if (tierOrnament) tierOrnament->SetSprite(SpriteNamed(to->Ornament()));
            if (rank) rank->Populate(*to, false);
        }
        done->Resolve();
    });
    return done;
}

// Shows the earlier order if there is one, so that UpdateFriends can later switch to the new one.
// A null or empty list hides the friends area.
plat::Ref<plat::Promise<>> TournamentStatusBoard::SetFriends(FriendsLeaderboardPtr friends,
                                                             FriendsLeaderboardPtr previousFriends) {
    Friends = std::move(friends);
    PreviousFriends = std::move(previousFriends);
    if (Friends && !Friends->Entries().empty())
        ShowFriendsSummary(PreviousFriends ? *PreviousFriends : *Friends);
    else
        Show(friendsContainer, false);
    return plat::ResolvedPromise();
}

// Fills two lines: the leader, and the local player. If the local player leads, the second line
// names the runner-up instead, or " -" when there is nobody else.
void TournamentStatusBoard::ShowFriendsSummary(const IFriendsLeaderboardData& friends) {
    const std::vector<RankProfilePair>& rows = friends.Entries();
    if (rows.empty()) return;
    const RankProfilePair& first = rows.front();
    auto nameOf = [](const RankProfilePair& row) { return row.profile ? row.profile->Name() : std::string(); };
    if (leader) plat::SetPlainText(*leader, FormatPosition(1, nameOf(first)));
    // A leader without a loaded avatar leaves the present picture in place.
    if (leaderProfile && first.profile && first.profile->Avatar().sprite)
        leaderProfile->SetSprite(first.profile->Avatar());
    if (!you) return;
    if (first.localPlayer) {
        if (rows.size() > 1)
            plat::SetPlainText(*you, FormatPosition(rows[1].rank ? rows[1].rank->Position() : 2, nameOf(rows[1])));
        else
            you->SetText(" -");
        return;
    }
    // The index is -1 or out of range when the local player is not on the list; without this check
    // the row access below would run past the vector.
    const int local = friends.LocalPlayerIndex();
    if (local < 0 || local >= static_cast<int>(rows.size())) {
        you->SetText(" -");
        return;
    }
    // A row without a rank is numbered by its index: index 3 reads "4.".
    const RankProfilePair& own = rows[static_cast<std::size_t>(local)];
    plat::SetPlainText(*you, FormatPosition(own.rank ? own.rank->Position() : local + 1, nameOf(own)));
}

// Redraws the summary only if the local player's place among the friends has changed, say from 4
// to 2. It needs both lists, so it does nothing before SetFriends has been given an earlier one.
plat::Ref<plat::Promise<>> TournamentStatusBoard::UpdateFriends() {
    if (!Friends || !PreviousFriends) return plat::ResolvedPromise();
    // -1 stands for "not ranked" on both sides. The index is tested first because LocalPlayer() is
    // only asked for when there is such a row.
    const int before = PreviousFriends->LocalPlayerIndex() >= 0 && PreviousFriends->LocalPlayer().rank
                           ? PreviousFriends->LocalPlayer().rank->Position()
                           : -1;
    // Sorting has to come before the new place is read.
    Friends->Sort();
    const int now =
        Friends->LocalPlayerIndex() >= 0 && Friends->LocalPlayer().rank ? Friends->LocalPlayer().rank->Position() : -1;
    if (before == now) return plat::ResolvedPromise();
    ShowFriendsSummary(*Friends);
    return plat::ResolvedPromise();
}

// With a profile, friends are offered unless the part lies too far back. Without one, the login
// suggestion takes their place, and it and the button both follow the allowLogin given to Init.
void TournamentStatusBoard::SetFriendsButtonState(bool maxTimeReached) {
    if (Profile) {
        Show(loginSuggestion, false);
        Show(friendsContainer, !maxTimeReached);
        if (friendsLeaderboard) friendsLeaderboard->SetEnabled(!maxTimeReached);
        return;
    }
    Show(friendsContainer, false);
    Show(loginSuggestion, allowLogin_);
    if (friendsLeaderboard) friendsLeaderboard->SetEnabled(allowLogin_);
}

// The text is written even when the container is hidden, so a later positive value replaces it.
void TournamentStatusBoard::SetDifficulty(float value) {
    if (!difficultyContainer || !difficulty) return;
    Show(difficultyContainer, value > 0.0f);
    difficulty->SetText(fmt::format("{}", value));
}

// Only locks or unlocks the buttons; whether they are enabled at all is decided separately in
// Init, SetFriendsButtonState and EndedTournament.
void TournamentStatusBoard::SetInteractable(bool interactable) {
    if (globalLeaderboard) globalLeaderboard->SetInteractable(interactable);
    if (friendsLeaderboard) friendsLeaderboard->SetInteractable(interactable);
}

void TournamentStatusBoard::Countdown(const std::string& text) {
    if (timeLeft) timeLeft->SetText(text);
}

// --- The mediators ---------------------------------------------------------------------------------------------------

template <class T>
void TournamentStatusMediatorBase<T>::OnRegister() {
    ViewMediator<T>::OnRegister();
    T& board = *this->view;
    if (board.globalLeaderboard) board.globalLeaderboard->onClick.AddListener(this, [this] { ToHighscores(); });
    if (board.friendsLeaderboard) board.friendsLeaderboard->onClick.AddListener(this, [this] { ToFriends(); });
    // On a populated board OnPopulate merely connects the countdown and returns. Otherwise it is
    // handed to the board, and Init decides when it runs.
    if (board.Populated) {
        OnPopulate();
    } else {
        board.SetOnPopulate([this] { return OnPopulate(); });
    }
}

// Unsubscribes from the counter before the base class takes its turn, since the counter is reached
// through the view and would otherwise keep a listener on a removed mediator.
template <class T>
void TournamentStatusMediatorBase<T>::OnRemove() {
    if (this->view && this->view->Counter)
        this->view->Counter->RemoveTimeChanged(this, &TournamentStatusMediatorBase<T>::OnCountdown);
    ViewMediator<T>::OnRemove();
}

template <class T>
void TournamentStatusMediatorBase<T>::OnCountdown(const std::string& text) {
    if (this->view) this->view->Countdown(text);
}

template <class T>
void TournamentStatusMediatorBase<T>::SendError(const std::string& action) {
    if (Analytics) Analytics->template Get<ErrorEvent>()->Send(kCategory, action);
}

// Placeholders 0 to 4 are tournament name, period, server id, player id and current period. The
// pattern is checked only at run time, and TournamentInfo must not be null; callers test it first.
template <class T>
std::string TournamentStatusMediatorBase<T>::LogText(const char* pattern) const {
    const T& board = *this->view;
    const InstanceInfoPtr& info = board.TournamentInfo;
    const std::string player = board.Profile ? board.Profile->PlayerId() : std::string();
    return fmt::format(fmt::runtime(pattern), info->Name().value_or(""), info->Period(), board.ServerId, player,
                       info->CurrentPeriod());
}

// Loads whatever the board's stored part calls for. The player's standing comes first, then the
// friends list, which needs the player's score from it; the returned promise covers both.
template <class T>
plat::Ref<plat::Promise<>> TournamentStatusMediatorBase<T>::OnPopulate() {
    T& board = *this->view;
    if (!board.TournamentInstance || !board.TournamentInfo) return plat::ResolvedPromise();
    // Only a part that is not past has time left to count.
    if (!board.TournamentInfo->Past()) {
        plat::Ref<kestrel::util::ICounter> counter =
            TournamentService->GetTournamentChange(*GetInfo(*board.TournamentInstance));
        // The former counter is released before it is replaced, or it would go on writing its time
        // into the same label.
        if (board.Counter) board.Counter->RemoveTimeChanged(this, &TournamentStatusMediatorBase<T>::OnCountdown);
        board.Counter = counter;
        if (counter) {
            counter->SetFormatter(std::make_shared<kestrel::util::ScaledCounterFormatter>(board.TimerFontSize(), -10));
            // The service may hand out the same counter again; removing the listener first keeps
            // it from being subscribed twice.
            counter->RemoveTimeChanged(this, &TournamentStatusMediatorBase<T>::OnCountdown);
            counter->OnRemainingTimeChanged(this, &TournamentStatusMediatorBase<T>::OnCountdown);
        }
    }
    // Placed after the countdown set-up, so a repeated call on a populated board renews the timer
    // without fetching again.
    if (board.Populated) return plat::ResolvedPromise();
    const double started = RealSeconds();
    plat::Ref<ITournament> tournament(board.TournamentInstance->Tournament().Get());
    plat::Ref<plat::Promise<TournamentResult>> result =
        board.TournamentInfo->Past() ? EndedTournament(tournament) : OngoingTournament(tournament);

    // Settled on each path below, also where no friends are fetched, because the combined promise
    // at the end waits for it.
    auto friendsDone = plat::MakePromise<>();
    const InstanceInfoPtr info = board.TournamentInfo;
    // The log must reach back to this part: with a log size of 3, a period delta of 3 still loads
    // friends, while 4 does not.
    if (board.Profile && tournament->LogSize() >= info->PeriodDelta() && FriendsLeaderboardService) {
        result->Then(this, [this, info, friendsDone](const TournamentResult& got) {
            const int own = got.position ? got.position->Score() : 0;
            auto friends = FriendsLeaderboardService->GetLeaderboard(*info, own, got.leaderboard);
            friends->Then(this, [this, friendsDone](const FriendsLeaderboardPtr& board) {
                T& view = *this->view;
                // The same friends list with the player's earlier score in it, which gives
                // UpdateFriends a place to compare against.
                FriendsLeaderboardPtr previous;
                if (board && view.PreviousPosition)
                    previous = FriendsLeaderboardService->CreateLeaderboard(*board, view.PreviousPosition->Score());
                view.SetFriends(board, previous);
                friendsDone->Resolve();
            });
            friends->Fail(this, [friendsDone](const plat::Error& error) { friendsDone->ReportFail(error); });
        });
        // If the standing fails, the friends request is never made, so its failure is passed on
        // here; friendsDone would stay pending otherwise.
        result->Fail(this, [friendsDone](const plat::Error& error) { friendsDone->ReportFail(error); });
    } else {
        board.SetFriends(noFriends_, nullptr);
        friendsDone->Resolve();
    }
    const bool maxTimeReached = tournament->LogSize() < info->PeriodDelta();
    // After the branch without friends the promise is already resolved here, so this relies on
    // Then also running for a settled promise.
    friendsDone->Then(this, [this, maxTimeReached] { this->view->SetFriendsButtonState(maxTimeReached); });
    // Hides the friends area; the failure itself still counts in the combined promise.
    friendsDone->Fail(this, [this](const plat::Error&) { this->view->SetFriends(nullptr, nullptr); });

    auto populated = plat::MakePromise<>();
    result->Then(this, [this, tournament, populated](const TournamentResult& got) {
        T& view = *this->view;
        // Asked for before the tier is drawn, as Populate looks up the ornament by name and an
        // unknown name yields no picture.
        if (ResourceManager) tournament->LoadResources(*ResourceManager);
        // The tier follows the standing that is shown: the earlier place, else the new one, else
        // the last. With 1200 players and no position, place 1200 is looked up.
        const PositionPtr& place = view.PreviousPosition ? view.PreviousPosition : got.position;
        ITier* tier =
            TournamentService->GetTier(*tournament, place ? place->Position() : got.playerCount, got.playerCount);
        if (tier) view.Populate(*tier, got.playerCount, got.leaderboard, got.position);
        const bool scored = got.position && got.position->Score() >= 1;
        // A score below 1 or a missing tier is passed as -1, meaning no tier reached.
        view.PopulateWith(*Player->Data(), scored && tier ? tier->TierIndex() : -1);
        populated->Resolve();
    });
    result->Fail(this, [populated](const plat::Error& error) { populated->ReportFail(error); });

    plat::Ref<plat::Promise<>> both = kestrel::promise::PromiseUtil::All({populated, friendsDone});
    both->Then(this, [this, started] {
        if (RealSeconds() - started > kLongSeconds) SendError("(LONG)OnPopulate");
    });
    return both;
}

// Resolves in two steps, the cached leaderboard for the earlier standing and then a refreshed one
// for the current. If the server no longer knows the part, the final result is used instead.
template <class T>
plat::Ref<plat::Promise<TournamentResult>> TournamentStatusMediatorBase<T>::OngoingTournament(
    plat::Ref<ITournament> tournament) {
    auto result = plat::MakePromise<TournamentResult>();
    const double started = RealSeconds();
    result->Then(this, [this, started](const TournamentResult&) {
        if (RealSeconds() - started > kLongSeconds) SendError("(LONG)OngoingTournament");
    });
    T& board = *this->view;
    LeaderboardPromise cached = LeaderboardService->GetCachedLeaderboard(board.ServerId, *tournament);
    // A null promise means that nothing was ever requested for this id, which is a failure and not
    // an empty leaderboard.
    if (!cached) {
        result->ReportFail(std::runtime_error("no leaderboard fetched for " + board.ServerId));
        return result;
    }
    // Shared by the cached and the refreshed request. Only a 404 is taken as a sign that the part
    // has ended; other errors go to the caller unchanged.
    auto onFailure = [this, tournament, result](const plat::Error& error) {
        if (!NotFound(error)) {
            result->ReportFail(error);
            return;
        }
        if (this->view->TournamentInfo)
            kestrel::debug::Log::Error(
                LogText("Leaderboard {0}-{1} with id {2} not found for player {3} when current period is {4}"));
        // The ended request settles the same promise, so callers cannot tell which way the result
        // came.
        kestrel::promise::PromiseUtil::LinkTo(EndedTournament(tournament), result);
    };
    cached->Then(this, [this, tournament, result, onFailure](const LeaderboardPtr& got) {
        T& view = *this->view;
        // Has to be set before the refreshed board resolves, because OnPopulate's handler reads it
        // to choose the tier and the row.
        if (got) view.PreviousPosition = got->PlayerRank();
        LeaderboardPromise refreshed = LeaderboardService->GetRefreshedLeaderboard(view.ServerId, *tournament);
        refreshed->Then(this, [this, result](const LeaderboardPtr& board) {
            if (!board) {
                result->ReportFail(std::runtime_error("no leaderboard"));
                return;
            }
            // The place is estimated from the score in the local player record, not read from the
            // fetched board's own player rank.
            result->Resolve(
                TournamentResult{board, TournamentService->EstimatePosition(GetLocalScore(*Player->Data()), *board),
                                 board->PlayerCount()});
        });
        refreshed->Fail(this, onFailure);
    });
    cached->Fail(this, onFailure);
    return result;
}

// Asks for the final result, which carries the player's place and the number of players but no
// leaderboard, so ToHighscores has nothing to open afterwards.
template <class T>
plat::Ref<plat::Promise<TournamentResult>> TournamentStatusMediatorBase<T>::EndedTournament(plat::Ref<ITournament>) {
    auto result = plat::MakePromise<TournamentResult>();
    const double started = RealSeconds();
    result->Then(this, [this, started](const TournamentResult&) {
        if (RealSeconds() - started > kLongSeconds) SendError("(LONG)EndedTournament");
    });
    T& board = *this->view;
    // A finished part offers no global leaderboard.
    if (board.globalLeaderboard) board.globalLeaderboard->SetEnabled(false);
    ResultPromise asked = LeaderboardService->GetResult(board.ServerId);
    asked->Then(this, [this, result](const std::shared_ptr<ResultResponse>& got) {
        T& view = *this->view;
        // Reached when the running part's request gave a 404: the server has closed a part that
        // still looks open here. The forced flag records that on the shared info.
        if (view.TournamentInfo && !view.TournamentInfo->Past()) {
            kestrel::debug::Log::Error(LogText(
                "Player thinks tournament {0}-{1} is still ongoing with id {2} for player {3} when current period is "
                "{4}"));
            view.TournamentInfo->SetForcePast(true);
        }
        result->Resolve(TournamentResult{nullptr, got, got ? got->Players() : 0});
    });
    asked->Fail(this, [this, result](const plat::Error& error) {
        T& view = *this->view;
        // A leaderboard still held by the board serves as the result, whatever the error was, and
        // the player's progress is left alone.
        if (view.Leaderboard) {
            result->Resolve(
                TournamentResult{view.Leaderboard, view.Leaderboard->PlayerRank(), view.Leaderboard->PlayerCount()});
            return;
        }
        // The server has no result for this id and there is no leaderboard to show, so the local
        // progress is dropped. The error is still reported, and the caller sees a failure.
        if (NotFound(error)) {
            if (view.TournamentInfo)
                kestrel::debug::Log::Error(
                    LogText("Result {0}-{1} with id {2} not found for player {3} when current period is {4}"));
            ResetTournamentProgress(*Player->Data());
        }
        result->ReportFail(error);
    });
    return result;
}

// The buttons are locked while the dialog is open, which keeps a second tap from opening another,
// and are released when it closes.
template <class T>
void TournamentStatusMediatorBase<T>::ToFriends() {
    T& board = *this->view;
    if (!FriendsLeaderboard) return;
    board.SetInteractable(false);
    auto closed = FriendsLeaderboard->DirectOpen(board.Title(), board.Friends);
    closed->Then(this, [this](const std::string&) { this->view->SetInteractable(true); });
}

template <class T>
void TournamentStatusMediatorBase<T>::ToHighscores() {
    T& board = *this->view;
    if (!board.Leaderboard || !board.TournamentInstance || !HighscoreDialog) return;
    board.SetInteractable(false);
    // Single() tells the service whether the sections are for the daily or the weekly part.
    HighscoreSections sections =
        TournamentService->ToSections(*board.Leaderboard, *board.TournamentInstance->Tournament(), Single());
    auto closed = HighscoreDialog->DirectOpen(board.Title(), std::move(sections), board.TournamentInstance);
    closed->Then(this, [this](const std::string&) { this->view->SetInteractable(true); });
}

// The template's bodies live in this source file, so other files can link only against the
// versions instantiated here. A further board type needs its own line.
template class TournamentStatusMediatorBase<TournamentStatusBoard>;
template class TournamentStatusMediatorBase<SpanningTournamentStatusBoard>;

// Replaces the whole daily run, its tournament name and period included, so the player no longer
// counts as having joined. The weekly record is not touched.
void TournamentStatusMediator::ResetTournamentProgress(Harrowdel::Player& player) {
    player.tournamentProgress = TournamentProgress();
}

int TournamentStatusMediator::GetLocalScore(const Harrowdel::Player& player) const {
    return player.tournamentProgress.BestScore();
}

// Clears the week's score together with its recorded day results; the daily run stays as it is.
void SpanningTournamentMediator::ResetTournamentProgress(Harrowdel::Player& player) {
    player.spanningTournament = SpanningTournamentProgress();
}

int SpanningTournamentMediator::GetLocalScore(const Harrowdel::Player& player) const {
    return player.spanningTournament.Score;
}

}  // namespace Harrowdel
