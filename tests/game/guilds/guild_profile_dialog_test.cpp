// The guild profile's view built in code: who sees which buttons, the member rows' order as members come and go, and
// a confirmed leave that must not cost the next guild's edits.
#include "game/guilds/screens/guild_profile_dialog.h"

#include <gtest/gtest.h>

#include "game/guilds/guild.h"
#include "game/social/social_profile.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel::testing {
namespace {

// The id doubles as the name; the power decides where the member's row is placed.
plat::Ref<ISocialProfile> Member(const std::string& id, int power) {
    auto profile = plat::New<SocialProfile>(id, id, "");
    profile->UpdatePlayerPower(power, nullptr);
    return profile;
}

// Every guild gets a name made from its id, a fixed description and a required power of 900, so
// tests can tell whose content is on show.
plat::Ref<Guild> GuildOf(const std::string& id, const std::vector<std::pair<std::string, GuildRole>>& members) {
    GuildRecord record;
    record.id = id;
    record.name = "Guild " + id;
    record.description = "We roll at dusk.";
    record.info.requiredPower = 900;
    for (const auto& [member, role] : members) record.members.push_back({member, role});
    return plat::New<Guild>(record);
}

// Creates every object the dialog needs under one root. The list object is declared after the root
// because its initialiser uses the root's transform, and members are initialised in declaration
// order.
struct ProfileView {
    plat::Ref<plat::GameObject> object = plat::GameObject::CreateUi("GuildProfile");
    plat::Ref<GuildProfileDialog> view;
    plat::Ref<plat::GameObject> list = plat::GameObject::CreateUi("List", &object->Transform());

    plat::Ref<plat::Button> Button(const char* name) {
        return plat::GameObject::CreateUi(name, &object->Transform())->AddComponent<plat::Button>();
    }
    // Without a parent the label goes under the dialog's root; the row prototype passes its own
    // transform so that its labels belong to it.
    plat::Ref<plat::Text> Label(const char* name, plat::Transform* parent = nullptr) {
        return plat::GameObject::CreateUi(name, parent ? parent : &object->Transform())->AddComponent<plat::Text>();
    }

    ProfileView() {
        view = object->AddComponent<GuildProfileDialog>();
        view->SetRequiresContext(false);
        view->editInfoButton = Button("EditInfo");
        view->editTypeButton = Button("EditType");
        view->editPowerReqButton = Button("EditPower");
        view->guildName = Label("Name");
        view->guildType = Label("Type");
        view->guildTypeEdit = Label("TypeEdit");
        view->guildPower = Label("Power");
        view->guildInfo = Label("Info");
        view->powerRequirementText = Label("Requirement");
        view->memberCount = Label("Count");
        view->leaveGuildButtonRoot = plat::GameObject::CreateUi("Leave", &object->Transform());
        view->memberListParent = &list->Transform();
        // The prototype lives under the same parent as the rows made for members, which is why
        // Order has to filter what it finds there.
        auto proto = plat::GameObject::CreateUi("Row", &list->Transform());
        view->memberProto = proto->AddComponent<GuildMemberListItem>();
        view->memberProto->playerName = Label("Name", &proto->Transform());
        view->memberProto->powerText = Label("Power", &proto->Transform());
        view->memberProto->leaderImage = plat::GameObject::CreateUi("Leader", &proto->Transform());
        // Called once all the widgets and the prototype are assigned, and before a test sets any
        // content.
        view->Init({});
    }

    // The member rows' ids in their order under the list.
    std::vector<std::string> Order() const {
        std::vector<std::string> ids;
        for (int i = 0; i < list->Transform().ChildCount(); ++i) {
            auto row = list->Transform().Child(i).GameObject().GetComponent<GuildMemberListItem>();
            // Skips children that are not rows, are inactive or have no profile, so the prototype
            // and retired rows do not count as members.
            if (row && row->GameObject().ActiveSelf() && row->Profile()) ids.push_back(row->Profile()->PlayerId());
        }
        return ids;
    }
};

TEST(GuildProfileDialog, TheLeaderEditsAMemberLeavesAnOutsiderOnlyLooks) {
    plat::Engine engine;
    struct Case {
        bool own;
        GuildRole role;
        bool edits;
        bool leave;
    };
    // The role matters only for the player's own guild: with own false, even Leader shows neither
    // the edit buttons nor the leave button.
    for (const Case& c : {Case{true, GuildRole::Leader, true, true}, Case{true, GuildRole::Member, false, true},
                          Case{false, GuildRole::Leader, false, false}, Case{false, GuildRole::Member, false, false}}) {
        // A fresh view for each case, so no button state carries over from the one before.
        ProfileView shown;
        shown.view->SetContent(GuildOf("g", {{"lead", GuildRole::Leader}}), c.own, c.role);
        EXPECT_EQ(shown.view->editInfoButton->GameObject().ActiveSelf(), c.edits) << c.own << int(c.role);
        EXPECT_EQ(shown.view->editTypeButton->GameObject().ActiveSelf(), c.edits);
        EXPECT_EQ(shown.view->editPowerReqButton->GameObject().ActiveSelf(), c.edits);
        EXPECT_EQ(shown.view->leaveGuildButtonRoot->ActiveSelf(), c.leave);
        EXPECT_EQ(shown.view->RequiredPower, 900);
        EXPECT_EQ(shown.view->Info(), "We roll at dusk.");
    }
}

TEST(GuildProfileDialog, TheLeaderHeadsTheRowsAndTheOthersFollowByPowerAsMembersComeAndGo) {
    plat::Engine engine;
    ProfileView shown;
    auto guild = GuildOf("g", {{"lead", GuildRole::Leader}, {"b", GuildRole::Member}, {"c", GuildRole::Member}});
    // The leader is given the lowest power, 100, so its first place can only come from its role.
    // The others then follow as 800 before 300.
    guild->AddProfiles({Member("b", 300), Member("lead", 100), Member("c", 800)});
    shown.view->SetContent(guild, true, GuildRole::Member);
    EXPECT_EQ(shown.Order(), (std::vector<std::string>{"lead", "c", "b"}));
    EXPECT_EQ(shown.view->memberCount->Content(), "3/3") << "no guild settings: the maximum is the count";

    // SetContent is not called again: the open dialog has to follow the guild's own changes.
    guild->RemoveMember("c");
    // This id was not in the record, yet adding its profile is enough to get a row. Its 500 puts
    // it ahead of b with 300.
    guild->AddProfile(Member("d", 500));
    EXPECT_EQ(shown.view->MemberRows().size(), 3u) << "a row per member, the one who left gone";
    EXPECT_EQ(shown.Order(), (std::vector<std::string>{"lead", "d", "b"}));
}

TEST(GuildProfileDialog, ALeaveThatClearedTheStackDoesNotCostTheNextGuildsEdits) {
    plat::Engine engine;
    ProfileView shown;
    shown.view->SetContent(GuildOf("old", {{"lead", GuildRole::Leader}}), true, GuildRole::Leader);
    // Stands for a confirmed leave whose flag was still set when the dialog went away.
    shown.view->leavingGuild = true;
    // The stack was cleared without a close; the player founds a guild and opens its profile.
    shown.view->SetContent(GuildOf("new", {{"lead", GuildRole::Leader}}), true, GuildRole::Leader);
    // Showing a guild with another id must reset the flag, as the view object itself is reused.
    EXPECT_FALSE(shown.view->leavingGuild);
}

TEST(GuildProfileDialog, EditsStayInTheBufferAndAnotherGuildsRefreshIsIgnored) {
    plat::Engine engine;
    ProfileView shown;
    auto guild = GuildOf("g", {{"lead", GuildRole::Leader}});
    shown.view->SetContent(guild, true, GuildRole::Leader);
    shown.view->EditType();
    EXPECT_TRUE(shown.view->Closed);
    // Replaces the 900 that came with the guild, which makes the edit recognisable after the
    // refresh below.
    shown.view->ChangePowerReq(1234);
    shown.view->OnInfoTyped("Come <b>roll</b>");
    EXPECT_EQ(shown.view->Info(), "Come <b>roll</b>");
    EXPECT_FALSE(shown.view->guildInfo->RichText()) << "the leader's words are shown as typed";
    // This guild has a different id, so its content must be ignored. If it were taken, the power
    // would fall back to 900 and the name would read "Guild other".
    shown.view->UpdateGuildContent(GuildOf("other", {{"x", GuildRole::Leader}}));
    EXPECT_EQ(shown.view->RequiredPower, 1234);
    EXPECT_EQ(shown.view->guildName->Content(), "Guild g");
}

}  // namespace
}  // namespace Harrowdel::testing
