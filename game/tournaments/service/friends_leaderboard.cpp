#include "game/tournaments/service/friends_leaderboard.h"

#include <algorithm>
#include <functional>

namespace Harrowdel {

FriendsLeaderboardData::FriendsLeaderboardData(const IFriendsLeaderboardData& other)
    : tournament_(other.Tournament()),
      period_(other.Period()),
      endTime_(other.EndTime()),
      entries_(other.Entries()),
      localPlayerIndex_(other.LocalPlayerIndex()) {}

void FriendsLeaderboardData::AddEntry(RankProfilePair pair) {
    entries_.push_back(std::move(pair));
    if (entries_.back().localPlayer) localPlayerIndex_ = static_cast<int>(entries_.size()) - 1;
}

void FriendsLeaderboardData::RemoveLocalPlayer() {
    if (localPlayerIndex_ >= 0 && localPlayerIndex_ < static_cast<int>(entries_.size()))
        entries_.erase(entries_.begin() + localPlayerIndex_);
    localPlayerIndex_ = -1;
}

void FriendsLeaderboardData::Sort() {
    std::sort(entries_.begin(), entries_.end(),
              [](const RankProfilePair& a, const RankProfilePair& b) { return a.rank->Score() > b.rank->Score(); });
    localPlayerIndex_ = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].localPlayer && localPlayerIndex_ < 0) localPlayerIndex_ = static_cast<int>(i);
        entries_[i].rank->SetPosition(static_cast<int>(i) + 1);
    }
}

bool FriendsLeaderboardData::SameTournament(const IFriendsLeaderboardData& a, const IFriendsLeaderboardData& b) {
    return a.Tournament() == b.Tournament() && a.Period() == b.Period();
}

namespace {
RankPtr NewRank(const ProfileRef& profile, int score, int playerCount) {
    auto rank = std::make_shared<Rank>(profile ? profile->PlayerId() : std::string(), score, 0);
    rank->SetPlayerCount(playerCount);
    return rank;
}
}  // namespace

namespace {
struct FirstProfile : plat::Object {
    std::function<void(const ProfileRef&)> build;
    // The social service's provider, which outlives the wait.
    kestrel::util::IDataProvider<ProfileRef>* provider = nullptr;
    void OnProfile(const ProfileRef& value) {
        if (!value || !build) return;
        auto run = std::move(build);
        build = nullptr;
        provider->RemoveListener(this, &FirstProfile::OnProfile);
        run(value);
    }
};
}  // namespace

plat::Ref<plat::Promise<FriendsLeaderboardPtr>> FriendsLeaderboardService::GetLeaderboard(
    const TournamentInstanceInfo& info, int score, const LeaderboardPtr& global) {
    auto result = plat::MakePromise<FriendsLeaderboardPtr>();
    auto leaderboard = std::make_shared<FriendsLeaderboardData>(info.Name().value_or(""), info.Period(), info.Ends());
    const std::string name = info.Name().value_or("");
    const int period = info.Period();
    auto build = [this, result, leaderboard, name, period, score, global](const ProfileRef& player) {
        auto& friends = socialService_->Friends();
        const int n = friends.HasDispatched() ? static_cast<int>(friends.Data().size()) : 0;
        leaderboard->AddEntry(RankProfilePair(NewRank(player, score, n + 1), player, true));
        if (friends.HasDispatched()) {
            for (const ProfileRef& friendProfile : friends.Data()) {
                if (!friendProfile) continue;
                const int social = friendProfile->GetTournamentScore(name, period);
                RankPtr listed = global ? global->Find(friendProfile->PlayerId()) : nullptr;
                if (social <= 0 && !listed) continue;
                const int best = std::max(social, listed ? listed->Score() : 0);
                leaderboard->AddEntry(RankProfilePair(NewRank(friendProfile, best, n + 1), friendProfile, false));
            }
        }
        leaderboard->Sort();
        result->Resolve(FriendsLeaderboardPtr(leaderboard));
    };
    socialService_->Ready()->Then(this, [this, build] {
        auto& profile = socialService_->PlayerProfile();
        if (profile.HasDispatched() && profile.Data()) {
            build(profile.Data());
            return;
        }
        // The first profile value only: the listener takes itself out once it has run. Each wait has an owner of
        // its own, so that taking one out leaves the others.
        auto waiter = plat::New<FirstProfile>();
        waiter->build = build;
        waiter->provider = &profile;
        profile.AddListener(waiter.Get(), &FirstProfile::OnProfile);
    });
    return result;
}

FriendsLeaderboardPtr FriendsLeaderboardService::CreateLeaderboard(const IFriendsLeaderboardData& leaderboard,
                                                                   int playerScore) {
    auto copy = std::make_shared<FriendsLeaderboardData>(leaderboard);
    int count = leaderboard.LocalPlayerIndex() >= 0 && leaderboard.LocalPlayer().rank
                    ? leaderboard.LocalPlayer().rank->PlayerCount()
                    : static_cast<int>(leaderboard.Entries().size());
    copy->RemoveLocalPlayer();
    auto& profile = socialService_->PlayerProfile();
    ProfileRef player = profile.HasDispatched() ? profile.Data() : ProfileRef();
    copy->AddEntry(RankProfilePair(NewRank(player, playerScore, count), player, true));
    copy->Sort();
    return copy;
}

FriendTournamentResults::FriendTournamentResults(plat::Ref<ISocialService> socialService, FeaturePromise feature,
                                                 plat::Ref<kestrel::network::IServerTime> serverTime)
    : socialService_(std::move(socialService)), feature_(std::move(feature)), serverTime_(std::move(serverTime)) {}

void FriendTournamentResults::PostConstruct() {
    socialService_->PlayerProfile().AddListener(this, &FriendTournamentResults::OnProfile);
    socialService_->Friends().AddListener(this, &FriendTournamentResults::OnFriends);
}

void FriendTournamentResults::OnProfile(const ProfileRef& profile) {
    if (playerProfile_ || !profile) return;
    playerProfile_ = profile;
    feature_->Then(this, [this](const plat::Ref<ITournamentFeature>&) { Refresh(); });
}

void FriendTournamentResults::OnFriends(const kestrel::util::ItemList<ProfileRef>& friends) {
    friends_.assign(friends.begin(), friends.end());
    hasFriends_ = true;
    feature_->Then(this, [this](const plat::Ref<ITournamentFeature>&) { Refresh(); });
}

void FriendTournamentResults::AddEntry(FriendsLeaderboardData& leaderboard, const ProfileRef& profile, int score,
                                       bool own) {
    for (const RankProfilePair& entry : leaderboard.Entries())
        if (entry.profile == profile) return;
    leaderboard.AddEntry(RankProfilePair(NewRank(profile, score, 0), profile, own));
}

void FriendTournamentResults::Refresh() {
    if (!playerProfile_ || !hasFriends_ || !feature_->IsResolved()) return;
    plat::Ref<ITournamentFeature> feature = std::get<0>(feature_->Result());
    if (!feature) return;
    FriendResultsList published;
    const kestrel::util::DateTime now = serverTime_->CurrentTime();
    for (TournamentDef* definition : feature->Tournaments()) {
        const std::string& spanName = definition->SpanName();
        const ITournamentScores* kept = playerProfile_->GetTournamentScores(spanName);
        if (!kept || kept->Periods().empty()) continue;
        for (std::size_t i = 0; i < kept->Periods().size(); ++i) {
            const int period = kept->Periods()[i];
            const kestrel::util::DateTime end = definition->TournamentTiming().GetEndTime(period, definition->Span());
            if (!(end < now)) continue;
            std::shared_ptr<FriendsLeaderboardData> leaderboard;
            for (const FriendsLeaderboardPtr& known : allLeaderboards_)
                if (known->Tournament() == spanName && known->Period() == period)
                    leaderboard = std::static_pointer_cast<FriendsLeaderboardData>(known);
            if (!leaderboard) {
                leaderboard = std::make_shared<FriendsLeaderboardData>(spanName, period, end);
                allLeaderboards_.push_back(leaderboard);
            }
            const int own = i < kept->Scores().size() ? kept->Scores()[i] : 0;
            AddEntry(*leaderboard, playerProfile_, own, true);
            for (const ProfileRef& friendProfile : friends_) {
                if (!friendProfile) continue;
                const int score = friendProfile->GetTournamentScore(spanName, period);
                if (score > 0) AddEntry(*leaderboard, friendProfile, score, false);
            }
            if (leaderboard->Entries().size() > 1) {
                leaderboard->Sort();
                published.push_back(leaderboard);
            }
        }
    }
    std::sort(published.begin(), published.end(), [](const FriendsLeaderboardPtr& a, const FriendsLeaderboardPtr& b) {
        return a->EndTime() > b->EndTime();
    });
    if (published.size() > static_cast<std::size_t>(MaxCount)) published.resize(MaxCount);
    Dispatch(published);
}

int FriendTournamentResults::CountUnreadTournamentResults() const {
    const kestrel::util::DateTime lastRead = socialService_->LastBulletinMessageReadTime();
    int unread = 0;
    for (const FriendsLeaderboardPtr& leaderboard : Data())
        if (leaderboard->EndTime() > lastRead) ++unread;
    return unread;
}

}  // namespace Harrowdel
