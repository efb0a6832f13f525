// Another player's profile in the real game, with the full guild services bound and two players on one stand-in
// server: the guildmate's profile, opened from the guild's member list, shows the guild it belongs to, and its guild
// leads back to the guild's profile. Once the two are friends, the friend's marker on the founder's map opens the
// same profile, whose guild then opens the guild's profile anew.
#include <gtest/gtest.h>

#include <string>

#include "game/guilds/screens/guild_dialog.h"
#include "game/guilds/screens/guild_list_items.h"
#include "game/guilds/screens/guild_profile_dialog.h"
#include "game/meta/map/friend_markers.h"
#include "game/social/profile/other_player_profile_dialog.h"
#include "game/social/social_service.h"
#include "platform/device/data_directory.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/guild_game.h"

namespace {

using namespace Harrowdel;

class OtherProfile : public GuildGame {
  protected:
    OtherProfile() : GuildGame("other-profile", "en", "other-profile") {}

    plat::Ref<ISocialService> Social() { return Root().GetInstance<ISocialService>(); }
    std::string OwnId() { return Social()->PlayerProfile().Data()->PlayerId(); }
    // The profile dialog once it shows the guild's name.
    bool ShowsGuild(const std::string& name) {
        plat::Ref<OtherPlayerProfileDialog> dialog = Open<OtherPlayerProfileDialog>();
        return dialog && dialog->guildInfoContainer->ActiveInHierarchy() && dialog->guildName->Content() == name;
    }
};

TEST_F(OtherProfile, AGuildmatesProfileShowsItsGuildAndAFriendsMarkerOpensIt) {
    Return();
    FoundGuild("Stag Riders");
    ASSERT_TRUE(Until([this] { return Open<GuildDialog>() != nullptr; }, 600)) << out_.str();
    const std::string founder = OwnId();
    const std::string founderName = Social()->PlayerProfile().Data()->Name();
    Frames(60);

    // The guildmate joins on a device of its own and opens the founder's row in the guild's profile.
    plat::SetDataDirectory(folder_ / "second");
    Relaunch();
    Return();
    OpenGuildEntry();
    ASSERT_TRUE(Until([this] { return Open<GuildJoinDialog>() && Scenes().FindFirst<GuildListItem>(); }, 600));
    ASSERT_EQ(Play("tap Row(Clone)/Join\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<GuildDialog>() != nullptr; }, 600)) << out_.str();
    ASSERT_EQ(Play("tap Header/Profile\n"), 0) << out_.str();
    ASSERT_TRUE(Until(
        [this] { return Open<GuildProfileDialog>() && Open<GuildProfileDialog>()->MemberRows().size() == 2; }, 600));
    ASSERT_EQ(Play("frames 20\ntap \"" + founderName + "\"\n"), 0) << out_.str();
    ASSERT_TRUE(Until([&] { return ShowsGuild("Stag Riders"); }, 600)) << "the founder's guild does not show";
    plat::Ref<OtherPlayerProfileDialog> profile = Open<OtherPlayerProfileDialog>();
    EXPECT_EQ(profile->ShownProfile()->PlayerId(), founder);
    EXPECT_EQ(profile->guildOpenClosed->Content(), "Open");
    EXPECT_FALSE(profile->guildLoadingSpinner->ActiveInHierarchy());
    EXPECT_EQ(profile->lastLogin->Content().rfind("Last seen", 0), 0u) << profile->lastLogin->Content();
    Shot("other-profile-guild");
    // Come from the guild's profile, its guild goes back there.
    ASSERT_EQ(Play("tap OtherPlayerProfileDialog/Content/Guild\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return !Open<OtherPlayerProfileDialog>() && Open<GuildProfileDialog>(); }, 240));

    // The guildmate asks the founder to be friends, and the founder, back on its own device, asks too.
    ProfileRef asked = profile->ShownProfile();
    auto ask = Social()->AddFriend(asked);
    ASSERT_TRUE(Until([&] { return !ask->IsPending(); }, 600));
    const std::string mate = OwnId();
    Frames(30);
    plat::SetDataDirectory(folder_);
    Relaunch();
    ASSERT_EQ(Play("wait Login/Play\ntap Login/Play\n"), 0) << out_.str();
    SettleOnMap();
    auto mateProfiles = Social()->GetProfiles({mate}, AvatarLoadingMode::None);
    ASSERT_TRUE(Until([&] { return !mateProfiles->IsPending(); }, 600));
    ASSERT_TRUE(mateProfiles->IsResolved());
    auto answer = Social()->AddFriend(std::get<0>(mateProfiles->Result()).at(0));
    ASSERT_TRUE(Until([&] { return !answer->IsPending(); }, 600));

    // The next start's map shows the friend beside the level it plays next, and a press opens its profile.
    Restart();
    plat::Ref<FriendMarker> marker;
    ASSERT_TRUE(Until(
        [&] {
            plat::Ref<FriendMarkerSpawner> spawner = Scenes().FindFirst<FriendMarkerSpawner>();
            if (!spawner) return false;
            for (const auto& shown : spawner->GameObject().GetComponentsInChildren<FriendMarker>())
                if (shown->IsVisible() && shown->Profile() && shown->Profile()->PlayerId() == mate) marker = shown;
            return bool(marker);
        },
        900))
        << "no marker of the friend among " << Social()->Friends().Count() << " friends, at progress "
        << (Social()->Friends().Count() ? Social()->Friends().Data()[0]->GetProgress(ProgressionMode::Normal) : -1)
        << "; markers: "
        << (Scenes().FindFirst<FriendMarkerSpawner>() ? Scenes().FindFirst<FriendMarkerSpawner>()->VisibleMarkers()
                                                      : -1);
    ASSERT_EQ(Play("frames 30\ntap Friends/" + marker->GameObject().Name() + "/Content\n"), 0) << out_.str();
    ASSERT_TRUE(Until([&] { return ShowsGuild("Stag Riders"); }, 600)) << "the friend's profile does not open";
    EXPECT_EQ(Open<OtherPlayerProfileDialog>()->ShownProfile()->PlayerId(), mate);
    Shot("other-profile-friend");
    // Opened over the map, its guild opens the guild's profile, the player's own guild.
    ASSERT_EQ(Play("tap OtherPlayerProfileDialog/Content/Guild\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<GuildProfileDialog>() != nullptr; }, 600)) << out_.str();
    EXPECT_TRUE(Open<GuildProfileDialog>()->editTypeButton->GameObject().ActiveInHierarchy()) << "the founder leads it";
}

}  // namespace
