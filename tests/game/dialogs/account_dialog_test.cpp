// The account dialog in this edition: the player id and the delete button, opened from the options dialog; the
// overwrite prompt of a recovery answers "Cancel" to the back key, and a cancelled prompt sends nothing.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "game/player/local/recovery_service.h"
#include "platform/ui/selectable.h"

namespace Harrowdel::testing {
namespace {

// Fails the test when asked anything: these paths must not reach the identity server.
struct NoRecoveryExpected : plat::Object, IRecoveryService {
    plat::Ref<plat::Promise<std::string>> GetKey(bool) override {
        ADD_FAILURE() << "the recovery code was fetched";
        return plat::MakePromise<std::string>();
    }
    plat::Ref<plat::Promise<>> DoRecovery(const std::string&) override {
        ADD_FAILURE() << "a recovery was sent";
        return plat::MakePromise<>();
    }
};

class AccountDialogTest : public DialogFixture {
  protected:
    AccountDialogTest() : DialogFixture({540, 960}, "en") {
        context->Injection().Bind<IRecoveryService>().ToValue(
            plat::Ref<IRecoveryService>(plat::New<NoRecoveryExpected>()));
    }
    plat::Ref<AccountDialog> Dialog() { return plat::Cast<AccountDialogProxy>(Get<IAccountDialog>())->Instance(); }
    static bool Active(const plat::Ref<plat::GameObject>& object) { return object && object->ActiveSelf(); }
    static bool AllActive(const std::vector<plat::Ref<plat::GameObject>>& objects, bool active) {
        for (const auto& object : objects)
            if (Active(object) != active) return false;
        return !objects.empty();
    }
};

TEST_F(AccountDialogTest, OptionsOpenItWithTheIdAndDeleteSectionsOnly) {
    Get<IOptionsDialog>()->DirectOpen();
    Frames(4);
    auto options = plat::Cast<OptionsDialogProxy>(Get<IOptionsDialog>())->Instance();
    ASSERT_TRUE(options && options->accountButton);
    options->accountButton->Press();
    Frames(4);
    auto dialog = Dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->State(), DialogState::Open);
    EXPECT_FALSE(dialog->Args().allowRetrieve);
    EXPECT_TRUE(AllActive(dialog->idElements, true));
    EXPECT_TRUE(AllActive(dialog->deleteElements, true));
    EXPECT_TRUE(AllActive(dialog->externalAuthElements, false));
    EXPECT_TRUE(AllActive(dialog->getElements, false));
    EXPECT_TRUE(AllActive(dialog->postElements, false));
    EXPECT_FALSE(Active(dialog->authIdDivider));
    EXPECT_FALSE(Active(dialog->idGetDivider));
    EXPECT_TRUE(Active(dialog->getPostDivider));
    EXPECT_TRUE(Shows("Player ID"));
    EXPECT_TRUE(Shows("Delete account"));
}

TEST_F(AccountDialogTest, TheOverwritePromptDefaultsToCancelSoTheBackKeySendsNothing) {
    bool told = true;
    plat::Ref<plat::Object> owner = plat::New<plat::Object>();
    Get<IAccountDialog>()->DirectOpen(
        AccountDialogArgs{false, true, false, false, plat::Callback<bool>(owner.Get(), [&](bool ok) { told = ok; })});
    Frames(4);
    auto dialog = Dialog();
    ASSERT_TRUE(dialog);
    dialog->RecoverClicked.Dispatch(std::string("ABCD-EFGH"));
    Frames(4);
    auto prompt = plat::Cast<PromptDialogProxy>(Get<IPromptDialog>())->Instance();
    ASSERT_TRUE(prompt && prompt->State() == DialogState::Open);
    EXPECT_EQ(prompt->Args().defaultOption, PromptOption::Secondary);
    EXPECT_EQ(prompt->Args().primary, "Yes");
    EXPECT_EQ(prompt->Args().secondary, "Cancel");
    Escape();
    Frames(30);
    EXPECT_NE(prompt->State(), DialogState::Open);
    EXPECT_EQ(dialog->State(), DialogState::Open);

    // Closing without a recovery tells the opener false.
    Escape();
    Frames(30);
    EXPECT_FALSE(told);
}

}  // namespace
}  // namespace Harrowdel::testing
