#include "game/social/social_service_impl.h"

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>

#include "framework/core/log.h"
#include "game/data/game_settings.h"
#include "platform/core/resolved_promise.h"
#include "platform/device/crypto.h"

namespace Harrowdel {

using kestrel::debug::Log;
using kestrel::util::DateTime;

namespace {

constexpr const char* kNotInitialized = "Profile not initialized";
constexpr const char* kNoGuild = "Not joined to a guild";

// FNV-1a over the id's UTF-8 bytes: stable from run to run, unlike the standard library's hash.
std::int32_t StableHash(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

DonePromise Failed(const std::string& message) {
    auto promise = plat::MakePromise<>();
    promise->ReportFail(plat::Error(std::runtime_error(message)));
    return promise;
}

}  // namespace

SocialService::SocialService()
    : ready_(plat::MakePromise<>()),
      playerProfileProvider_(plat::New<kestrel::util::DataProvider<ProfileRef>>()),
      unreadChat_(plat::New<kestrel::util::DataProvider<int>>(0)),
      unreadBulletin_(plat::New<kestrel::util::DataProvider<int>>(0)),
      friends_(plat::New<kestrel::util::DataStream<ProfileRef>>(SocialProfileComparer::Instance(),
                                                                &SocialProfile::CompareContents)),
      chat_(plat::New<kestrel::util::DataStream<ChatItemRef>>()),
      personalFeed_(plat::New<kestrel::util::DataStream<ChatItemRef>>()),
      bulletin_(plat::New<kestrel::util::DataStream<BulletinItemRef>>()),
      lastActivityUpdate_(DateTime{}) {}

void SocialService::Init() {
    DatabaseIdProvider->AddListener(this, &SocialService::OnDatabaseId);
}

void SocialService::OnDatabaseId(const kestrel::network::OptionalText& id) {
    if (id) Login(*id);
}

std::string SocialService::LoginToken(const std::string& userId, const std::string& key) {
    if (userId.empty() || key.empty()) return "";
    std::vector<std::uint8_t> bytes(userId.size());
    for (std::size_t i = 0; i < userId.size(); ++i) {
        auto next = static_cast<std::uint8_t>(userId[(i + 1) % userId.size()]);
        bytes[i] = next ^ static_cast<std::uint8_t>(key[i % key.size()]);
    }
    return plat::crypto::Base64Encode(bytes);
}

std::int64_t SocialService::AnonymousNumber(const std::string& userId) {
    std::int64_t n = StableHash(userId) ^ static_cast<std::int32_t>(0x71C953A8);
    return n < 0 ? -n : n;
}

std::string SocialService::AnonymousName(std::int64_t number) {
    return "Player " + fmt::format("{:07}", number).substr(0, 7);
}

void SocialService::Login(const std::string& userId) {
    if (userId_ && *userId_ == userId) return;
    userId_ = userId;
    identity_ = SocialIdentity{VellumId, userId, LoginToken(userId, GameSettings::Deployment().socialTokenKey)};
    // The social activity-feed service is not logged in to in this edition; the identity waits for it.
    OnLoggedIn();
}

void SocialService::OnLoggedIn() {
    // Only a login, which sets the id first, leads here.
    if (!userId_) return;
    const std::string& id = *userId_;
    const Player& player = *PlayerRecord->Data();
    std::string name = player.playerName.value_or("");
    std::string avatarId = player.avatarId.value_or("");
    std::optional<std::int64_t> anonymous;
    if (name.empty()) {
        anonymous = AnonymousNumber(id);
        avatarId = Avatars->RandomAvatarId(static_cast<int>(*anonymous % 0x7FFFFFFF));
        name = AnonymousName(*anonymous);
    }
    // The profile lives with the service, not with the scene whose call logged in: the splash goes soon after.
    plat::Scope::Use use(OwnerScope());
    auto profile = plat::New<SocialProfile>(id, id, name, avatarId, PublicProperties{});
    profile->UpdatePlayerLevel(player.playerLevel, nullptr);
    playerProfile_ = profile;
    ProfileRef shown = profile;
    Avatars->LoadAvatar(shown, [this, anonymous](const ProfileRef& loaded) {
        // Before the collection arrived the pick from the id could not be made, and the loaded avatar is the
        // collection's first: the pick is made now, so that the player shows one portrait however the start-up's
        // loads fell.
        std::string picked =
            anonymous && loaded->AvatarUrl().empty() ? Avatars->RandomAvatarId(int(*anonymous % 0x7FFFFFFF)) : "";
        if (picked.empty() || !playerProfile_ || playerProfile_.Get() != loaded.Get()) {
            playerProfileProvider_->Dispatch(loaded);
            return;
        }
        playerProfile_->SetAvatarUrl(picked, std::nullopt);
        Avatars->LoadAvatar(loaded, [this](const ProfileRef& again) { playerProfileProvider_->Dispatch(again); });
    });
    userCache_[id] = shown;
    playerProfileProvider_->Dispatch(shown);
    ready_->Resolve();
    // The team's power, once the dice catalogue is there; until a die changes nothing else sets it.
    UpdateTotalPower();
}

plat::Ref<SocialProfile> SocialService::ProfileOrFail(DonePromise& failed) {
    if (!playerProfile_) failed = Failed(kNotInitialized);
    return playerProfile_;
}

DonePromise SocialService::SetUserInfo(const std::string& avatarId, const std::string& name) {
    if (name.empty()) {
        auto promise = plat::MakePromise<>();
        promise->ReportFail(plat::Error(std::invalid_argument("SetUserInfo called with empty name")));
        return promise;
    }
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    if (avatarId == profile->AvatarId() && name == profile->Name()) return plat::ResolvedPromise();
    Player& player = *PlayerRecord->Data();
    player.avatarId = avatarId;
    player.playerName = name;
    profile->SetName(name);
    // TODO(guilds): the Facebook id of the player's social-media account, once an edition logs in to one.
    profile->SetAvatarUrl(avatarId, std::nullopt);
    ProfileRef shown = profile;
    Avatars->LoadAvatar(shown, [this](const ProfileRef& loaded) { playerProfileProvider_->Dispatch(loaded); });
    return plat::ResolvedPromise();
}

DonePromise SocialService::UpdateProgress() {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    const Player& player = *PlayerRecord->Data();
    int normal = player.progression.GetTotalProgress(ProgressionMode::Normal);
    int hard = player.progression.GetTotalProgress(ProgressionMode::Hard);
    if (normal == profile->GetProgress(ProgressionMode::Normal) && hard == profile->GetProgress(ProgressionMode::Hard))
        return plat::ResolvedPromise();
    // The update is assembled for the social service's public properties; this edition sends none.
    PropertyUpdate update;
    profile->UpdateProgress(normal, hard, &update);
    return plat::ResolvedPromise();
}

DonePromise SocialService::UpdatePlayerLevel() {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    int level = PlayerRecord->Data()->playerLevel;
    if (profile->PlayerLevel() == level) return plat::ResolvedPromise();
    PropertyUpdate update;
    profile->UpdatePlayerLevel(level, &update);
    return plat::ResolvedPromise();
}

DonePromise SocialService::UpdateTotalPower() {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    // The power needs the dice catalogue's progression, which the counter waits for.
    auto done = plat::MakePromise<>();
    plat::Ref<IStatCounter> counter = StatCounter.Get();
    counter->Ready()
        ->Then(this,
               [this, counter, done] {
                   std::vector<Dice> dice;
                   for (const auto& die : PlayerRecord->Data()->dice)
                       if (die) dice.push_back(*die);
                   const int power = counter->GetTotalPowerScore(dice);
                   if (playerProfile_ && power != playerProfile_->TotalPower()) {
                       // Assembled for the public properties, which this edition does not send.
                       PropertyUpdate update;
                       playerProfile_->UpdatePlayerPower(power, &update);
                   }
                   done->Resolve();
               })
        .Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

DonePromise SocialService::UpdatePatronStatus() {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    bool patron = PlayerRecord->Data()->spending.status == PlayerSpendingStatus::Spender;
    if (patron != profile->Patron()) profile->SetPatron(patron);
    return plat::ResolvedPromise();
}

DonePromise SocialService::UpdateGuild(const std::string&) {
    return plat::ResolvedPromise();
}

DonePromise SocialService::AddTournamentScores(const std::string& tournament, int period, int score, int maxSize,
                                               const std::string& spanningTournament, int spanningPeriod,
                                               int spanningScore, int spanningMaxSize) {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    profile->AddTournamentScores(tournament, period, score, maxSize);
    profile->AddTournamentScores(spanningTournament, spanningPeriod, spanningScore, spanningMaxSize);
    profile->RemoveOldTournamentScores(tournament, spanningTournament);
    return plat::ResolvedPromise();
}

DonePromise SocialService::UpdateTitanScore(int titanDamage, const std::string& titanBattleId) {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    int total = titanDamage;
    if (profile->LastTitanBattle() == titanBattleId) total += profile->TitanDamage();
    PropertyUpdate update;
    profile->UpdateTitanScore(total, titanBattleId, &update);
    return plat::ResolvedPromise();
}

DonePromise SocialService::UpdateActivity() {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    DateTime now = kestrel::util::UtcNow();
    if (lastActivityUpdate_.ticks != 0 && kestrel::util::Between(lastActivityUpdate_, now) <= kActivityInterval)
        return plat::ResolvedPromise();
    PropertyUpdate update;
    profile->UpdateLastActivity(&update, now);
    lastActivityUpdate_ = now;
    return plat::ResolvedPromise();
}

void SocialService::MarkChatMessagesRead() {
    PlayerRecord->Data()->lastReadGuildMsg = ServerTime->CurrentTime();
    unreadChat_->Dispatch(0);
}

DateTime SocialService::LastBulletinMessageReadTime() const {
    return PlayerRecord->Data()->lastReadPost;
}

void SocialService::MarkBulletinMessagesRead() {
    PlayerRecord->Data()->lastReadPost = ServerTime->CurrentTime();
    // TODO(guilds): recount the bulletin's unread and unclaimed items; the bulletin stays empty in this edition.
    unreadBulletin_->Dispatch(0);
}

DonePromise SocialService::SendMessage(const std::string&, bool) {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    if (!profile->Guild()) return Failed(kNoGuild);
    // TODO(guilds): post the message to the guild's chat topic.
    return plat::ResolvedPromise();
}

void SocialService::RefreshFriends() {
    if (!playerProfile_ || !ServerTime->IsSynchronized()) return;
    DateTime now = ServerTime->CurrentTime();
    if (kestrel::util::Between(lastFriendRefreshTime_, now) <= FriendRefreshTime) return;
    lastFriendRefreshTime_ = now;
    friendOffset_.reset();
    friendCount_ = 0;
    // TODO(guilds): page through the social service's friends, MAX_FRIENDS_PER_REQUEST at a time, kMaxFriends in all.
}

ProfileRef SocialService::GetFriend(const std::string& id) {
    if (!friends_->HasDispatched()) {
        Log::Error(fmt::format("[SocialService] GetFriend (id: {}) called when friends.Data is null", id));
        return nullptr;
    }
    if (id.empty()) return nullptr;
    for (auto& friendProfile : friends_->Data())
        if (friendProfile && friendProfile->Id() == id) return friendProfile;
    return nullptr;
}

ProfileRef SocialService::GetOrCreateProfile(const PublicUser& user) {
    auto vellum = user.identities.find(VellumId);
    if (vellum != user.identities.end()) {
        if (auto cached = userCache_.find(vellum->second); cached != userCache_.end()) return cached->second;
    }
    return CreateSocialProfile(user, true);
}

ProfileRef SocialService::CreateSocialProfile(const PublicUser& user, bool addToCache) {
    auto vellum = user.identities.find(VellumId);
    if (vellum == user.identities.end() || vellum->second.empty()) {
        Log::Error(fmt::format("[SocialService] User does not have vellum ID (user: {})", user.id));
        return nullptr;
    }
    std::optional<std::string> fbId;
    if (auto fb = user.identities.find(SocialMediaId); fb != user.identities.end()) fbId = fb->second;
    plat::Scope::Use use(OwnerScope());
    ProfileRef profile = plat::New<SocialProfile>(vellum->second, user, fbId);
    if (addToCache) userCache_[vellum->second] = profile;
    return profile;
}

bool SocialService::IsFriend(const ProfileRef& profile) {
    // Before any friends list arrived (and in this edition none does) nobody is a friend; that is no error.
    return profile && friends_->HasDispatched() && GetFriend(profile->Id());
}

void SocialService::LoadAvatar(const ProfileRef& profile, AvatarLoadingMode mode,
                               IAvatarService::Completion onComplete) {
    switch (mode) {
        case AvatarLoadingMode::LoadAndWait:
            Avatars->LoadAvatar(profile, std::move(onComplete));
            return;
        case AvatarLoadingMode::LoadOnBackground:
            Avatars->LoadAvatar(profile, nullptr);
            break;
        case AvatarLoadingMode::None:
            break;
    }
    if (onComplete) onComplete(profile);
}

ProfilesPromise SocialService::GetProfiles(const std::vector<std::string>& users, AvatarLoadingMode mode) {
    std::vector<std::string> missing = users;
    std::vector<ProfileRef> result;
    for (auto it = missing.size(); it-- > 0;) {
        auto found = userCache_.find(missing[it]);
        if (found == userCache_.end()) continue;
        if (!found->second->Avatar()) LoadAvatar(found->second, mode, nullptr);
        result.push_back(found->second);
        missing.erase(missing.begin() + static_cast<std::ptrdiff_t>(it));
    }
    auto promise = plat::MakePromise<std::vector<ProfileRef>>();
    promise->Resolve(result);
    return promise;
}

ProfileRef SocialService::GenerateFakeProfile(const std::string& id, int playerLevel, int totalPower) {
    std::int64_t n = AnonymousNumber(id);
    // Cached for every later scene, so made in the service's own scope.
    plat::Scope::Use use(OwnerScope());
    auto profile =
        plat::New<SocialProfile>(id, AnonymousName(n), Avatars->RandomAvatarId(static_cast<int>(n % 0x7FFFFFFF)));
    profile->UpdatePlayerLevel(playerLevel, nullptr);
    profile->UpdatePlayerPower(totalPower, nullptr);
    ProfileRef shown = profile;
    Avatars->LoadAvatar(shown, nullptr);
    userCache_[id] = shown;
    return shown;
}

DonePromise SocialService::AddFriend(const ProfileRef&) {
    return plat::ResolvedPromise();
}

DonePromise SocialService::RemoveFriend(const ProfileRef& profile) {
    if (!IsFriend(profile)) return plat::ResolvedPromise();
    // TODO(guilds): remove the friend at the social service.
    return plat::ResolvedPromise();
}

DonePromise SocialService::JoinGuildRequest(const std::string&) {
    return plat::ResolvedPromise();
}

DonePromise SocialService::RespondToJoinGuildRequest(const std::string&, const std::string&) {
    return plat::ResolvedPromise();
}

// No feed reaches this edition's service: no report is posted and nothing is liked or claimed.
void SocialService::PostTitanReport(const plat::Ref<ITitanInstance>&, const std::vector<ProfileRef>&) {}

DonePromise SocialService::Like(const BulletinItemRef&) {
    return plat::ResolvedPromise();
}

void SocialService::Claim(const BulletinItemRef&) {
    // TODO(social): grant the post's reward (shards to its die, else the inventory) and save at once, once bulletin
    // items carry their reward.
}

}  // namespace Harrowdel
