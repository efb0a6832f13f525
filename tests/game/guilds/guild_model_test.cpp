// The guild record: roles, members that come and go, the leader among the loaded profiles, the rankings' top, and
// the JSON form that travels to and from the guild server.
#include <gtest/gtest.h>

#include "game/guilds/guild.h"
#include "game/social/social_profile.h"
#include "platform/doc/json.h"

namespace Harrowdel::testing {
namespace {

// The id also serves as the name. The power has to be set separately, since the constructor does
// not take it.
plat::Ref<ISocialProfile> Profile(const std::string& id, int power) {
    auto profile = plat::New<SocialProfile>(id, id, "");
    profile->UpdatePlayerPower(power, nullptr);
    return profile;
}

// The record lists only ids and roles. No profiles are loaded yet, so the guild counts five
// members but has no power and no leader profile until AddProfiles is called.
plat::Ref<Guild> FiveMembers() {
    GuildRecord record;
    record.id = "g1";
    for (const char* id : {"lead", "b", "c", "d", "e"})
        record.members.push_back({id, std::string(id) == "lead" ? GuildRole::Leader : GuildRole::Member});
    return plat::New<Guild>(record);
}

// Derives from plat::Object so that it can be the target of a listener; the test holds a reference
// to it for as long as the guild may raise events.
struct EventCount : plat::Object {
    int raised = 0;
    void Count() { ++raised; }
};

TEST(GuildModel, MembersProfilesAndTheLeader) {
    auto guild = FiveMembers();
    auto events = plat::New<EventCount>();
    guild->MemberProfilesChanged().AddListener(events.Get(), &EventCount::Count);
    EXPECT_EQ(guild->MemberCount(), 5);
    EXPECT_EQ(guild->TotalPower(), 0);
    EXPECT_FALSE(guild->GetLeader()) << "the leader's profile is not loaded yet";
    // Someone outside the guild also gets the Member role, so the role alone does not prove
    // membership.
    EXPECT_EQ(guild->GetRole(*Profile("stranger", 1)), GuildRole::Member);

    // Two profiles added in one call raise one event, and their powers sum to 300 + 700 = 1000.
    guild->AddProfiles({Profile("b", 300), Profile("lead", 700)});
    EXPECT_EQ(guild->TotalPower(), 1000);
    ASSERT_TRUE(guild->GetLeader());
    EXPECT_EQ(guild->GetLeader()->PlayerId(), "lead");
    EXPECT_EQ(events->raised, 1);

    guild->RemoveMember("nobody");
    EXPECT_EQ(events->raised, 1) << "nothing removed, nothing raised";
    guild->RemoveMember("c");
    EXPECT_EQ(events->raised, 2) << "a member without a loaded profile still goes";
    EXPECT_EQ(guild->MemberCount(), 4);
    // This member has a loaded profile, so its 300 leaves the total as well: 1000 becomes 700.
    guild->RemoveMember("b");
    EXPECT_EQ(guild->TotalPower(), 700);
    EXPECT_EQ(guild->MemberCount(), 3);
}

TEST(GuildModel, TheTopOfTheRankingsSkipsEmptySlots) {
    GuildRankings rankings;
    for (int i = 0; i < 3; ++i) rankings.top[i] = GuildRankingEntry{};
    // Starts with a stale null entry. A size of 3 afterwards shows that GetTop replaces the old
    // contents; appending would give 4.
    std::vector<const IGuildRankingEntry*> top{nullptr};
    rankings.GetTop(top);
    EXPECT_EQ(top.size(), 3u);
    EXPECT_EQ(rankings.Self(), nullptr);
}

TEST(GuildModel, TheWireFormHasTheSevenKeysAndReadsRolesByName) {
    GuildRecord record;
    record.name = "Keepers";
    std::string json = plat::ToJson(record);
    for (const char* key : {"\"id\"", "\"name\"", "\"description\"", "\"info\"", "\"members\"", "\"shield\""})
        EXPECT_NE(json.find(key), std::string::npos) << key;
    // A required power of zero is still written out, while the total power, which is derived from
    // profiles, stays out of the JSON.
    EXPECT_NE(json.find("\"requiredPower\":0"), std::string::npos);
    EXPECT_EQ(json.find("TotalPower"), std::string::npos);

    GuildRecord read;
    // The raw strings join into one document. It has no password and only one of the shield's ids,
    // which shows that absent keys are accepted.
    plat::FromJson(R"({"id":"g","name":"n","description":"","info":{"closed":true,"requiredPower":50},)"
                   R"("members":[{"id":"p","role":"Leader"},{"id":"q","role":"Member"}],"shield":{"iconId":"stag"}})",
                   read);
    auto guild = plat::New<Guild>(read);
    EXPECT_TRUE(guild->Closed());
    EXPECT_EQ(guild->RequiredPower(), 50);
    EXPECT_EQ(guild->Members()[0].role, GuildRole::Leader);
    EXPECT_EQ(guild->IconId(), "stag");
    EXPECT_EQ(guild->Password(), "") << "a member who does not lead sees no password";
}

}  // namespace
}  // namespace Harrowdel::testing
