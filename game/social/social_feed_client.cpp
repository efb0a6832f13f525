/*
 * Turns calls about the player's profile, friends and activities into requests under one path
 * prefix, and the replies into PublicUser, SocialActivity and FriendPage values. A call builds its
 * path with Path and Encode, sends it through the NetworkService base and hands back a promise.
 * Where a value is expected, Request runs a reader over the reply; the calls that return FeedDone
 * settle a bare promise and ignore what the reply holds. Reads and writes that can be repeated
 * share policy_, while posts and reports are sent with a policy of one attempt.
 */
#include "game/social/social_feed_client.h"

#include <fmt/format.h>

#include <charconv>

#include "framework/backend/network/game_server.h"

namespace Harrowdel {

namespace network = kestrel::network;

namespace {
// Applied to ids and topics before they enter a path or query, where a raw separator such as "&"
// would change the request's meaning.
std::string Encode(const std::string& value) {
    return IGameServer::PercentEncode(value);
}
// Joins without encoding, so variable parts must go through Encode first: "friends" gives
// "v1/social/friends".
std::string Path(const std::string& rest) {
    return std::string(SocialFeedClient::kSocial) + "/" + rest;
}
// A missing key and a value that is not a string both read as empty. The reference points into the
// document or at the static empty string, so it must not outlive the document.
const std::string& TextAt(const plat::Doc& doc, std::string_view key) {
    static const std::string none;
    const plat::Doc* value = doc.Find(key);
    return value && value->IsString() ? value->AsString() : none;
}
}  // namespace

// The base is initialised first and reads *settings, so settings must not be null and is moved
// into settings_ only afterwards.
SocialFeedClient::SocialFeedClient(plat::Ref<network::IServerSettings> settings, plat::Ref<network::IClient> client,
                                   plat::Ref<network::IAccessTokenProvider> tokenProvider)
    : NetworkService(*settings, std::move(client), std::move(tokenProvider)),
      settings_(std::move(settings)),
      policy_(network::RetryPolicy::Three()) {}

// Throws only when the document is not a map; absent fields stay empty, and identities or
// properties that are not strings are skipped one by one.
PublicUser SocialFeedClient::ReadUser(const plat::Doc& doc) {
    if (!doc.IsMap()) throw std::runtime_error("a public user is an object");
    PublicUser user;
    user.id = TextAt(doc, "id");
    user.displayName = TextAt(doc, "displayName");
    user.avatarUrl = TextAt(doc, "avatarUrl");
    if (const plat::Doc* identities = doc.Find("identities"); identities && identities->IsMap())
        for (const auto& [provider, id] : identities->AsMap())
            if (id.IsString()) user.identities[provider] = id.AsString();
    if (const plat::Doc* properties = doc.Find("publicProperties"); properties && properties->IsMap())
        for (const auto& [key, value] : properties->AsMap())
            if (value.IsString()) user.publicProperties[key] = value.AsString();
    return user;
}

// An activity without an author map keeps a default author. The reader throws for a document that
// is not a map.
SocialActivity SocialFeedClient::ReadActivity(const plat::Doc& doc) {
    if (!doc.IsMap()) throw std::runtime_error("an activity is an object");
    SocialActivity activity;
    activity.id = TextAt(doc, "id");
    activity.text = TextAt(doc, "text");
    if (const plat::Doc* author = doc.Find("author"); author && author->IsMap()) activity.author = ReadUser(*author);
    if (const plat::Doc* created = doc.Find("createdAt"); created && created->IsNumber())
        activity.createdAt = created->AsInt();
    // A numeric count is kept even at zero: likes of 0 gives the entry ("like", 0), while a
    // missing count gives no entry.
    if (const plat::Doc* likes = doc.Find("likes"); likes && likes->IsNumber())
        activity.reactionCounts.emplace_back("like", static_cast<int>(likes->AsInt()));
    if (const plat::Doc* mine = doc.Find("likedByMe");
        mine && mine->GetKind() == plat::Doc::Kind::Bool && mine->AsBool())
        activity.myReactions.push_back("like");
    return activity;
}

// One entry that is not a map makes ReadUser throw, which fails the whole page instead of dropping
// a friend silently.
FriendPage SocialFeedClient::ReadFriendPage(const plat::Doc& doc) {
    if (!doc.IsMap()) throw std::runtime_error("a page of friends is an object");
    FriendPage page;
    if (const plat::Doc* list = doc.Find("result"); list && list->IsList())
        for (const plat::Doc& user : list->AsList()) page.users.push_back(ReadUser(user));
    // A next page that does not lie beyond this one would page for ever.
    const std::string& next = TextAt(doc, "next");
    int at = 0;
    // An empty text marks the last page and leaves page.next unset. Otherwise the whole text must
    // be a positive int: "50" gives 50, while "50x", "0", "-5" and a number too large for int all
    // throw.
    if (!next.empty()) {
        auto [end, error] = std::from_chars(next.data(), next.data() + next.size(), at);
        if (error != std::errc() || end != next.data() + next.size() || at <= 0)
            throw std::runtime_error("a page of friends names no next page");
        page.next = at;
    }
    return page;
}

// Bridges a raw reply to a typed promise. Both callbacks hold the result by reference count, so it
// lives until the request settles, and a network failure is passed on unchanged. The reader
// reports bad input by throwing a std::exception, which becomes a failure of the promise.
template <class T, class Read>
FeedPromise<T> SocialFeedClient::Request(plat::Ref<network::NetworkPromise<plat::Doc>> request, Read read) {
    auto result = plat::MakePromise<T>();
    request->Then(this, [result, read](const plat::Doc& reply) {
        // A malformed answer fails the request rather than the game.
        try {
            result->Resolve(read(reply));
        } catch (const std::exception& error) {
            result->ReportFail(plat::Error(std::runtime_error(error.what())));
        }
    });
    request->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

FeedPromise<PublicUser> SocialFeedClient::UpdateUser(const std::string& displayName, const std::string& avatarUrl) {
    plat::Doc body = plat::Doc::MakeMap();
    body.Set("displayName", displayName);
    body.Set("avatarUrl", avatarUrl);
    // The base class must be named because this class's own Post hides NetworkService::Post; Get
    // has no such clash.
    return Request<PublicUser>(NetworkService::Post<plat::Doc>(Path("profile"), body, policy_), &ReadUser);
}

// Sends additions and removals in one body, so setting a to "1" and dropping b gives
// {"properties": {"a": "1"}, "removed": ["b"]}. Both parts are present even when empty.
FeedDone SocialFeedClient::UpdateProperties(const PropertyUpdate& update) {
    plat::Doc set = plat::Doc::MakeMap();
    for (const auto& [key, value] : update.Added()) set.Set(key, value);
    plat::Doc removed = plat::Doc::MakeList();
    for (const std::string& key : update.Removed()) removed.Push(key);
    plat::Doc body = plat::Doc::MakeMap();
    body.Set("properties", std::move(set));
    body.Set("removed", std::move(removed));
    auto done = plat::MakePromise<>();
    auto request = NetworkService::Post<plat::Doc>(Path("properties"), body, policy_);
    request->Then(this, [done](const plat::Doc&) { done->Resolve(); });
    request->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

FeedPromise<std::vector<PublicUser>> SocialFeedClient::GetUsers(const std::vector<std::string>& ids) {
    std::string path = Path("users");
    // Repeats the key for each id: "a" and "b" give "?ids=a&ids=b". With no ids the path has no
    // query, and the request is still sent.
    for (std::size_t i = 0; i < ids.size(); ++i) path += (i ? "&ids=" : "?ids=") + Encode(ids[i]);
    return Request<std::vector<PublicUser>>(Get<plat::Doc>(path, policy_), [](const plat::Doc& reply) {
        std::vector<PublicUser> users;
        // A reply map without a result list yields an empty vector, not a failure.
        if (const plat::Doc* list = reply.Find("result"); list && list->IsList())
            for (const plat::Doc& user : list->AsList()) users.push_back(ReadUser(user));
        return users;
    });
}

FeedPromise<std::vector<SocialActivity>> SocialFeedClient::GetActivities(const std::string& topic,
                                                                         std::int64_t afterMs) {
    // A negative time is raised to 0, so -5 on "bulletin" asks for
    // "v1/social/feed/bulletin?after=0". The explicit type on std::max is needed because the
    // literal 0 and afterMs have different types.
    const std::string path =
        fmt::format("{}?after={}", Path("feed/" + Encode(topic)), std::max<std::int64_t>(0, afterMs));
    return Request<std::vector<SocialActivity>>(Get<plat::Doc>(path, policy_), [](const plat::Doc& reply) {
        std::vector<SocialActivity> activities;
        if (const plat::Doc* list = reply.Find("result"); list && list->IsList())
            for (const plat::Doc& activity : list->AsList()) activities.push_back(ReadActivity(activity));
        return activities;
    });
}

FeedPromise<SocialActivity> SocialFeedClient::Post(const std::string& topic, const std::string& text) {
    plat::Doc body = plat::Doc::MakeMap();
    body.Set("text", text);
    // Once: a post that timed out may have been stored, and a second would show twice.
    return Request<SocialActivity>(
        NetworkService::Post<plat::Doc>(Path("feed/" + Encode(topic)), body, network::RetryPolicy::Once()),
        &ReadActivity);
}

// Uses a path of its own, apart from the "feed/" topics, and a single attempt for the same reason
// as Post.
FeedDone SocialFeedClient::PostToPlayer(const std::string& playerId, const std::string& text) {
    plat::Doc body = plat::Doc::MakeMap();
    body.Set("text", text);
    auto done = plat::MakePromise<>();
    auto request =
        NetworkService::Post<plat::Doc>(Path("personal/" + Encode(playerId)), body, network::RetryPolicy::Once());
    request->Then(this, [done](const plat::Doc&) { done->Resolve(); });
    request->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

// Sends the wanted state and not a toggle, so a retry under policy_ asks for the same outcome
// again; false takes the like back.
FeedPromise<SocialActivity> SocialFeedClient::Like(const std::string& activityId, bool like) {
    plat::Doc body = plat::Doc::MakeMap();
    body.Set("like", like);
    return Request<SocialActivity>(
        NetworkService::Post<plat::Doc>(Path("activities/" + Encode(activityId) + "/like"), body, policy_),
        &ReadActivity);
}

// Made with a single attempt, so a timeout fails the promise even though the server may have
// received the report.
FeedDone SocialFeedClient::Report(const std::string& activityId) {
    auto done = plat::MakePromise<>();
    auto request = NetworkService::Post<plat::Doc>(Path("activities/" + Encode(activityId) + "/report"),
                                                   plat::Doc::MakeMap(), network::RetryPolicy::Once());
    request->Then(this, [done](const plat::Doc&) { done->Resolve(); });
    request->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

// For the following page, pass the returned FriendPage::next as the offset; offset 0 and limit 50
// give "v1/social/friends?offset=0&limit=50".
FeedPromise<FriendPage> SocialFeedClient::GetFriends(int offset, int limit) {
    return Request<FriendPage>(
        Get<plat::Doc>(fmt::format("{}?offset={}&limit={}", Path("friends"), offset, limit), policy_), &ReadFriendPage);
}

FeedPromise<bool> SocialFeedClient::AddFriend(const std::string& playerId) {
    return Request<bool>(
        NetworkService::Post<plat::Doc>(Path("friends/" + Encode(playerId)), plat::Doc::MakeMap(), policy_),
        [](const plat::Doc& reply) {
            // Only a boolean true counts as friendship. A missing or differently typed value
            // resolves to false, which is still a successful request.
            const plat::Doc* friends = reply.Find("friend");
            return friends && friends->GetKind() == plat::Doc::Kind::Bool && friends->AsBool();
        });
}

// Also a POST, told apart from AddFriend by the "/remove" suffix. It is retried under policy_, and
// any successful reply resolves the promise.
FeedDone SocialFeedClient::RemoveFriend(const std::string& playerId) {
    auto done = plat::MakePromise<>();
    auto request =
        NetworkService::Post<plat::Doc>(Path("friends/" + Encode(playerId) + "/remove"), plat::Doc::MakeMap(), policy_);
    request->Then(this, [done](const plat::Doc&) { done->Resolve(); });
    request->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

}  // namespace Harrowdel
