// The account dialog in this edition: the player id and the delete button, opened from the options dialog; the
// overwrite prompt of a recovery answers "Cancel" to the back key, and a cancelled prompt sends nothing.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "framework/backend/identity/offline_services.h"
#include "game/dialogs/account_dialog.h"
#include "game/dialogs/account_dialogs.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/player/local/recovery_service.h"
#include "game/player/sync/syncable.h"
#include "platform/core/resolved_promise.h"
#include "platform/ui/canvas.h"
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

// Recovers every code at once.
struct RecoveringService : plat::Object, IRecoveryService {
    int recoveries = 0;
    plat::Ref<plat::Promise<std::string>> GetKey(bool) override { return plat::MakePromise<std::string>(); }
    plat::Ref<plat::Promise<>> DoRecovery(const std::string&) override {
        ++recoveries;
        return plat::ResolvedPromise();
    }
};

// A social login that is logged in until a logout.
struct LoggedInSocialService : OfflineSocialMediaService {
    bool loggedIn = true;
    int logouts = 0;
    bool IsLoggedIn() const override { return loggedIn; }
    plat::Ref<plat::Promise<>> Logout() override {
        ++logouts;
        loggedIn = false;
        return plat::ResolvedPromise();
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
    // Puts in a recovery service that recovers every code.
    plat::Ref<RecoveringService> Recovering() {
        auto service = plat::New<RecoveringService>();
        context->Injection().Unbind<IRecoveryService>();
        context->Injection().Bind<IRecoveryService>().ToValue(plat::Ref<IRecoveryService>(service));
        return service;
    }
    // Enters a recovery code in the open dialog; the overwrite prompt that it raises.
    plat::Ref<PromptDialog> Recover(AccountDialog& dialog) {
        dialog.RecoverClicked.Dispatch(std::string("ABCD-EFGH"));
        Frames(4);
        return plat::Cast<PromptDialogProxy>(Get<IPromptDialog>())->Instance();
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
    auto prompt = Recover(*dialog);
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

TEST_F(AccountDialogTest, ARecoveryWithoutACallerRestartsThroughTheForcedResume) {
    auto service = Recovering();
    Get<IAccountDialog>()->DirectOpen(AccountDialogArgs{false, true, false, false, {}});
    Frames(4);
    auto dialog = Dialog();
    ASSERT_TRUE(dialog);
    auto prompt = Recover(*dialog);
    ASSERT_TRUE(prompt && prompt->State() == DialogState::Open);
    prompt->primaryButton->Press();
    Frames(30);
    EXPECT_EQ(service->recoveries, 1);
    ASSERT_TRUE(prompt->State() == DialogState::Open) << "the success prompt";
    EXPECT_FALSE(prompt->Args().secondary);
    EXPECT_EQ(context->resumer->forcedResumes, 0);
    prompt->primaryButton->Press();
    Frames(30);
    // The forced resume also drops the blockers, so the restart cannot be held back.
    EXPECT_EQ(context->resumer->forcedResumes, 1);
    EXPECT_TRUE(context->resumer->resumes.empty());
}

// The social login shows on its button, and belongs to the account that a recovery replaces.
TEST_F(AccountDialogTest, TheSocialLoginShowsOnItsButtonAndARecoveryLogsItOut) {
    auto social = plat::New<LoggedInSocialService>();
    context->Injection().Bind<ISocialMediaService>().ToValue(plat::Ref<ISocialMediaService>(social));
    auto service = Recovering();
    plat::Ref<plat::Object> owner = plat::New<plat::Object>();
    bool recovered = false;
    Get<IAccountDialog>()->DirectOpen(AccountDialogArgs{
        true, true, false, false, plat::Callback<bool>(owner.Get(), [&](bool ok) { recovered = ok; })});
    Frames(4);
    auto dialog = Dialog();
    ASSERT_TRUE(dialog && dialog->fbButtonLabel);
    EXPECT_EQ(dialog->fbButtonLabel->Content(), "Disconnect Facebook");
    auto prompt = Recover(*dialog);
    ASSERT_TRUE(prompt && prompt->State() == DialogState::Open);
    prompt->primaryButton->Press();
    Frames(30);
    EXPECT_EQ(service->recoveries, 1);
    EXPECT_TRUE(recovered);
    EXPECT_EQ(social->logouts, 1);
}

TEST_F(AccountDialogTest, TheAppleButtonFollowsTheRecordsLink) {
    auto player = plat::New<kestrel::sync::Syncable<Player>>();
    // A provider, so that the record is handed out as it is, without a storage injected into it.
    context->Injection().Bind<kestrel::sync::ISyncable<Player>>().ToProvider(
        [player] { return plat::Ref<kestrel::sync::ISyncable<Player>>(player); });
    for (bool linked : {true, false}) {
        player->Data()->appleConnected = linked;
        Get<IAccountDialog>()->DirectOpen(AccountDialogArgs{true, true, false, false, {}});
        Frames(4);
        auto dialog = Dialog();
        ASSERT_TRUE(dialog && dialog->appleButton && dialog->appleButtonCanvasGroup);
        EXPECT_EQ(dialog->appleButton->Interactable(), !linked);
        EXPECT_FLOAT_EQ(dialog->appleButtonCanvasGroup->Alpha(), linked ? 0.3f : 1.0f);
        Escape();
        Frames(30);
    }
}

}  // namespace
}  // namespace Harrowdel::testing
