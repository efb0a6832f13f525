/*
 * Stands in for a guild service by refusing its operations. The constructor makes the two data
 * sources that the header's accessors hand out, and nothing here writes to them. The other calls
 * throw through NotImplemented before any promise exists, except FetchGuildById, which reports its
 * failure through the promise.
 */
#include "game/guilds/dummy_guild_service.h"

#include <stdexcept>

namespace Harrowdel {

namespace {
// The noreturn attribute lets callers that promise a value, even a reference as in OnGuildJoin,
// end without a return statement.
[[noreturn]] void NotImplemented(const char* operation) {
    // The name is wrapped in std::string because two C strings cannot be joined with +. LeaveGuild
    // yields "LeaveGuild is not implemented by the placeholder guild service".
    throw std::logic_error(std::string(operation) + " is not implemented by the placeholder guild service");
}
}  // namespace

// Both are created up front because CurrentGuild and RecommendedGuilds dereference them unchecked.
DummyGuildService::DummyGuildService()
    : currentGuild_(plat::New<kestrel::util::DataProvider<GuildRef>>()),
      recommendedGuilds_(plat::New<kestrel::util::DataStream<GuildRef>>(GuildComparer::Instance())) {}

bool DummyGuildService::FetchMoreRecommendedGuilds() {
    NotImplemented("FetchMoreRecommendedGuilds");
}
// Fails rather than throws: the profile screens ask for a friend's guild by id.
GuildPromise DummyGuildService::FetchGuildById(const std::string&) {
    // The failure is reported before the return, so the caller receives a promise that has already
    // failed.
    auto promise = plat::MakePromise<GuildRef>();
    promise->ReportFail(std::logic_error("FetchGuildById is not implemented by the placeholder guild service"));
    return promise;
}
DonePromise DummyGuildService::JoinGuild(const std::string&, const std::string&, std::optional<OpenJoinFail>) {
    NotImplemented("JoinGuild");
}
DonePromise DummyGuildService::LeaveGuild() {
    NotImplemented("LeaveGuild");
}
DonePromise DummyGuildService::KickPlayer(const std::string&, const std::string&) {
    NotImplemented("KickPlayer");
}
GuildPromise DummyGuildService::CreateGuild(const std::string&) {
    NotImplemented("CreateGuild");
}
DonePromise DummyGuildService::UpdateGuildInfo(bool, int) {
    NotImplemented("UpdateGuildInfo");
}
DonePromise DummyGuildService::UpdateGuildDescription(const std::string&) {
    NotImplemented("UpdateGuildDescription");
}
DonePromise DummyGuildService::UpdateGuildShield(const std::string&, const std::string&, const std::string&,
                                                 const std::string&, const std::string&) {
    NotImplemented("UpdateGuildShield");
}
DonePromise DummyGuildService::RefreshGuildMembers() {
    NotImplemented("RefreshGuildMembers");
}
void DummyGuildService::RespondToGuildRequest(const std::string&, bool) {
    NotImplemented("RespondToGuildRequest");
}
bool DummyGuildService::IsKicked(const ChatItems&, bool, std::optional<plat::Callback<>>) {
    NotImplemented("IsKicked");
}
plat::Event<>& DummyGuildService::OnGuildJoin() {
    NotImplemented("OnGuildJoin");
}
GuildRankingsPromise DummyGuildService::FetchGuildRankings(int) {
    NotImplemented("FetchGuildRankings");
}

}  // namespace Harrowdel
