// The quest dialog as the player uses it: the claimable quest first, and a claim that enters the record together
// with its rewards and is saved before anything flies; a row that is no longer claimable pays nothing.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialog_fixture_quests.h"
#include "game/quests/screens/quest_dialog.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel::testing {
namespace {

class QuestDialogTest : public DialogFixture {
  protected:
    plat::Ref<QuestDialog> Open() {
        Get<IQuestDialog>()->DirectOpen();
        Frames(4);
        return plat::Cast<QuestDialogProxy>(Get<IQuestDialog>())->Instance();
    }
    // The titles of the rows in view, in their order.
    std::vector<std::string> Rows(QuestDialog& dialog) {
        std::vector<std::string> titles;
        for (int i = 0; i < dialog.questContainer->QuestCount(); ++i)
            if (auto row = dialog.questContainer->GetQuestComponent(i); row && row->GameObject().ActiveInHierarchy())
                titles.push_back(row->Title());
        return titles;
    }
};

TEST_F(QuestDialogTest, AClaimPaysTheRowOnceWithTheClaimAndSavesBeforeTheFlight) {
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Rows(*dialog), (std::vector<std::string>{"Fortune Seeker", "Onward!", "Apprentice"}));
    EXPECT_TRUE(Shows("5/5"));
    EXPECT_TRUE(Shows("2/5"));
    EXPECT_EQ(dialog->questContainer->GetQuestComponent(0)
                  ->ClaimButton()
                  ->GameObject()
                  .GetComponentInChildren<plat::Text>()
                  ->Content(),
              "Claim");

    TapText("Claim");
    RecordingPlayerChanges& paid = *context->playerChanges;
    // Within the tap: the claim, then each reward of the row in the icons' order, then one save.
    EXPECT_EQ(paid.changes, (std::vector<std::string>{"gold 120 diamonds 0 after 1 claims", "xp 30 after 1 claims"}));
    EXPECT_EQ(paid.claimsAtSave, std::vector<int>{1});
    EXPECT_EQ(paid.gold, 120);

    Frames(200);
    EXPECT_EQ(paid.gold, 120);
    EXPECT_EQ(context->quests->claims, 1);
    // The daily quest is done with: its row folds away and the others stay.
    EXPECT_EQ(Rows(*dialog), (std::vector<std::string>{"Onward!", "Apprentice"}));
    EXPECT_FALSE(Shows("Claim"));
}

TEST_F(QuestDialogTest, ARowNoLongerClaimableIsShownAgainAndPaysNothing) {
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    // The quest's progress falls back while the row still offers its claim.
    context->quests->player->quests.Progress["ft/0"] = 4;
    TapText("Claim");
    Frames(10);
    EXPECT_TRUE(context->playerChanges->changes.empty());
    EXPECT_TRUE(context->playerChanges->claimsAtSave.empty());
    EXPECT_EQ(context->quests->claims, 0);
    EXPECT_TRUE(Shows("4/5"));
    EXPECT_FALSE(Shows("Claim"));
}

TEST_F(QuestDialogTest, AStepQuestClaimedStaysWithItsNextStep) {
    context->quests->player->quests.Progress["pl"] = 7;
    context->quests->player->quests.Progress["ft/0"] = 1;
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Rows(*dialog).front(), "Apprentice");
    TapText("Claim");
    EXPECT_EQ(context->playerChanges->diamonds, 10);
    EXPECT_EQ(context->playerChanges->energy, 5);
    Frames(200);
    EXPECT_EQ(Rows(*dialog).front(), "Apprentice");
    EXPECT_TRUE(Shows("7/10"));
}

}  // namespace
}  // namespace Harrowdel::testing
