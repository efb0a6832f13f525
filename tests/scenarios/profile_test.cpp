// The player's own profile in the real game: a new player is "Player " and seven digits with a portrait of the
// collection; a rename passes the name check (a forbidden word brings its prompt and keeps the old name), a portrait
// is picked, and both come back after the game is killed and started again. Closing the picker without a choice
// keeps the portrait.
#include <gtest/gtest.h>

#include <regex>

#include "game/social/profile/player_profile_dialog.h"
#include "game/social/social_service.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class Profile : public ScenarioGame, public ::testing::WithParamInterface<const char*> {
  protected:
    Profile() : ScenarioGame(std::string("profile-") + GetParam(), GetParam()) {}

    // A returning player past the map's first levels, where the profile's entry is open.
    void Return() {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, 8);
        Save();
        Restart();
    }
    void OpenProfile() {
        // The entry is the strip's last, past its right edge.
        // The strip stops at its end, so swiping on past it is harmless.
        for (int swipe = 0; swipe < 10; ++swipe)
            ASSERT_EQ(Play("swipe Menu/Viewport left\nframes 30\n"), 0) << out_.str();
        ASSERT_EQ(Play("frames 60\ntap Menu/Viewport/Content/Profile\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return Open<PlayerProfileDialog>() != nullptr; }, 240));
        shown_ = Open<PlayerProfileDialog>();
    }
    void CloseProfile() {
        ASSERT_EQ(Play("tap PlayerProfileDialog/Content/Frame/Close\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return !shown_->IsOpen(); }, 240));
    }
    // Held, since the dialog is switched off while a prompt stands over it.
    std::string ShownName() { return shown_->PlayerName(); }
    std::string ProfileName() { return Root().GetInstance<ISocialService>()->PlayerProfile().Data()->Name(); }

    plat::Ref<PlayerProfileDialog> shown_;
};

TEST_P(Profile, ARenameAndAPortraitSurviveARestartAndAForbiddenNameIsRefused) {
    Return();
    OpenProfile();
    plat::Ref<PlayerProfileDialog> dialog = Open<PlayerProfileDialog>();
    EXPECT_TRUE(std::regex_match(ShownName(), std::regex("Player [0-9]{7}"))) << ShownName();
    const std::string firstName = ShownName();
    const std::string firstAvatar = dialog->AvatarID();
    EXPECT_FALSE(firstAvatar.empty()) << "a new player shows a portrait of the collection";
    ASSERT_TRUE(dialog->levelText && dialog->powerText);
    EXPECT_NE(dialog->powerText->Content(), "0") << "the team's power is counted";
    Shot("profile-" + language_);

    // The picker opened and closed with its close button keeps the portrait.
    ASSERT_EQ(Play("tap ChangeAvatar\nframes 40\ntap AvatarPicker/Overlay/Window/Close\nframes 40\n"), 0) << out_.str();
    EXPECT_EQ(dialog->AvatarID(), firstAvatar);
    const std::string other = firstAvatar == "owl" ? "bear" : "owl";
    ASSERT_EQ(Play("tap ChangeAvatar\nframes 40\n"), 0) << out_.str();
    Shot("profile-picker-" + language_);
    ASSERT_EQ(Play("tap Avatar_" + other + "\nframes 40\n"), 0) << out_.str();
    EXPECT_EQ(dialog->AvatarID(), other);
    EXPECT_FALSE(dialog->avatarModal->IsOpen());

    // A forbidden word: the prompt, and the old name stays.
    ASSERT_EQ(Play("tap NameRow/Edit\nframes 5\ntype \"the villain\"\nkey enter\nframes 30\n"), 0) << out_.str();
    const std::string title = language_ == "zh" ? "嗯，不太对" : "Hmm, not quite";
    ASSERT_EQ(Play("wait \"" + title + "\"\n"), 0) << out_.str();
    EXPECT_EQ(ShownName(), firstName);
    ASSERT_EQ(Play("tap PromptDialog/Content/Primary\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<PlayerProfileDialog>() != nullptr; }, 240));
    EXPECT_EQ(dialog->AvatarID(), other) << "the portrait picked before stays over the prompt";

    // Fifteen characters typed: the field keeps fourteen.
    ASSERT_EQ(Play("tap NameRow/Edit\nframes 5\ntype \"Sir Wendelin Ox\"\nkey enter\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(ShownName(), "Sir Wendelin O");
    Shot("profile-renamed-" + language_);
    CloseProfile();
    EXPECT_EQ(ProfileName(), "Sir Wendelin O");

    // The close asked for a save; once it is written the game is killed and started again.
    EXPECT_TRUE(Synced().SavePending()) << "the close asks for a save";
    ASSERT_TRUE(Until([this] { return !Synced().SavePending(); }, 60 * 20));
    // The write's answer comes in the next frames.
    Frames(30);
    Relaunch();
    ASSERT_EQ(Play("wait Login/Play\ntap Login/Play\n"), 0) << out_.str();
    SettleOnMap();
    EXPECT_EQ(Record().playerName.value_or(""), "Sir Wendelin O");
    EXPECT_EQ(Record().avatarId.value_or(""), other);
    OpenProfile();
    EXPECT_EQ(ShownName(), "Sir Wendelin O");
    EXPECT_EQ(shown_->AvatarID(), other);
}

// A name written outside the game's own check (bidirectional marks, tags, format specifiers, 100,000 characters)
// shows as one plain, clipped line with its markup unapplied, and a look at the profile leaves the stored name alone.
TEST_P(Profile, AHostileNameShowsPlainAndClippedAndStaysAsStored) {
    Return();
    const std::string hostile =
        "\xe2\x80\xae"
        "evil\xe2\x80\xac<color=#ff0000><b>big</b></color><size=400>X</size>"
        "%s%n{0}{:>9999}\n\"'`" +
        std::string(100000, 'W');
    Record().playerName = hostile;
    Save();
    Restart();
    SettleOnMap();
    ASSERT_EQ(Record().playerName.value_or(""), hostile);
    OpenProfile();
    ASSERT_TRUE(shown_->playerNameUI);
    const plat::Text& label = *shown_->playerNameUI;
    EXPECT_FALSE(label.RichText()) << "the name's tags are shown as typed";
    EXPECT_EQ(label.Content().find('\n'), std::string::npos);
    EXPECT_EQ(label.Content().find("\xe2\x80\xae"), std::string::npos) << "no direction override";
    EXPECT_LT(label.Content().size(), 1000u) << "clipped";
    Shot("profile-hostile-name-" + language_);
    CloseProfile();
    Frames(60);
    EXPECT_EQ(Record().playerName.value_or(""), hostile) << "looking at the profile changed the stored name";
}

INSTANTIATE_TEST_SUITE_P(Languages, Profile, ::testing::Values("en", "zh"));

}  // namespace
