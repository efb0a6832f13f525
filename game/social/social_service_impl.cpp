/*
 * Turns a dispatched database id into a local profile, then carries changes of the player record
 * into that profile and, where a feed is set, into the player's public properties. Without a feed,
 * login shows the profile and resolves Ready at once; with one, the player's own public user is
 * read first. Update operations change the profile and mostly hand a PropertyUpdate to Send, which
 * keeps refused ones for later. Chat, friends and GetProfiles share the profiles in userCache_,
 * keyed by player id. Answers can arrive after a change of guild or a newer refresh, so several
 * callbacks check before using them.
 */
#include "game/social/social_service_impl.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "framework/backend/network/retry_policy.h"
#include "framework/core/log.h"
#include "game/data/game_settings.h"
#include "platform/core/resolved_promise.h"
#include "platform/device/crypto.h"

namespace Harrowdel {

using kestrel::debug::Log;
using kestrel::util::DateTime;

namespace {

// The failure text of operations called before a login has made the local profile.
constexpr const char* kNotInitialized = "Profile not initialized";
constexpr const char* kNoGuild = "Not joined to a guild";

// FNV-1a over the id's UTF-8 bytes: stable from run to run, unlike the standard library's hash.
std::int32_t StableHash(const std::string& text) {
    // Unsigned, so that the multiplication wraps modulo 2^32; overflow of a signed integer would
    // be undefined.
    std::uint32_t hash = 2166136261u;
    // Read as unsigned char, since a plain char may be signed: a byte above 127 would then be
    // sign-extended, and the hash of a non-ASCII id would differ between platforms.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Hashes with the top bit set come out negative, which AnonymousNumber has to allow for.
    return static_cast<std::int32_t>(hash);
}

// Gives a promise that has already failed, so that an operation reports a refusal the same way as
// a failure that comes later.
DonePromise Failed(const std::string& message) {
    auto promise = plat::MakePromise<>();
    promise->ReportFail(plat::Error(std::runtime_error(message)));
    return promise;
}

}  // namespace

// ready_ exists from the start, so it can be waited on before any login. The friends stream tells
// profiles apart by id and takes CompareContents to see whether one with the same id looks
// different. The zero lastActivityUpdate_ means that no activity has been recorded yet, which lets
// the first UpdateActivity through.
SocialService::SocialService()
    : ready_(plat::MakePromise<>()),
      playerProfileProvider_(plat::New<kestrel::util::DataProvider<ProfileRef>>()),
      unreadChat_(plat::New<kestrel::util::DataProvider<int>>(0)),
      unreadBulletin_(plat::New<kestrel::util::DataProvider<int>>(0)),
      friends_(plat::New<kestrel::util::DataStream<ProfileRef>>(SocialProfileComparer::Instance(),
                                                                &SocialProfile::CompareContents)),
      chat_(plat::New<kestrel::util::DataStream<ChatItemRef>>(
          kestrel::util::StringIdEqualityComparer<ChatItemRef>::Instance())),
      personalFeed_(plat::New<kestrel::util::DataStream<ChatItemRef>>(
          kestrel::util::StringIdEqualityComparer<ChatItemRef>::Instance())),
      bulletin_(plat::New<kestrel::util::DataStream<BulletinItemRef>>()),
      lastActivityUpdate_(DateTime{}) {}

void SocialService::Init() {
    DatabaseIdProvider->AddListener(this, &SocialService::OnDatabaseId);
}

// An absent id is passed over: the present login and its profile stay as they are.
void SocialService::OnDatabaseId(const kestrel::network::OptionalText& id) {
    if (id) Login(*id);
}

// Byte i of the token is the id's following byte, wrapping round at the end, xored with byte i of
// the repeated key; the bytes then go out as Base64. For the id "ab" and the key "k" that is
// 0x62^0x6B = 0x09 and 0x61^0x6B = 0x0A, so "CQo=". An empty id or key gives an empty token, which
// also keeps the remainders from dividing by zero.
std::string SocialService::LoginToken(const std::string& userId, const std::string& key) {
    if (userId.empty() || key.empty()) return "";
    std::vector<std::uint8_t> bytes(userId.size());
    for (std::size_t i = 0; i < userId.size(); ++i) {
        auto next = static_cast<std::uint8_t>(userId[(i + 1) % userId.size()]);
        bytes[i] = next ^ static_cast<std::uint8_t>(key[i % key.size()]);
    }
    return plat::crypto::Base64Encode(bytes);
}

// The same id gives the same number on each run, so a nameless player keeps one name. The xor is
// done in 32 bits and widened before the sign is dropped, because the lowest value, -2147483648,
// has no positive counterpart in 32 bits. The result lies between 0 and 2147483648.
std::int64_t SocialService::AnonymousNumber(const std::string& userId) {
    std::int64_t n = StableHash(userId) ^ static_cast<std::int32_t>(0x71C953A8);
    return n < 0 ? -n : n;
}

// Pads to seven digits and cuts longer numbers to their first seven: 42 gives "Player 0000042" and
// 2147483648 gives "Player 2147483". Names are therefore not unique, as 2147483 gives that last
// one too.
std::string SocialService::AnonymousName(std::int64_t number) {
    return "Player " + fmt::format("{:07}", number).substr(0, 7);
}

void SocialService::Login(const std::string& userId) {
    // The same id dispatched again must change nothing: going on would put a freshly built profile
    // in place of the one in use.
    if (userId_ && *userId_ == userId) return;
    userId_ = userId;
    // The id and the identity are set before OnLoggedIn, which reads the id to build the profile.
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
    // A record without a name gets both name and avatar from the id, even if it holds an avatar
    // id. The remainder keeps the number within an int: 2147483648 becomes 1, where a plain cast
    // would turn negative. The made-up values are not written to the record.
    if (name.empty()) {
        anonymous = AnonymousNumber(id);
        avatarId = Avatars->RandomAvatarId(static_cast<int>(*anonymous % 0x7FFFFFFF));
        name = AnonymousName(*anonymous);
    }
    // The profile lives with the service, not with the scene whose call logged in: the splash goes soon after.
    plat::Scope::Use use(OwnerScope());
    // The id serves as player id and profile id alike, and the properties start empty: what the
    // feed knows is filled in later by ReadOwnUser.
    auto profile = plat::New<SocialProfile>(id, id, name, avatarId, PublicProperties{});
    // Given no update to fill, the level is only set in the profile and nothing is sent.
    profile->UpdatePlayerLevel(player.playerLevel, nullptr);
    playerProfile_ = profile;
    ProfileRef shown = profile;
    // This callback may run after the rest of the login, so it checks the state it finds. With a
    // feed and ready_ still open it does nothing, because ReadOwnUser dispatches the profile
    // itself when it finishes.
    Avatars->LoadAvatar(shown, [this, anonymous](const ProfileRef& loaded) {
        // With the feed, nobody sees the profile before the feed told its guild.
        if (Feed && !ready_->IsResolved()) return;
        // Before the collection arrived the pick from the id could not be made, and the loaded avatar is the
        // collection's first: the pick is made now, so that the player shows one portrait however the start-up's
        // loads fell.
        std::string picked =
            anonymous && loaded->AvatarUrl().empty() ? Avatars->RandomAvatarId(int(*anonymous % 0x7FFFFFFF)) : "";
        // The second load is for a pick that could be made while the loaded profile is still the
        // local one; a later login may have replaced it.
        if (picked.empty() || !playerProfile_ || playerProfile_.Get() != loaded.Get()) {
            playerProfileProvider_->Dispatch(loaded);
            return;
        }
        playerProfile_->SetAvatarUrl(picked, std::nullopt);
        Avatars->LoadAvatar(loaded, [this](const ProfileRef& again) { playerProfileProvider_->Dispatch(again); });
    });
    // Cached under the player's own id, so that the player's own chat messages resolve to this
    // very object and not to a second profile made from the feed's data.
    userCache_[id] = shown;
    if (Feed) {
        // The feed's name and avatar follow the device's player; its level, power and progress are the device's
        // too, sent once the power is counted.
        Feed->UpdateUser(name, avatarId);
        // Set before the own user is read, so that the profile already holds the device's progress
        // when the end of that read builds its update.
        profile->UpdateProgress(player.progression.GetTotalProgress(ProgressionMode::Normal),
                                player.progression.GetTotalProgress(ProgressionMode::Hard), nullptr);
        // Leaves without dispatching or resolving: both wait until the read has succeeded or
        // failed.
        ReadOwnUser(id);
        return;
    }
    // Dispatched before ready_ resolves, so whoever waits for Ready finds the profile in the
    // provider.
    playerProfileProvider_->Dispatch(shown);
    ready_->Resolve();
    // The team's power, once the dice catalogue is there; until a die changes nothing else sets it.
    UpdateTotalPower();
}

void SocialService::ReadOwnUser(const std::string& id) {
    // The common end of the read, run on success and on failure, so that a feed that does not
    // answer cannot hold up the start.
    auto finish = [this] {
        // Does its work once: a further pass would resolve ready_ again and repeat the sending.
        if (ready_->IsResolved()) return;
        playerProfileProvider_->Dispatch(ProfileRef(playerProfile_));
        ready_->Resolve();
        // Waits for the power so that the level goes out after it. The profile's own level is
        // written back through the profile because the service's UpdatePlayerLevel would find it
        // equal to the record's and send nothing.
        UpdateTotalPower()->Then(this, [this] {
            if (!playerProfile_) return;
            PropertyUpdate update;
            playerProfile_->UpdatePlayerLevel(playerProfile_->PlayerLevel(), &update);
            Send(update);
        });
    };
    auto users = Feed->GetUsers({id});
    users->Then(this, [this, id, finish](const std::vector<PublicUser>& found) {
        for (const PublicUser& user : found) {
            // Only the entry with the player's own id counts. An answer without one leaves the
            // profile as login made it, and finish still runs.
            if (user.id != id || !playerProfile_) continue;
            const PublicProperties& properties = user.publicProperties;
            // Values from the feed are stored with no update, since sending them back would only
            // repeat what the server holds.
            if (auto guild = properties.find(SocialProfile::GuildId); guild != properties.end())
                playerProfile_->SetGuild(guild->second, nullptr);
            // Damage and battle are taken only as a pair: UpdateTitanScore adds to the stored
            // damage when the battle is the same, so damage without its battle could not be used.
            // A damage text that is no integer counts as 0.
            auto damage = properties.find(SocialProfile::TitanDamageId);
            auto battle = properties.find(SocialProfile::LastTitanBattleId);
            if (damage != properties.end() && battle != properties.end())
                playerProfile_->UpdateTitanScore(PlayerProgressProperties::LoadValue(properties, damage->first),
                                                 battle->second, nullptr);
        }
        finish();
    });
    // Without an answer the player is taken as guildless for this run; the server still knows the membership and
    // refuses a second one.
    users->Fail(this, [finish](const plat::Error& error) {
        Log::Error(fmt::format("[SocialService] The own public user could not be read: {}", error.What()));
        finish();
    });
}

void SocialService::Send(const PropertyUpdate& update) {
    // An empty update sends nothing, not even properties held back from earlier; those wait for
    // the next update with content.
    if (!Feed || update.Empty()) return;
    // An update the feed did not take goes out again with the next one, so that a moment without the server leaves
    // no stale level, power or progress on the player's public user.
    PropertyUpdate sending = std::move(unsentProperties_);
    // A moved-from container holds unspecified content, so the member is reset explicitly. This
    // comes before the request, whose failure merges with whatever it finds here.
    unsentProperties_ = {};
    // Held values go in first so that the new ones win. With lastActivity and a titanDamage of 40
    // held back, a new titanDamage of 70 sends that lastActivity together with 70.
    sending.Merge(update);
    Feed->UpdateProperties(sending)->Fail(this, [this, sending](const plat::Error& error) {
        Log::Warning(
            fmt::format("[SocialService] Public properties not sent, kept for the next update: {}", error.What()));
        // What lies in unsentProperties_ by now came from a later update that failed sooner, so it
        // is merged on top. If updates with damage 40 and then 70 are both under way and the
        // second fails first, 70 is kept; merged the other way round, the old 40 would return.
        PropertyUpdate held = sending;
        held.Merge(unsentProperties_);
        unsentProperties_ = std::move(held);
    });
}

// Gives the profile, or null with the promise set to a failure that the caller must return. When
// there is a profile the promise stays untouched, so it may be used only after a null.
plat::Ref<SocialProfile> SocialService::ProfileOrFail(DonePromise& failed) {
    if (!playerProfile_) failed = Failed(kNotInitialized);
    return playerProfile_;
}

DonePromise SocialService::SetUserInfo(const std::string& avatarId, const std::string& name) {
    // An empty name is refused because login takes it as the mark of a player who has not chosen
    // one, and would make up a name and avatar at the next start.
    if (name.empty()) {
        auto promise = plat::MakePromise<>();
        promise->ReportFail(plat::Error(std::invalid_argument("SetUserInfo called with empty name")));
        return promise;
    }
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    // For a picture address AvatarId gives "fb", so asking again for "fb" under the same name
    // counts as no change.
    if (avatarId == profile->AvatarId() && name == profile->Name()) return plat::ResolvedPromise();
    Player& player = *PlayerRecord->Data();
    player.avatarId = avatarId;
    player.playerName = name;
    profile->SetName(name);
    // The Facebook id goes along only when the player's user info is there; without it no picture
    // address can be made from "fb".
    profile->SetAvatarUrl(avatarId, playerUserInfo_ ? std::optional<std::string>(playerUserInfo_->Id()) : std::nullopt);
    if (Feed) Feed->UpdateUser(name, avatarId);
    ProfileRef shown = profile;
    // The promise returned below does not wait for this load: views get the new avatar through the
    // provider's dispatch.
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
    // The profile serves as the memory of what was last written. Both values go out when either
    // differs: with 12 and 3 in the record and 12 and 2 in the profile, the update is made from 12
    // and 3.
    if (normal == profile->GetProgress(ProgressionMode::Normal) && hard == profile->GetProgress(ProgressionMode::Hard))
        return plat::ResolvedPromise();
    // The update is assembled for the social service's public properties; only the feed's edition sends it.
    PropertyUpdate update;
    profile->UpdateProgress(normal, hard, &update);
    Send(update);
    return plat::ResolvedPromise();
}

DonePromise SocialService::UpdatePlayerLevel() {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    int level = PlayerRecord->Data()->playerLevel;
    // Skips the update when the profile already shows the record's level. The promise resolves
    // without waiting for the feed; a failed sending is left to Send.
    if (profile->PlayerLevel() == level) return plat::ResolvedPromise();
    PropertyUpdate update;
    profile->UpdatePlayerLevel(level, &update);
    Send(update);
    return plat::ResolvedPromise();
}

DonePromise SocialService::UpdateTotalPower() {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    // The power needs the dice catalogue's progression, which the counter waits for.
    auto done = plat::MakePromise<>();
    // The callbacks hold this reference, so the counter they use outlives this call however late
    // it becomes ready.
    plat::Ref<IStatCounter> counter = StatCounter.Get();
    counter->Ready()
        ->Then(this,
               [this, counter, done] {
                   // Empty dice slots are skipped, and the dice are gathered when the counter is
                   // ready, so changes made during the wait are counted.
                   std::vector<Dice> dice;
                   for (const auto& die : PlayerRecord->Data()->dice)
                       if (die) dice.push_back(*die);
                   const int power = counter->GetTotalPowerScore(dice);
                   if (playerProfile_ && power != playerProfile_->TotalPower()) {
                       // Assembled for the public properties, which this edition does not send.
                       PropertyUpdate update;
                       playerProfile_->UpdatePlayerPower(power, &update);
                       Send(update);
                   }
                   // Resolves even when the power was unchanged, because the login's later steps
                   // wait for this promise and not for a change.
                   done->Resolve();
               })
        .Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

DonePromise SocialService::UpdatePatronStatus() {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    // The flag is set in the profile alone; no property update is built for it.
    bool patron = PlayerRecord->Data()->spending.status == PlayerSpendingStatus::Spender;
    if (patron != profile->Patron()) profile->SetPatron(patron);
    return plat::ResolvedPromise();
}

DonePromise SocialService::UpdateGuild(const std::string& guildId) {
    // The edition's profile keeps no guild; with the feed the guild is a public property, read again at each start.
    if (!Feed) return plat::ResolvedPromise();
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    // Goes to the feed directly and not through Send, so that the caller gets the feed's own
    // answer and learns of a refusal. The profile has already taken the new guild by then.
    PropertyUpdate update;
    profile->SetGuild(guildId, &update);
    // On a change of guild the old chat must go at once. Clearing chatGuild_ also makes a chat
    // answer still under way count as outdated, and the zero position has the next chat read start
    // from the beginning.
    if (guildId != chatGuild_) {
        chatGuild_.clear();
        chatAfterMs_ = 0;
        chat_->ClearData();
    }
    return Feed->UpdateProperties(update);
}

DonePromise SocialService::AddTournamentScores(const std::string& tournament, int period, int score, int maxSize,
                                               const std::string& spanningTournament, int spanningPeriod,
                                               int spanningScore, int spanningMaxSize) {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    // Both scores are in place before the old tournaments are dropped, and both names are given to
    // that step so that neither is removed. With periods 4, 5 and 6 kept and a size of 3, adding
    // period 7 leaves 5, 6 and 7.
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
    // The damage passed in is an addition within one battle. With 300 stored for "b7", a further
    // 200 for "b7" makes 500, while 200 for "b8" starts again at 200. A profile with no battle yet
    // matches none.
    if (profile->LastTitanBattle() == titanBattleId) total += profile->TitanDamage();
    PropertyUpdate update;
    profile->UpdateTitanScore(total, titanBattleId, &update);
    Send(update);
    return plat::ResolvedPromise();
}

DonePromise SocialService::UpdateActivity() {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    DateTime now = kestrel::util::UtcNow();
    // The zero test comes first, as nothing has been recorded to measure from. A call exactly one
    // interval after the last is still skipped.
    if (lastActivityUpdate_.ticks != 0 && kestrel::util::Between(lastActivityUpdate_, now) <= kActivityInterval)
        return plat::ResolvedPromise();
    PropertyUpdate update;
    profile->UpdateLastActivity(&update, now);
    Send(update);
    // Noted whether or not the sending succeeds, since Send holds a failed update for the next
    // one.
    lastActivityUpdate_ = now;
    return plat::ResolvedPromise();
}

void SocialService::MarkChatMessagesRead() {
    // Moves the mark from which ReadActivities counts unread messages. The record is changed in
    // memory only; no save is asked for here.
    PlayerRecord->Data()->lastReadGuildMsg = ServerTime->CurrentTime();
    unreadChat_->Dispatch(0);
}

DateTime SocialService::LastBulletinMessageReadTime() const {
    return PlayerRecord->Data()->lastReadPost;
}

void SocialService::MarkBulletinMessagesRead() {
    const DateTime lastRead = ServerTime->CurrentTime();
    PlayerRecord->Data()->lastReadPost = lastRead;
    // A post whose reward waits to be claimed stays unread once read.
    int unread = 0;
    // Before its first dispatch the stream has no list to walk, so the count stays 0.
    if (bulletin_->HasDispatched())
        for (const BulletinItemRef& item : bulletin_->Data())
            if (item && item->IsUnread(lastRead)) ++unread;
    unreadBulletin_->Dispatch(unread);
}

DonePromise SocialService::SendMessage(const std::string& message, bool addToChat) {
    DonePromise failed;
    auto profile = ProfileOrFail(failed);
    if (!profile) return failed;
    // Checked before the feed, so a guildless player gets a failure in either edition.
    if (!profile->Guild() || profile->Guild()->empty()) return Failed(kNoGuild);
    if (!Feed) return plat::ResolvedPromise();
    auto done = plat::MakePromise<>();
    // Copied because the profile's guild can change before the answer comes, and the message
    // belongs to the guild it was posted to.
    const std::string guild = *profile->Guild();
    auto post = Feed->Post(guild, message);
    // Before the first chat read chatGuild_ is empty and takes this guild, so the message shows
    // immediately. The read position is left alone, so the next refresh still fetches the older
    // messages. If another guild's chat is open by now, the message is posted but not shown.
    post->Then(this, [this, done, addToChat, guild](const SocialActivity& activity) {
        // Shown at once in the chat of that guild; the next read keeps it once.
        if (addToChat && chatGuild_.empty()) chatGuild_ = guild;
        if (addToChat && guild == chatGuild_)
            if (ChatItemRef item = ToChatItem(activity)) chat_->AddData(item);
        done->Resolve();
    });
    post->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

// Gives null when no item can be made, so callers check before adding. Ownership is decided by
// player id; an author without a usable profile never counts as the player.
ChatItemRef SocialService::ToChatItem(const SocialActivity& activity) {
    ProfileRef sender = GetOrCreateProfile(activity.author);
    const bool own = userId_ && sender && sender->PlayerId() == *userId_;
    return ChatPostItem::Create(activity, sender, own);
}

// The position is captured by reference and written when the answer arrives, so callers must pass
// a member of the service, never a local variable. The topic is copied, which lets the callback
// notice that chatGuild_ has changed since. countUnread also marks the guild chat: only there are
// the topic checked and the counter dispatched.
void SocialService::ReadActivities(const std::string& topic, std::int64_t& afterMs,
                                   const plat::Ref<kestrel::util::DataStream<ChatItemRef>>& stream, bool countUnread) {
    auto read = Feed->GetActivities(topic, afterMs);
    read->Then(this, [this, topic, &afterMs, stream, countUnread](const std::vector<SocialActivity>& activities) {
        // The answer of a chat left meanwhile is dropped.
        if (countUnread && topic != chatGuild_) return;
        std::vector<ChatItemRef> items;
        // The position only moves forward, whatever order the activities come in. A newest
        // activity at second 1700 gives 1699999 ms, so another post from that same second is still
        // found by the next read.
        for (const SocialActivity& activity : activities) {
            // Read again from a millisecond before the newest second: the feed tells whole seconds, and the
            // stream keeps an id once.
            afterMs = std::max(afterMs, activity.createdAt * 1000 - 1);
            if (ChatItemRef item = ToChatItem(activity)) items.push_back(item);
        }
        // The first answer is added even when empty, which tells views that the chat was read and
        // holds nothing. Later empty answers are dropped to spare a needless dispatch.
        if (!stream->HasDispatched() || !items.empty()) stream->AddData(items);
        if (!countUnread) return;
        // Counted over the whole stream and not just the new items, since earlier messages may
        // still be unread. The player's own messages don't count.
        const DateTime lastRead = PlayerRecord->Data()->lastReadGuildMsg;
        int unread = 0;
        for (const ChatItemRef& item : stream->Data())
            if (item && !item->OwnMessage() && item->IsUnread(lastRead)) ++unread;
        unreadChat_->Dispatch(unread);
    });
    read->Fail(this, [topic](const plat::Error& error) {
        // A guild's chat is refused to a player no longer in it: the guild service learns so from the guild.
        Log::Warning(fmt::format("[SocialService] The feed {} could not be read: {}", topic, error.What()));
    });
}

void SocialService::RefreshChat() {
    if (!Feed || !playerProfile_) return;
    const std::optional<std::string>& guild = playerProfile_->Guild();
    if (!guild || guild->empty()) return;
    // The stream holds one guild's messages at a time, so another guild means an empty stream and
    // a read from the beginning.
    if (*guild != chatGuild_) {
        chatGuild_ = *guild;
        chatAfterMs_ = 0;
        chat_->ClearData();
    }
    ReadActivities(chatGuild_, chatAfterMs_, chat_, true);
}

void SocialService::RefreshPersonalFeed() {
    if (!Feed || !playerProfile_) return;
    ReadActivities("personal", personalAfterMs_, personalFeed_, false);
}

void SocialService::RefreshFriends() {
    // The interval is measured in server time, so nothing is read until that clock is
    // synchronized.
    if (!playerProfile_ || !ServerTime->IsSynchronized()) return;
    DateTime now = ServerTime->CurrentTime();
    if (kestrel::util::Between(lastFriendRefreshTime_, now) <= FriendRefreshTime) return;
    // Set before the first page is asked for, so that calls made while paging runs don't start a
    // second one.
    lastFriendRefreshTime_ = now;
    friendOffset_.reset();
    friendCount_ = 0;
    pagedFriends_.clear();
    // The raised generation makes answers and avatar loads of an earlier paging recognisable as
    // outdated.
    if (Feed) FetchFriendPage(++friendGeneration_);
}

void SocialService::FetchFriendPage(int generation) {
    // The last page asks only for what the maximum leaves. With a maximum of 100 and 30 a request,
    // for example, the pages ask for 30, 30, 30 and 10.
    const int limit = std::min(MAX_FRIENDS_PER_REQUEST, kMaxFriends - friendCount_);
    auto page = Feed->GetFriends(friendOffset_.value_or(0), limit);
    page->Then(this, [this, generation, limit](const FriendPage& found) {
        if (generation != friendGeneration_) return;
        int taken = 0;
        for (const PublicUser& user : found.users) {
            // Holds the maximum even if the feed gives more users than asked for. Users without a
            // usable profile count as taken too, although they add no friend.
            if (taken == limit) break;
            ++taken;
            if (ProfileRef profile = GetOrCreateProfile(user)) pagedFriends_.push_back(profile);
        }
        friendCount_ += taken;
        friendOffset_ = found.next;
        // A page without users ends the paging even if it names a next offset; otherwise the same
        // empty page could be asked for endlessly. The count check keeps the next limit above
        // zero.
        if (found.next && taken > 0 && friendCount_ < kMaxFriends)
            FetchFriendPage(generation);
        else
            ShowFriends(generation);
    });
    page->Fail(this, [this, generation](const plat::Error& error) {
        // The friends stay as they were; the next refresh that is due pages again from the start.
        Log::Warning(fmt::format("[SocialService] Friends not read: {}", error.What()));
        // Makes the next refresh due at once rather than after the full interval. A failure from
        // an older paging must not touch the time of the newer one.
        if (generation == friendGeneration_) lastFriendRefreshTime_ = {};
    });
}

void SocialService::ShowFriends(int generation) {
    // Views meet a friend with the avatar loaded, so the friends go out once the last avatar has come.
    auto pending = std::make_shared<std::size_t>(pagedFriends_.size() + 1);
    // Each copy of this lambda lowers the same shared counter. It starts one above the number of
    // friends: with two friends it is 3, lowered by two loads and by the call at the end. That
    // extra one keeps loads that finish immediately from showing the list before the loop is
    // through, and lets an empty list be shown too.
    auto settle = [this, generation, pending] {
        if (--*pending != 0 || generation != friendGeneration_) return;
        // The fresh list is complete, so a known friend missing from it is one no longer.
        std::vector<ProfileRef> gone;
        if (friends_->HasDispatched())
            for (const ProfileRef& known : friends_->Data())
                if (std::none_of(pagedFriends_.begin(), pagedFriends_.end(),
                                 [&](const ProfileRef& paged) { return paged->Id() == known->Id(); }))
                    gone.push_back(known);
        // Removal and addition are held back together, so listeners don't see the list halfway
        // between.
        friends_->PauseDispatching();
        friends_->RemoveData(gone);
        friends_->AddData(pagedFriends_);
        // An empty list is news too: the player has no friends.
        friends_->ResumeDispatching(true);
    };
    for (const ProfileRef& profile : pagedFriends_)
        Avatars->LoadAvatar(profile, [settle](const ProfileRef&) { settle(); });
    settle();
}

// Searches by profile id and gives null when nothing matches. Asking before any list has arrived
// is logged as an error, so callers test HasDispatched first.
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

// A cached profile is returned as it stands; the properties in the given user are not taken over.
// An identity that is missing or empty ends in CreateSocialProfile, which logs it and gives null,
// so callers must check.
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
    // Without such an identity the profile gets no Facebook id, so an avatar of "fb" has no
    // picture address to stand for.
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

// With LoadAndWait the completion is handed to the avatar service and runs after the load. The
// other modes run it at once, with the load only started or not asked for. The early return
// matters: the completion has been moved away and must not be called again.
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
    // Only cached ids are known to the edition's service; the feed tells of the others.
    std::vector<std::string> missing = users;
    std::vector<ProfileRef> result;
    // Walking from the end lets found ids be erased without shifting those still to come. For a, b
    // and c with b uncached, the result is c, a and the missing list is b. The index is lowered
    // after the test, so an empty list is never entered.
    for (auto it = missing.size(); it-- > 0;) {
        auto found = userCache_.find(missing[it]);
        if (found == userCache_.end()) continue;
        if (!found->second->Avatar()) LoadAvatar(found->second, mode, nullptr);
        result.push_back(found->second);
        missing.erase(missing.begin() + static_cast<std::ptrdiff_t>(it));
    }
    auto promise = plat::MakePromise<std::vector<ProfileRef>>();
    // Answers from the cache alone when nothing is missing or there is no feed to ask.
    if (!Feed || missing.empty()) {
        promise->Resolve(result);
        return promise;
    }
    auto fetch = Feed->GetUsers(missing);
    // Fetched profiles are appended behind the cached ones in the feed's order. If the request
    // fails, the whole promise fails, even when some profiles were cached.
    fetch->Then(this, [this, promise, result, mode](const std::vector<PublicUser>& found) mutable {
        for (const PublicUser& user : found) {
            ProfileRef profile = GetOrCreateProfile(user);
            if (!profile) continue;
            if (mode != AvatarLoadingMode::None) Avatars->LoadAvatar(profile, nullptr);
            result.push_back(profile);
        }
        promise->Resolve(result);
    });
    fetch->Fail(this, [promise](const plat::Error& error) { promise->ReportFail(error); });
    return promise;
}

ProfileRef SocialService::GenerateFakeProfile(const std::string& id, int playerLevel, int totalPower) {
    // Name and avatar both come from this number, so the same id shows the same player each time.
    std::int64_t n = AnonymousNumber(id);
    // Cached for every later scene, so made in the service's own scope.
    plat::Scope::Use use(OwnerScope());
    auto profile =
        plat::New<SocialProfile>(id, AnonymousName(n), Avatars->RandomAvatarId(static_cast<int>(n % 0x7FFFFFFF)));
    profile->UpdatePlayerLevel(playerLevel, nullptr);
    profile->UpdatePlayerPower(totalPower, nullptr);
    ProfileRef shown = profile;
    Avatars->LoadAvatar(shown, nullptr);
    // Replaces any profile cached under this id; later lookups get this one.
    userCache_[id] = shown;
    return shown;
}

DonePromise SocialService::AddFriend(const ProfileRef& profile) {
    // With the feed the player is asked; the friendship stands once both have asked.
    if (!Feed || !profile || IsFriend(profile)) return plat::ResolvedPromise();
    auto done = plat::MakePromise<>();
    auto add = Feed->AddFriend(profile->PlayerId());
    // The answer tells whether the friendship already stands. If not, the request was made and the
    // promise still resolves, but the list stays unchanged.
    add->Then(this, [this, done, profile](bool friends) {
        if (friends) friends_->AddData(profile);
        done->Resolve();
    });
    add->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

DonePromise SocialService::RemoveFriend(const ProfileRef& profile) {
    if (!IsFriend(profile) || !Feed) return plat::ResolvedPromise();
    auto done = plat::MakePromise<>();
    auto remove = Feed->RemoveFriend(profile->PlayerId());
    remove->Then(this, [this, done, profile] {
        // Looked up again because a refresh may have changed the list since the call; a friend
        // already gone needs no removal.
        if (ProfileRef known = GetFriend(profile->Id())) friends_->RemoveData(known);
        done->Resolve();
    });
    remove->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

DonePromise SocialService::JoinGuildRequest(const std::string& guildId) {
    if (!Feed || !userId_) return plat::ResolvedPromise();
    auto done = plat::MakePromise<>();
    // The request is a message in the guild's own feed that carries the player's id. The promise
    // tells that it was posted, not that the guild agreed.
    auto post = Feed->Post(guildId, ChatPostItem::JoinRequestString(*userId_));
    post->Then(this, [done](const SocialActivity&) { done->Resolve(); });
    post->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

DonePromise SocialService::RespondToJoinGuildRequest(const std::string& playerId, const std::string& password) {
    // Without a guild there is nothing to answer for, so the call resolves without posting.
    if (!Feed || !playerProfile_ || !playerProfile_->Guild()) return plat::ResolvedPromise();
    return Feed->PostToPlayer(playerId, ChatPostItem::RequestResponseString(*playerProfile_->Guild(), password));
}

// No feed reaches this edition's service: no report is posted and nothing is liked or claimed.
void SocialService::PostTitanReport(const plat::Ref<ITitanInstance>&, const std::vector<ProfileRef>&) {}

DonePromise SocialService::Like(const BulletinItemRef&) {
    return plat::ResolvedPromise();
}

void SocialService::Claim(const BulletinItemRef& item) {
    // A post pays once: a second press, or a post claimed on another run of the same record, pays nothing.
    if (!item || item->IsClaimed()) return;
    Player& player = *PlayerRecord->Data();
    // The record decides across runs, while the item's own mark covers this run only; it is
    // brought into line here so that the next press stops at the first check.
    if (player.IsPostClaimed(item->Id())) {
        item->MarkClaimed();
        return;
    }
    player.MarkPostClaimed(item->Id());
    // Shards belong to a particular die and so need the post's reward die; other rewards need only
    // type and amount.
    if (item->ButtonRewardType() == RewardType::Shard)
        Inventory->AddShardsToDice(item->RewardDice(), item->ButtonRewardAmount(), ResourceSource::BULLETIN);
    else
        Inventory->Add(item->ButtonRewardType(), item->ButtonRewardAmount(), ResourceSource::BULLETIN);
    item->MarkClaimed();
    // Saved once, after both the claim mark and the reward are in place. A save between the two
    // could keep the mark without the reward.
    PlayerRecord->SaveNow(kestrel::network::RetryPolicy::Always());
}

}  // namespace Harrowdel
