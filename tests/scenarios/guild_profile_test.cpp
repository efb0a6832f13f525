// The guild profile in the real game, with the full guild services bound: a player founds a guild, and as its leader
// makes it a guild by request and writes its description in the profile; both are on the guild server once the
// profile closes, and the profile shows them again after the game starts anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/guilds/screens/guild_dialog.h"
#include "game/guilds/screens/guild_profile_dialog.h"
#include "platform/device/data_directory.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/guild_game.h"

namespace {

using namespace Harrowdel;

class GuildProfile : public GuildGame, public ::testing::WithParamInterface<const char*> {
  protected:
    GuildProfile() : GuildGame(std::string("guild-profile-") + GetParam(), GetParam(), "guild-profile") {}

    void OpenProfile() {
        ASSERT_TRUE(Until([this] { return Open<GuildDialog>() != nullptr; }, 600)) << out_.str();
        ASSERT_EQ(Play("tap Header/Profile\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return Open<GuildProfileDialog>() != nullptr; }, 240));
    }
};

TEST_P(GuildProfile, TheLeadersTypeAndDescriptionHoldOnTheServer) {
    Return();
    FoundGuild("Stag Riders");
    OpenProfile();
    plat::Ref<GuildProfileDialog> profile = Open<GuildProfileDialog>();
    EXPECT_TRUE(profile->editTypeButton->GameObject().ActiveInHierarchy()) << "the founder leads the guild";
    EXPECT_TRUE(profile->leaveGuildButtonRoot->ActiveInHierarchy());
    EXPECT_FALSE(profile->joinButtonsRoot->ActiveInHierarchy());
    ASSERT_EQ(profile->MemberRows().size(), 1u);
    EXPECT_FALSE(profile->Closed);

    ASSERT_EQ(Play("tap Type/Edit\nframes 5\ntap Info/Edit\nframes 5\ntype \"Dice at dusk\"\nkey enter\nframes 20\n"),
              0)
        << out_.str();
    EXPECT_TRUE(profile->Closed);
    EXPECT_EQ(profile->Info(), "Dice at dusk");
    Shot("guild-profile-" + language_);
    ASSERT_EQ(Play("tap GuildProfileDialog/Content/Frame/Close\n"), 0) << out_.str();
    ASSERT_TRUE(Until([&] { return !profile->IsOpen(); }, 240));
    // The three saves reach the stand-in server.
    Frames(120);

    Restart();
    OpenGuildEntry();
    OpenProfile();
    profile = Open<GuildProfileDialog>();
    EXPECT_TRUE(profile->Closed) << "the guild takes players by request";
    EXPECT_EQ(profile->Info(), "Dice at dusk");
    EXPECT_EQ(profile->guildType->Content(), language_ == "zh" ? "需申请" : "By request");
}

INSTANTIATE_TEST_SUITE_P(Languages, GuildProfile, ::testing::Values("en", "zh"));

}  // namespace
