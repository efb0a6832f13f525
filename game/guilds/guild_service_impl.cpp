/*
 * Keeps the player's guild membership in step with the server, the social profile and the chat.
 * Init waits for the features and then listens to the profile, personal feed and chat; the first
 * profile leads either to a fetch of its guild or to recommendations for a guildless player. Guild
 * records read for that profile, a join or a refresh go through OnGuildFetched, which loads the
 * members and decides whether the player belongs. currentGuild_ and the provider carry the same
 * state and change together, the field first. Leaving, creating and editing touch the local guild
 * only after the server has accepted.
 */
#include "game/guilds/guild_service_impl.h"

#include <algorithm>
#include <stdexcept>

#include "framework/backend/analytics/game_events.h"
#include "framework/core/log.h"
#include "framework/util/collections.h"
#include "framework/util/random.h"
#include "game/social/social_posts.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel {

namespace {
using kestrel::util::DateTime;

constexpr const char* kJoinQuest = "jg";

// The chat texts of guild events: the kind, ':' and what it carries.
std::string ActivityText(const char* type) {
    return std::string(type) + ":";
}
// The name loses its colons because ':' separates the fields: "A:b" with id "42" gives
// "Kick:Ab:42", so the id stays the third field whatever the player is called.
std::string KickText(std::string name, const std::string& playerId) {
    std::erase(name, ':');
    return "Kick:" + name + ":" + playerId;
}

// The promise comes back already failed, so an early refusal reaches the caller by the same route
// as a server error.
DonePromise Failed(const std::string& message) {
    auto promise = plat::MakePromise<>();
    promise->ReportFail(std::runtime_error(message));
    return promise;
}
template <class T>
plat::Ref<plat::Promise<T>> FailedWith(const std::string& message) {
    auto promise = plat::MakePromise<T>();
    promise->ReportFail(std::runtime_error(message));
    return promise;
}
}  // namespace

// Only stores its collaborators; no request is sent and no listener added before Init. Quests and
// analytics may be null and are checked before use, while network, social and player are used
// unchecked and must be present.
GuildService::GuildService(plat::Ref<IGuildNetworkService> network, plat::Ref<ISocialService> social,
                           BannerPromise banners, plat::Ref<kestrel::sync::ISyncable<Player>> player,
                           plat::Ref<IQuestService> quests, plat::Ref<kestrel::network::IServerTime> serverTime,
                           plat::Ref<kestrel::analytics::IAnalytics> analytics, GuildFeaturePromise guildFeature)
    : network_(std::move(network)),
      social_(std::move(social)),
      bannerPromise_(std::move(banners)),
      guildFeaturePromise_(std::move(guildFeature)),
      player_(std::move(player)),
      quests_(std::move(quests)),
      serverTime_(std::move(serverTime)),
      analytics_(std::move(analytics)),
      currentGuildProvider_(plat::New<kestrel::util::DataProvider<GuildRef>>()),
      recommended_(plat::New<kestrel::util::DataStream<GuildRef>>(GuildComparer::Instance())) {}

// The steps are nested, so the listeners are added only once banners, guild feature and social
// service are all ready, in that order. Public methods can be called earlier, which is why
// banners_ and guildFeature_ are tested where they are used.
void GuildService::Init() {
    bannerPromise_->Then(this, [this](const plat::Ref<IBannerFeature>& banners) {
        banners_ = banners;
        guildFeaturePromise_->Then(this, [this](const plat::Ref<IGuildFeature>& feature) {
            guildFeature_ = feature;
            social_->Ready()->Then(this, [this] {
                social_->PlayerProfile().AddListener(this, &GuildService::OnProfileFetched);
                social_->PersonalFeed().AddListener(this, &GuildService::CheckRequestStatus);
                social_->Chat().AddListener(this, &GuildService::CheckMemberChanges);
            });
        });
    });
}

// The backend player id: the own profile's, which the server lists members by.
std::string GuildService::PlayerId() const {
    // Until the own profile is loaded, the id in the saved player stands in, and an empty string
    // if that has none.
    if (const ProfileRef& own = social_->PlayerProfile().Data()) return own->PlayerId();
    return player_->Data()->Id.value_or("");
}

// Without a profile the power counts as 0, so only guilds that ask for no power pass the
// comparisons made with it.
int GuildService::PlayerPower() const {
    const ProfileRef& profile = social_->PlayerProfile().Data();
    return profile ? profile->TotalPower() : 0;
}

void GuildService::OnProfileFetched(const ProfileRef& profile) {
    // Acts once: later dispatches are avatar loads of the same profile.
    if (profileSeen_ || !profile) return;
    // Set before any branch, so a profile that leads to guildlessness or a failed fetch also uses
    // up the one chance; later changes come through joins, leaves, refreshes and kicks.
    profileSeen_ = true;
    const std::optional<std::string>& guildId = profile->Guild();
    if (!guildId || guildId->empty()) {
        BecomeGuildless();
        social_->RefreshPersonalFeed();
        return;
    }
    // A guild joined or created before the first profile dispatch may already be current, and then
    // needs no second fetch.
    if (currentGuild_ && currentGuild_->Id() == *guildId) return;
    auto fetch = network_->GetGuild(*guildId);
    fetch->Then(this, [this](const GuildRecord& record) { OnGuildFetched(plat::New<Guild>(record)); });
    fetch->Fail(this, [this](const plat::Error&) { BecomeGuildless(); });
}

// Clears the local state only; the guild named in the social profile stays, and callers that want
// it gone call UpdateGuild("") themselves. The field is cleared before the dispatch so that a
// listener calling back into this service finds no guild.
void GuildService::BecomeGuildless() {
    currentGuild_ = nullptr;
    currentGuildProvider_->Dispatch(nullptr);
    StartRecommendations();
}

// Settles membership by looking for the player's own profile among the loaded member profiles, not
// by trusting the id that led here. The returned promise resolves in both outcomes, member or
// guildless, and fails only when the profiles can't be loaded, in which case the current guild is
// left as it was.
DonePromise GuildService::OnGuildFetched(const plat::Ref<Guild>& guild) {
    auto done = plat::MakePromise<>();
    std::vector<std::string> ids;
    for (const GuildMemberEntry& member : guild->Members()) ids.push_back(member.id);
    auto profiles = social_->GetProfiles(ids, AvatarLoadingMode::LoadOnBackground);
    profiles->Then(this, [this, guild, done](const std::vector<ProfileRef>& loaded) {
        guild->AddProfiles(loaded);
        const ProfileRef& own = social_->PlayerProfile().Data();
        // Without an own profile there is nothing to compare with, so the player counts as not a
        // member; null entries among the loaded profiles are passed over.
        const bool member = own && std::any_of(loaded.begin(), loaded.end(), [&](const ProfileRef& profile) {
                                return profile && profile->Id() == own->Id();
                            });
        if (member) {
            // Set ahead of the dispatch and the chat refresh, because CheckMemberChanges and
            // IsKicked act on chat items only while a current guild is set.
            currentGuild_ = guild;
            currentGuildProvider_->Dispatch(GuildRef(guild));
            social_->RefreshChat();
            network_->UpdateGuildPowerToLeaderboard(guild->Id(), guild->TotalPower());
            SetJoinQuest();
        } else {
            BecomeGuildless();
            // The server's member list outranks the profile here: a profile still naming this
            // guild is cleared, so that it agrees with the guildless state.
            social_->UpdateGuild("");
            social_->RefreshPersonalFeed();
        }
        done->Resolve();
    });
    // The members' profiles could not be had: the membership stays undecided, and whoever waits is told.
    profiles->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

// Runs on every successful guild fetch as well as on joining and creating, so it passes the fixed
// progress 1 instead of counting up.
void GuildService::SetJoinQuest() {
    if (!quests_) return;
    quests_->Ready()->Then(this, [this] { quests_->SetProgress(kJoinQuest, 1, false); });
}

void GuildService::StartRecommendations() {
    // The optional doubles as the "already started" mark: once engaged, even with an empty set,
    // later calls return at once. A player who becomes guildless again therefore keeps the earlier
    // ids and paging position, and the friends listener below is added only once.
    if (recommendedGuildIdSet_) return;
    recommendedGuildIdSet_.emplace();
    const int power = PlayerPower();
    auto open = network_->GetRecommendedGuilds(power, false, kOpenRecommendations);
    auto closed = network_->GetRecommendedGuilds(power, true, kClosedRecommendations);
    // Shared by the callbacks of both queries, which outlive this call. Two successes count 1,
    // then 2, and the second one publishes the ids.
    auto settled = std::make_shared<int>(0);
    auto collect = [this, power, settled](const Harrowdel::RecommendedGuilds& reply) {
        // The set removes ids returned by both queries, and guilds asking for more than the
        // player's power at the start are dropped.
        for (const RecommendedGuild& guild : reply.result)
            if (guild.powerRequirement <= power) recommendedGuildIdSet_->insert(guild.id);
        // After a failure has set the count to 2, a late success raises it to 3 and still
        // publishes its ids. In the reverse order, a success at 1 followed by a failure publishes
        // from the failure handler.
        if (++*settled < 2) return;
        recommendedGuildIds_.assign(recommendedGuildIdSet_->begin(), recommendedGuildIdSet_->end());
        kestrel::util::Collections::Shuffle(recommendedGuildIds_);
        fetchedRecommendedGuilds_ = 0;
        FetchMoreRecommendedGuilds();
    };
    auto fail = [this, settled](const plat::Error&) {
        // One failed query ends the waiting: the other's ids, if any came, are offered.
        if (*settled >= 2) return;
        *settled = 2;
        recommendedGuildIds_.assign(recommendedGuildIdSet_->begin(), recommendedGuildIdSet_->end());
        kestrel::util::Collections::Shuffle(recommendedGuildIds_);
        fetchedRecommendedGuilds_ = 0;
        FetchMoreRecommendedGuilds();
    };
    open->Then(this, collect);
    open->Fail(this, fail);
    closed->Then(this, collect);
    closed->Fail(this, fail);
    social_->Friends().AddListener(this, &GuildService::OnFriendsUpdated);
}

// Offers the guilds of friends alongside the recommended ones. They go straight into the stream
// and take no part in the paged id list.
void GuildService::OnFriendsUpdated(const kestrel::util::ItemList<ProfileRef>& friends) {
    // Friend guilds fetched earlier hold profiles of their own, so the newer copies are passed on
    // to each of them.
    for (const auto& [id, guild] : friendGuilds_)
        for (const ProfileRef& profile : friends)
            if (profile) guild->UpdateExistingProfile(profile);
    std::vector<std::string> ids;
    for (const ProfileRef& profile : friends) {
        if (!profile || !profile->Guild() || profile->Guild()->empty()) continue;
        // The insert succeeds once per guild, so friends sharing a guild and repeated dispatches
        // cause no second request: friends in g1, g1 and g2 give the ids g1 and g2, and the same
        // list next time gives none.
        if (requestedFriendGuilds_.insert(*profile->Guild()).second) ids.push_back(*profile->Guild());
    }
    if (ids.empty()) return;
    auto reply = network_->GetGuilds(ids);
    reply->Then(this, [this](const GuildsResponse& guilds) {
        const int power = PlayerPower();
        for (const GuildRecord& record : guilds.result) {
            auto guild = plat::New<Guild>(record);
            // Stored before the power check, so a guild that asks too much still receives profile
            // updates though it isn't offered.
            friendGuilds_.emplace(record.id, guild);
            if (guild->RequiredPower() > power) continue;
            std::vector<std::string> members;
            for (const GuildMemberEntry& member : guild->Members()) members.push_back(member.id);
            social_->GetProfiles(members, AvatarLoadingMode::None)
                ->Then(this, [this, guild](const std::vector<ProfileRef>& profiles) {
                    guild->AddProfiles(profiles);
                    recommended_->AddData(GuildRef(guild));
                });
        }
    });
}

// Requests one page of the shuffled ids and says whether ids remain after it. With a page size of
// 10 and 25 ids, the calls take 10, 10 and 5 and return true, true and false; a fourth finds
// nothing and returns false without a request.
bool GuildService::FetchMoreRecommendedGuilds() {
    const int total = static_cast<int>(recommendedGuildIds_.size());
    const int end = std::min(fetchedRecommendedGuilds_ + kPageSize, total);
    if (fetchedRecommendedGuilds_ >= end) return false;
    std::vector<std::string> page(recommendedGuildIds_.begin() + fetchedRecommendedGuilds_,
                                  recommendedGuildIds_.begin() + end);
    // Moved on before the reply arrives, so a second call made meanwhile asks for the next page
    // and not the same one.
    fetchedRecommendedGuilds_ = end;
    auto reply = network_->GetGuilds(page);
    reply->Then(this, [this](const GuildsResponse& guilds) {
        for (const GuildRecord& record : guilds.result) {
            auto guild = plat::New<Guild>(record);
            std::vector<std::string> ids;
            for (const GuildMemberEntry& member : guild->Members()) ids.push_back(member.id);
            social_->GetProfiles(ids, AvatarLoadingMode::None)
                ->Then(this, [this, guild](const std::vector<ProfileRef>& profiles) {
                    // A guild enters the stream only with its profiles in place, so the order of
                    // arrival follows the profile replies and not the order of the page.
                    guild->AddProfiles(profiles);
                    recommended_->AddData(GuildRef(guild));
                });
        }
    });
    return end < total;
}

GuildPromise GuildService::FetchGuildById(const std::string& guildId) {
    if (guildId.empty()) return FailedWith<GuildRef>("Invalid ID.");
    // The current guild is preferred to the cache because it is the copy that edits and refreshes
    // keep up to date.
    if (currentGuild_ && currentGuild_->Id() == guildId) {
        auto promise = plat::MakePromise<GuildRef>();
        promise->Resolve(GuildRef(currentGuild_));
        return promise;
    }
    if (auto cached = cachedGuilds_.find(guildId); cached != cachedGuilds_.end()) {
        auto promise = plat::MakePromise<GuildRef>();
        promise->Resolve(GuildRef(cached->second));
        return promise;
    }
    auto result = plat::MakePromise<GuildRef>();
    auto fetch = network_->GetGuild(guildId);
    fetch->Then(this, [this, result, guildId](const GuildRecord& record) {
        auto guild = plat::New<Guild>(record);
        // Entries aren't renewed or dropped here: later calls for this id get the same object.
        // Failed fetches leave no entry, so they can be tried again.
        cachedGuilds_.emplace(guildId, guild);
        std::vector<std::string> ids;
        for (const GuildMemberEntry& member : guild->Members()) ids.push_back(member.id);
        social_->GetProfiles(ids, AvatarLoadingMode::LoadAndWait)
            ->Then(this, [guild](const std::vector<ProfileRef>& profiles) { guild->AddProfiles(profiles); });
        result->Resolve(GuildRef(guild));
    });
    fetch->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

DonePromise GuildService::JoinGuild(const std::string& guildId, const std::string& password,
                                    std::optional<OpenJoinFail> onOpenJoinFail) {
    Player& player = *player_->Data();
    // A pending join request is withdrawn before anything else, even if the join is then refused.
    // CheckRequestStatus relies on this: when an accepted request leads here, this block is what
    // ends it.
    if (player.requestedGuild && !player.requestedGuild->empty()) {
        social_->SendMessage("HideRequest:" + PlayerId(), false);
        player.requestedGuild.reset();
        player_->Save(nullptr);
    }
    if (currentGuildProvider_->Data()) return Failed("Already joined to a guild");
    auto done = plat::MakePromise<>();
    // The server refuses a direct join of a closed guild, or of one asking for more power than the player's
    // profile states; the refusal fails the join, and the player stays where they were.
    auto join = network_->JoinGuild(guildId, password);
    join->Fail(this, [this, done, onOpenJoinFail, guildId, password](const plat::Error& error) {
        // With a password, or without a callback, the server's error goes to the caller as it is;
        // the guild is looked up only for a direct join whose caller wants to show it.
        if (!onOpenJoinFail || !password.empty()) {
            done->ReportFail(error);
            return;
        }
        // A direct join the server refused: the caller is shown the guild and why.
        auto known = network_->GetGuild(guildId);
        // If the guild can't be read either, the caller gets the error of the join, not of this
        // lookup.
        known->Fail(this, [done, error](const plat::Error&) { done->ReportFail(error); });
        known->Then(this, [done, onOpenJoinFail, error](const GuildRecord& record) {
            auto guild = plat::New<Guild>(record);
            onOpenJoinFail->Invoke(GuildRef(guild));
            if (guild->Closed())
                done->ReportFail(std::runtime_error("Tried to openly join a closed guild"));
            else
                done->ReportFail(std::runtime_error("Tried to openly join a guild with insufficient power"));
        });
    });
    join->Then(this, [this, done, guildId] {
        // Join, Leave and Kick posts up to this moment are covered by the record fetched below, so
        // CheckMemberChanges should not refresh because of them.
        lastUpdatedMemberlist_ = serverTime_->CurrentTime();
        // The chat may still show an old Kick of this player before the new Join post appears in
        // it; without this flag the next chat dispatch could undo the join.
        ignoreNextKickCheck_ = true;
        social_->UpdateGuild(guildId);
        auto fetch = network_->GetGuild(guildId);
        fetch->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
        fetch->Then(this, [this, done](const GuildRecord& record) {
            auto guild = plat::New<Guild>(record);
            SetJoinQuest();
            social_->SendMessage(ActivityText("Join"), true);
            // Raised before the guild becomes current, here and in CreateGuild, so a handler that
            // needs the guild itself has to wait for CurrentGuild().
            onGuildJoin_.Dispatch();
            if (analytics_) analytics_->Get<::Harrowdel::JoinGuild>()->Send();
            // The join that takes the last place is reported even if activity was reported before,
            // as the posted member count has just reached the maximum.
            if (guildFeature_ && guild->MemberCount() == guildFeature_->MaxGuildPlayers()) ReportActivity(true, guild);
            auto applied = OnGuildFetched(guild);
            applied->Then(this, [done] { done->Resolve(); });
            applied->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
        });
    });
    return done;
}

// Picks the owner to name to the server when someone leaves. If the leaver isn't the leader, the
// present leader is returned and ownership stays put; an empty string means nobody else is left.
std::string GuildService::NextOwner(const Guild& guild, const std::string& leaving) {
    const GuildMemberEntry* leader = nullptr;
    for (const GuildMemberEntry& member : guild.Members())
        if (member.role == GuildRole::Leader) leader = &member;
    if (leader && leader->id != leaving) return leader->id;
    // The leader leaves: the strongest of the others whose profile is loaded, else the first other member listed.
    std::string next;
    // Starts below zero so that a member with power 0 can still be chosen. The comparison is
    // strict, so a tie keeps the earlier one: powers 300, 500 and 500 give the second member.
    int best = -1;
    for (const ProfileRef& profile : guild.MemberProfiles()) {
        if (!profile || profile->PlayerId() == leaving) continue;
        if (profile->TotalPower() > best) {
            best = profile->TotalPower();
            next = profile->PlayerId();
        }
    }
    if (!next.empty()) return next;
    for (const GuildMemberEntry& member : guild.Members())
        if (member.id != leaving) return member.id;
    return "";
}

DonePromise GuildService::LeaveGuild() {
    if (!currentGuild_) {
        const ProfileRef& own = social_->PlayerProfile().Data();
        // The profile may name a guild that never became current, for instance after a failed
        // fetch; leaving then clears that name, though the call still fails.
        if (own && own->Guild() && !own->Guild()->empty()) social_->UpdateGuild("");
        return Failed("Not joined to any guild");
    }
    // Keeps the guild alive for the callback, which needs it after currentGuild_ has been cleared.
    plat::Ref<Guild> guild = currentGuild_;
    const std::string self = PlayerId();
    auto done = plat::MakePromise<>();
    // The successor is worked out before the request, while the leaver is still in the member
    // list.
    auto leave = network_->LeaveGuild(guild->Id(), NextOwner(*guild, self));
    leave->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    leave->Then(this, [this, guild, self, done] {
        const int count = guild->MemberCount();
        const int max = guildFeature_ ? guildFeature_->MaxGuildPlayers() : 0;
        // Only the leaves that empty the guild or free a place in a full one are posted. The
        // leaver is still counted, hence count - 1: a guild of 1 posts 0, and a full guild of 50
        // posts 49. Recommendations wait for this post to be answered.
        if (count == 1 || count == max) {
            reportedActivity_ = true;
            auto post = network_->PostGuildActivity(guild->Id(), guild->RequiredPower(), count - 1, guild->Closed());
            post->Then(this, [this] { StartRecommendations(); });
        } else {
            StartRecommendations();
        }
        social_->SendMessage(ActivityText("Leave"), false);
        social_->UpdateGuild("");
        guild->RemoveMember(self);
        currentGuild_ = nullptr;
        currentGuildProvider_->Dispatch(nullptr);
        if (analytics_) analytics_->Get<::Harrowdel::LeaveGuild>()->Send();
        done->Resolve();
    });
    return done;
}

DonePromise GuildService::KickPlayer(const std::string& playerName, const std::string& playerId) {
    if (!currentGuild_) return Failed("Not joined to any guild");
    auto done = plat::MakePromise<>();
    auto kick = network_->KickPlayer(currentGuild_->Id(), playerId);
    kick->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    kick->Then(this, [this, done, playerName, playerId] {
        // Posted only after the server has removed the player; the kicked player's client
        // recognises itself by the id in this text, through ShowsKick.
        social_->SendMessage(KickText(playerName, playerId), true);
        done->Resolve();
    });
    return done;
}

GuildPromise GuildService::CreateGuild(const std::string& guildName) {
    if (currentGuildProvider_->Data()) return FailedWith<GuildRef>("Already joined to a guild");
    GuildRecord record;
    record.name = guildName;
    // A new guild starts open and without a power requirement; the leader can change both with
    // UpdateGuildInfo.
    record.info = GuildInfo{false, 0};
    if (banners_)
        record.shield = {banners_->RandomPattern(), banners_->RandomPrimaryColor(), banners_->RandomSecondaryColor(),
                         banners_->RandomIcon(), banners_->RandomIconColor()};
    auto result = plat::MakePromise<GuildRef>();
    auto create = network_->CreateGuild(record);
    create->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    create->Then(this, [this, result](const GuildRecord& created) {
        auto guild = plat::New<Guild>(created);
        onGuildJoin_.Dispatch();
        if (analytics_) analytics_->Get<::Harrowdel::JoinGuild>()->Send();
        social_->UpdateGuild(guild->Id());
        // The fresh guild has no loaded profiles yet, so the creator's own is added directly,
        // without the member loading that OnGuildFetched does.
        if (const ProfileRef& own = social_->PlayerProfile().Data()) guild->AddProfile(own);
        currentGuild_ = guild;
        currentGuildProvider_->Dispatch(GuildRef(guild));
        ReportActivity(true, guild);
        SetJoinQuest();
        result->Resolve(GuildRef(guild));
    });
    return result;
}

// Shared gate of the three edits. It returns the guild and leaves `failed` untouched, or returns
// null with `failed` set, which the caller must then return. Having no guild or no loaded profile
// is refused with the same message as not being the leader.
plat::Ref<Guild> GuildService::LeaderGuild(DonePromise& failed) {
    const ProfileRef& own = social_->PlayerProfile().Data();
    if (!currentGuild_ || !own || currentGuild_->GetRole(*own) != GuildRole::Leader) {
        failed = Failed("Only guild Leader is allowed to update guild details");
        return nullptr;
    }
    return currentGuild_;
}

DonePromise GuildService::UpdateGuildInfo(bool closed, int requiredPower) {
    DonePromise failed;
    plat::Ref<Guild> guild = LeaderGuild(failed);
    if (!guild) return failed;
    GuildInfo info{closed, requiredPower};
    // Unchanged values succeed at once without a request; the other two edits do the same.
    if (info == guild->Info()) return plat::ResolvedPromise();
    auto done = plat::MakePromise<>();
    auto post = network_->UpdateGuildInfo(guild->Id(), info);
    post->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    post->Then(this, [this, guild, info, done] {
        guild->SetInfo(info);
        // Forced, because the closed flag and required power are part of the activity post and the
        // server's copy would otherwise be out of date. Description and shield aren't in it, so
        // their edits report unforced.
        ReportActivity(true, guild);
        done->Resolve();
    });
    return done;
}

DonePromise GuildService::UpdateGuildDescription(const std::string& description) {
    DonePromise failed;
    plat::Ref<Guild> guild = LeaderGuild(failed);
    if (!guild) return failed;
    if (description == guild->Description()) return plat::ResolvedPromise();
    auto done = plat::MakePromise<>();
    auto post = network_->UpdateGuildDescription(guild->Id(), description);
    post->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    post->Then(this, [this, guild, description, done] {
        guild->SetDescription(description);
        ReportActivity(false, guild);
        done->Resolve();
    });
    return done;
}

DonePromise GuildService::UpdateGuildShield(const std::string& shieldId, const std::string& shieldPrimaryColor,
                                            const std::string& shieldSecondaryColor, const std::string& iconId,
                                            const std::string& iconColor) {
    DonePromise failed;
    plat::Ref<Guild> guild = LeaderGuild(failed);
    if (!guild) return failed;
    GuildShieldData shield{shieldId, shieldPrimaryColor, shieldSecondaryColor, iconId, iconColor};
    if (shield == guild->Shield()) return plat::ResolvedPromise();
    auto done = plat::MakePromise<>();
    auto post = network_->UpdateGuildShield(guild->Id(), shield);
    post->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    post->Then(this, [this, guild, shield, done] {
        guild->SetShield(shield);
        ReportActivity(false, guild);
        done->Resolve();
    });
    return done;
}

// Unforced reports go out only while nothing has been reported by this service, forced ones each
// time. LeaveGuild posts for itself because its count has to leave out the departing player, but
// it sets the same flag.
void GuildService::ReportActivity(bool forced, const plat::Ref<Guild>& guild) {
    if (!guild || (!forced && reportedActivity_)) return;
    network_->PostGuildActivity(guild->Id(), guild->RequiredPower(), guild->MemberCount(), guild->Closed());
    reportedActivity_ = true;
}

DonePromise GuildService::RefreshGuildMembers() {
    if (!currentGuild_) return Failed("Not joined to any guild");
    auto done = plat::MakePromise<>();
    auto fetch = network_->GetGuild(currentGuild_->Id());
    fetch->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    fetch->Then(this, [this, done](const GuildRecord& record) {
        // Replaces the guild object instead of patching it. If the new record no longer includes
        // the player, the refresh ends in guildlessness and still counts as done.
        auto applied = OnGuildFetched(plat::New<Guild>(record));
        applied->Then(this, [done] { done->Resolve(); });
        applied->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    });
    return done;
}

void GuildService::RespondToGuildRequest(const std::string& playerId, bool accept) {
    if (!currentGuild_) return;
    // The empty string is the refusal: CheckRequestStatus on the asking player's side takes an
    // empty password as "no" and any other as the key to join with.
    social_->RespondToJoinGuildRequest(playerId, accept ? currentGuild_->Password() : "");
}

// Walks the chat from oldest to newest, the order it depends on, and reports the last state: Kick
// then own Join gives false, while Kick, own Join, Kick gives true. Joins by others don't lift the
// kick.
bool GuildService::ShowsKick(const std::vector<ChatFacts>& chat, const std::string& playerId) {
    bool kicked = false;
    for (const ChatFacts& item : chat) {
        if (!kicked)
            kicked = item.type == "Kick" && item.targetProfileId == playerId;
        else if (item.type == "Join" && item.ownMessage)
            kicked = false;
    }
    return kicked;
}

// The profile is cleared as well, since the server has already taken the player out and no
// LeaveGuild request will follow.
void GuildService::ApplyKick() {
    social_->UpdateGuild("");
    currentGuild_ = nullptr;
    currentGuildProvider_->Dispatch(nullptr);
    StartRecommendations();
}

// Reduces the chat to the plain values that ShowsKick and ShowsMemberChange test, keeping its
// order and skipping null items.
std::vector<ChatFacts> GuildService::Facts(const ChatItems& chat) {
    std::vector<ChatFacts> facts;
    for (const ChatItemRef& item : chat) {
        if (!item) continue;
        facts.push_back({std::string(ChatItemTypeName(item->ItemType())), item->OwnMessage(), item->TargetProfileId(),
                         item->CreatedAt()});
    }
    return facts;
}

// The time must be strictly later: with `since` at 12:00:00, a post of exactly 12:00:00 is ignored
// and one of 12:00:01 counts. The player's own posts never do.
bool GuildService::ShowsMemberChange(const std::vector<ChatFacts>& chat, DateTime since) {
    return std::any_of(chat.begin(), chat.end(), [since](const ChatFacts& item) {
        return item.createdAt > since && !item.ownMessage &&
               (item.type == "Join" || item.type == "Leave" || item.type == "Kick");
    });
}

void GuildService::CheckRequestStatus(const ChatItems& feed) {
    Player& player = *player_->Data();
    if (!player.requestedGuild || player.requestedGuild->empty()) return;
    for (const ChatItemRef& item : feed) {
        if (!item || item->ItemType() != ChatItemType::RequestResponse) continue;
        // Answers no newer than the pending request belong to an earlier one, possibly to the same
        // guild, and must not settle this one.
        if (item->CreatedAt() <= player.requestedGuildTime) continue;
        std::string guildId;
        std::string password;
        if (!ChatPostItem::ParseAcceptRequestString(item->Text(), guildId, password)) continue;
        if (guildId != *player.requestedGuild) continue;
        // A refusal only clears the saved request. An acceptance leaves that to JoinGuild, which
        // also withdraws the request from the chat.
        if (password.empty()) {
            player.requestedGuild.reset();
            player_->Save(nullptr);
        } else {
            JoinGuild(guildId, password, std::nullopt);
        }
        // A join or a refusal ends the request; later answers are for nothing.
        return;
    }
}

void GuildService::CheckMemberChanges(const ChatItems& chat) {
    if (!currentGuild_ || !ShowsMemberChange(Facts(chat), lastUpdatedMemberlist_)) return;
    // Stamped before the request, so that further chat dispatches with the same posts don't start
    // another refresh while this one is running.
    lastUpdatedMemberlist_ = serverTime_->CurrentTime();
    RefreshGuildMembers();
}

// Chat listener that IsKicked installs. The skip after a join applies to one dispatch only and not
// to direct calls of IsKicked.
void GuildService::CheckKickStatus(const ChatItems& chat) {
    if (ignoreNextKickCheck_) {
        ignoreNextKickCheck_ = false;
        return;
    }
    IsKicked(chat, true, std::nullopt);
}

bool GuildService::IsKicked(const ChatItems& chat, bool openPrompt, std::optional<plat::Callback<>> onPlayerKicked) {
    // Passing no callback keeps the stored one; CheckKickStatus depends on this to reach the
    // callback given by an earlier caller.
    if (onPlayerKicked) onPlayerKicked_ = std::move(onPlayerKicked);
    if (!listeningForKick_) {
        // Set before AddListener, so even a dispatch during registration could not add the
        // listener a second time.
        listeningForKick_ = true;
        social_->Chat().AddListener(this, &GuildService::CheckKickStatus);
    }
    // The server takes a Kick post only from the guild's leader, after the player is out.
    const bool kicked = ShowsKick(Facts(chat), PlayerId());
    // ApplyKick clears the current guild, so the same Kick post seen again neither repeats the
    // cleanup nor calls the callback. The return value still says kicked as long as the chat shows
    // it.
    if (kicked && currentGuild_) {
        ApplyKick();
        if (openPrompt && onPlayerKicked_) onPlayerKicked_->Invoke();
    }
    return kicked;
}

GuildRankingsPromise GuildService::FetchGuildRankings(int numberOfTopEntries) {
    if (!currentGuildProvider_->HasDispatched() || !currentGuild_) {
        kestrel::debug::Log::Error("[GuildService] Will not fetch rankings since the player is not in a guild.");
        return FailedWith<GuildRankingsPtr>("Not in a guild.");
    }
    const DateTime now = kestrel::util::UtcNow();
    // Both times come from the local UTC clock, and an age exactly equal to the allowed duration
    // still uses the cache. Without the guild feature there is no duration to compare with, so the
    // rankings are fetched.
    if (cachedRankings_ && guildFeature_ &&
        kestrel::util::Between(cachedRankingsTime_, now) <= guildFeature_->RankingsCacheDuration()) {
        auto promise = plat::MakePromise<GuildRankingsPtr>();
        promise->Resolve(GuildRankingsPtr(cachedRankings_));
        return promise;
    }
    auto result = plat::MakePromise<GuildRankingsPtr>();
    // Copied now because the second request starts later, when the player may have left and
    // currentGuild_ be null.
    const std::string guildId = currentGuild_->Id();
    auto top = network_->GetGuildLeaderboard(numberOfTopEntries, "");
    top->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    top->Then(this, [this, result, guildId](const GuildLeaderboardRankings& board) {
        auto rankings = std::make_shared<GuildRankings>();
        // Bounded by both the reply and the slots: a shorter board leaves the remaining slots at
        // their defaults, and surplus entries are dropped.
        for (std::size_t i = 0; i < board.result.size() && i < GuildRankings::kTopSlots; ++i)
            rankings->top[i] = board.result[i];
        auto own = network_->GetGuildRankOnLeaderboard(guildId);
        own->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
        own->Then(this, [this, result, rankings](const GuildRankResponse& rank) {
            rankings->self = rank.result;
            // Cached only when both requests have succeeded, so a partial result is never stored
            // and the next call after a failure asks again.
            cachedRankings_ = rankings;
            cachedRankingsTime_ = kestrel::util::UtcNow();
            result->Resolve(GuildRankingsPtr(rankings));
        });
    });
    return result;
}

}  // namespace Harrowdel
