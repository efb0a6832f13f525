// The migration dialog: pages turned by the bottom button, the reward shown after the last page, version texts.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "game/data/game_settings.h"
#include "game/dialogs/migration_dialog.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel::testing {
namespace {

// Each test opens the dialog with its own pages and reward, presses the bottom button, and checks
// the label texts and which reward holders are active.
class MigrationDialogTest : public DialogFixture {
  protected:
    // Each page pairs the button's text with the message. The frames run before Instance() is
    // asked for, so the dialog is up when a test reads it.
    plat::Ref<MigrationDialog> Open(MigrationMessages messages, GameResources reward) {
        answer = Get<IMigrationDialog>()->DirectOpen(std::string("New in X.Y.Z"), std::move(messages), reward);
        Frames(4);
        return plat::Cast<MigrationDialogProxy>(Get<IMigrationDialog>())->Instance();
    }
    static bool Shown(const plat::Ref<plat::RectTransform>& holder) {
        return holder && holder->GameObject().ActiveSelf();
    }
    // The promise from the latest Open, pending until that dialog closes; opening again replaces
    // it.
    CloseActionPromise answer;
};

// Three pages take three presses: two turn the pages and the third closes. The reward appears
// together with page three, and "X.Y.Z" becomes the short version string in title and message
// alike.
TEST_F(MigrationDialogTest, ThreePagesTurnThenTheRewardShowsAndTheButtonCloses) {
    auto dialog = Open({{"Next", "one"}, {"More", "two X.Y.Z"}, {"Done", "three"}}, GameResources(0, 5));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->message->Content(), "one");
    EXPECT_EQ(dialog->migrationTitle->Content(), "New in " + GameSettings::ShortVersionString());
    EXPECT_EQ(dialog->BottomButtonText(), "Next");
    EXPECT_FALSE(Shown(dialog->diamondReward));

    dialog->BottomButton()->Press();
    Frames(2);
    EXPECT_EQ(dialog->message->Content(), "two " + GameSettings::ShortVersionString());
    EXPECT_FALSE(Shown(dialog->diamondReward));
    dialog->BottomButton()->Press();
    Frames(2);
    EXPECT_EQ(dialog->BottomButtonText(), "Done");
    EXPECT_TRUE(Shown(dialog->diamondReward));
    EXPECT_FALSE(Shown(dialog->goldReward));  // no gold: its holder stays hidden
    EXPECT_TRUE(answer->IsPending());
    dialog->BottomButton()->Press();
    Frames(30);
    EXPECT_FALSE(answer->IsPending());
}

// A single page is already the last, so its reward shows without a press and the first press
// closes.
TEST_F(MigrationDialogTest, NoPageOrOnePageShowsTheRewardAtOnce) {
    auto one = Open({{"Ok", "only"}}, GameResources(7, 0));
    ASSERT_TRUE(one);
    EXPECT_TRUE(Shown(one->goldReward));
    EXPECT_EQ(one->goldRewardAmount->Content(), "7");
    one->BottomButton()->Press();
    Frames(30);
    EXPECT_FALSE(answer->IsPending());

    // With no pages the message is empty, and both holders show because both amounts are above
    // zero.
    auto none = Open({}, GameResources(1, 1));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->message->Content(), "");
    EXPECT_TRUE(Shown(none->goldReward) && Shown(none->diamondReward));
}

}  // namespace
}  // namespace Harrowdel::testing
