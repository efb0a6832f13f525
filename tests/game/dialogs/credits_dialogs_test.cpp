// The credits and the invitation as the meta shell opens them: the credits' blocks line by line, the wrap-around of
// a block that left the list, and the invitation that stays open on invite and closes on close.
#include <gtest/gtest.h>

#include <sstream>

#include "dialog_fixture.h"
#include "game/data/game_settings.h"
#include "game/dialogs/options_dialog.h"
#include "game/meta/credits/credits_dialog.h"
#include "game/meta/invite/invite_promotion_dialog.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel::testing {
namespace {

class CreditsDialogsTest : public DialogFixture {
  protected:
    plat::Ref<CreditsDialog> OpenCredits() {
        answer_ = Get<ICreditsDialog>()->DirectOpen();
        Frames(3);
        return plat::Cast<CreditsDialogProxy>(Get<ICreditsDialog>())->Instance();
    }
    // Splits at line ends. A final line end adds no empty entry, so "a\n\n" gives {"a", ""}: a
    // block that ends in a blank line has exactly one empty string at the back.
    static std::vector<std::string> Lines(const std::string& block) {
        std::vector<std::string> lines;
        std::istringstream in(block);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Both helpers use the mediator's own formatting, so a change of colour or size in the markup
    // does not break the line checks that go through them.
    static std::string Title(const std::string& text) { return CreditsDialogMediator::Title(text); }
    static std::string Name(const std::string& text) { return CreditsDialogMediator::Content(text); }

    CloseActionPromise answer_;
};

TEST_F(CreditsDialogsTest, TheBlocksListEachRoleWithItsPeopleAndMarketingHasNoneOfItsOwn) {
    auto credits = OpenCredits();
    ASSERT_TRUE(credits);
    auto mediator = credits->GameObject().GetComponent<CreditsDialogMediator>();
    ASSERT_TRUE(mediator);
    // 14 people of the staff, 19 of earlier versions, 18 thanked.
    EXPECT_EQ(credits->team.size(), 14u);
    EXPECT_EQ(credits->previousTeam.size(), 19u);
    EXPECT_EQ(credits->specialThanks.size(), 18u);

    const std::vector<std::string> team = Lines(credits->teamText->Content());
    // 43 lines: 15 titles, but only 14 names and 14 blanks, because Marketing has nobody and gets
    // no blank either.
    ASSERT_EQ(team.size(), 15u + 14u + 14u);  // titles, names, a blank after each role with people
    EXPECT_EQ(team[0], Title("Executive Producer"));
    EXPECT_EQ(team[1], Name(credits->team[0]));
    EXPECT_EQ(team[2], "");
    // Quality assurance's lead, then Marketing straight into Customer Support.
    EXPECT_EQ(team[27], Title("QA Lead"));
    EXPECT_EQ(team[30], Title("Marketing"));
    EXPECT_EQ(team[31], Title("Customer Support"));
    EXPECT_EQ(team[32], Name(credits->team[10]));
    EXPECT_EQ(team.back(), "");

    const std::vector<std::string> previous = Lines(credits->previousTeamText->Content());
    ASSERT_GE(previous.size(), 3u);
    // This heading is written out in full, so here the markup itself is pinned.
    EXPECT_EQ(previous[0], "<size=60><color=#E7A800>Earlier Versions</color></size>");
    EXPECT_EQ(previous[1], "");
    EXPECT_EQ(previous[2], "");
    EXPECT_EQ(previous.size(), 3u + 6u + 19u + 6u);

    const std::vector<std::string> thanks = Lines(credits->specialThanksText->Content());
    EXPECT_EQ(thanks.size(), 3u + 18u + 1u);
    EXPECT_EQ(thanks[3], Name("The Tuesday Night Dice Club"));

    EXPECT_EQ(credits->gameVersion->Content(), Name("v. " + GameSettings::FullVersionString()));
    EXPECT_EQ(credits->supportText->Content(), " ");  // no support line in a China build for Android
    EXPECT_GT(mediator->ContentHeight(), 0.0f);
}

// Leaves the logo where it is and moves the edges of the scroll area around it, calling the
// mediator's step directly. The content height is passed in as 1000, so the expected shift does
// not depend on the real text.
TEST_F(CreditsDialogsTest, ABlockThatLeftTheListComesRoundOneContentHeightOnAndTheLayoutLetsGo) {
    auto credits = OpenCredits();
    ASSERT_TRUE(credits);
    auto mediator = credits->GameObject().GetComponent<CreditsDialogMediator>();
    plat::RectTransform& area = dynamic_cast<plat::RectTransform&>(credits->scrollRect->Transform());
    plat::RectTransform& logo = *credits->contentElements.front();
    struct Case {
        const char* what;
        float top, bottom;  // of the scroll area, in world y, against the logo's place
        int dir;
        float moved;
    };
    // Start values beyond any real coordinate, so the first corner replaces both; after the loop
    // they hold the logo's highest and lowest world y.
    float logoTop = -1e30f, logoBottom = 1e30f;
    for (const glm::vec3& corner : logo.WorldCorners()) {
        logoTop = std::max(logoTop, corner.y);
        logoBottom = std::min(logoBottom, corner.y);
    }
    // Direction 1 is a list going up and -1 one going down. A block moves only once it is wholly
    // past the edge it is heading for: with the area's top one unit below the logo's bottom and
    // the list going up, it drops by 1000 to follow the last block. In the same place with the
    // list going down it stays, since it is about to come back into view.
    const Case cases[] = {
        {"still partly inside, going up", logoTop - 1.0f, logoTop - 2000.0f, 1, 0.0f},
        {"wholly above the top, going up", logoBottom - 1.0f, logoBottom - 2000.0f, 1, -1000.0f},
        {"above the top, going down", logoBottom - 1.0f, logoBottom - 2000.0f, -1, 0.0f},
        {"wholly below the bottom, going down", logoTop + 2000.0f, logoTop + 1.0f, -1, 1000.0f},
    };
    for (const Case& c : cases) {
        const glm::vec2 before = logo.AnchoredPosition();
        // A move switches the layout off, so it is switched on again for each case; otherwise the
        // state left by the second case would spoil the third.
        credits->contentLayout->SetEnabled(true);
        bool moved = mediator->TryRepositionElement(logo, 1000.0f, area, c.top, c.bottom, c.dir);
        EXPECT_EQ(moved, c.moved != 0.0f) << c.what;
        EXPECT_FLOAT_EQ(logo.AnchoredPosition().y - before.y, c.moved) << c.what;
        // The layout must let go exactly when a block was moved, since an active layout would put
        // the block back in its old place.
        EXPECT_EQ(credits->contentLayout->Enabled(), !moved) << c.what;
        // Puts the logo back, because the edges in the table were worked out from its first
        // position.
        logo.SetAnchoredPosition(before);
    }
}

// Follows the stack both ways: the credits on top with the options inactive beneath them, then the
// options alone and active again after the back key.
TEST_F(CreditsDialogsTest, TheOptionsCreditsButtonPutsTheOptionsAwayUntilBack) {
    Get<IOptionsDialog>()->DirectOpen();
    Frames(3);
    auto options = plat::Cast<OptionsDialogProxy>(Get<IOptionsDialog>())->Instance();
    options->CreditsClicked()->Dispatch();
    Frames(3);
    auto credits = plat::Cast<CreditsDialogProxy>(Get<ICreditsDialog>())->Instance();
    ASSERT_TRUE(credits);
    EXPECT_TRUE(Stack()->Top()->Equals(credits.Get()));
    EXPECT_FALSE(options->GameObject().ActiveSelf());
    Escape();
    Frames(3);
    EXPECT_TRUE(Stack()->IsOnlyOne(options.Get()));
    EXPECT_TRUE(options->GameObject().ActiveSelf());
}

TEST_F(CreditsDialogsTest, TheInvitationStaysOpenOnInviteAndClosesWithOkOnClose) {
    auto answer = Get<IFacebookInvitePromotionDialog>()->DirectOpen();
    Frames(3);
    auto invite = plat::Cast<FacebookInvitePromotionDialogProxy>(Get<IFacebookInvitePromotionDialog>())->Instance();
    ASSERT_TRUE(invite);
    TapText("Invite");
    // Long enough for a close to show itself, so the two checks below would notice an invitation
    // that wrongly closed on invite.
    Frames(30);
    EXPECT_TRUE(answer->IsPending());
    EXPECT_TRUE(invite->IsOpen());
    invite->Event_CloseClicked();
    Frames(60);
    ASSERT_TRUE(answer->IsResolved());
    // The promise carries its values as a tuple, and the first one is the answer.
    EXPECT_EQ(std::get<0>(answer->Result()), "OK");
}

}  // namespace
}  // namespace Harrowdel::testing
