/*
 * Wires the buttons of the account and social dialogs to what they do. Each view hands its
 * mediator a pointer to a button's click event, or null when the scene has no such button, and the
 * mediator subscribes in OnRegister after the base has registered. Deleting the account runs
 * through the logouts, then the credentials, then a restart. The login dialogs are put in the
 * logged-out state each time they are about to open.
 */
#include "game/dialogs/account_dialogs.h"

#include "framework/core/promise_util.h"
#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(DeleteAccountDialog, Dialog, deleteButton, cancelButton, contactSupportToDeleteAccount,
              contactSupportRoot);
PLAT_REGISTER(SocialLinksDialog, Dialog, fbLink, discordLink);
PLAT_REGISTER(LoginDialog, Dialog, loginButton);
PLAT_REGISTER(AppleLoginDialog, LoginDialog);
PLAT_REGISTER(FacebookLoginDialog, LoginDialog);
PLAT_REGISTER(OptionsFacebookDialog, LoginDialog, inviteButton, visitButton);

namespace {

// The pointer leads into the button itself, so it is good only while that button lives, and
// callers test it for null before adding a listener.
plat::Event<>* Clicks(const plat::Ref<plat::Button>& button) {
    return button ? &button->onClick : nullptr;
}

}  // namespace

plat::Event<>* DeleteAccountDialog::DeleteClicked() {
    return Clicks(deleteButton);
}

// A missing toggle counts as off, so Delete then runs the local deletion. The toggle is read even
// while its root is hidden.
bool DeleteAccountDialog::ContactSupport() const {
    return contactSupportToDeleteAccount && contactSupportToDeleteAccount->IsOn();
}

// Cancel closes with no close action; the contact-support choice stays hidden with its authored state.
void DeleteAccountDialog::Awake() {
    DirectOpenDialog::Awake();
    if (cancelButton) cancelButton->onClick.AddListener(this, [this] { Close(std::string()); });
    if (contactSupportRoot) contactSupportRoot->SetActive(false);
}

void DeleteAccountDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto* clicks = view->DeleteClicked())
        clicks->AddListener(this, [this] {
            if (view->ContactSupport()) {  // the support request is the whole answer
                if (HelpshiftController) HelpshiftController->StartDeleteDataRequest();
                return;
            }
            DeleteAccount();
        });
}

void DeleteAccountDialogMediator::DeleteAccount() {
    std::vector<plat::Ref<plat::Promise<>>> logouts;
    if (ServiceProvider)
        for (auto& service : ServiceProvider->GetAllServices(nullptr, kestrel::network::ExternalLoginServiceName::none))
            if (service) logouts.push_back(service->Logout());
    auto all = kestrel::promise::PromiseUtil::All(logouts);
    // Shared by Then and Fail below. The credentials must go before the restart, or the app would
    // start again with them still stored.
    auto finish = [this] {
        if (AuthDataPersistor) AuthDataPersistor->Delete();
        if (AppResumeController) AppResumeController->ForceRestart();
    };
    all->Then(this, finish);
    all->Fail(this, finish);
}

plat::Event<>* SocialLinksDialog::FbLink() {
    return Clicks(fbLink);
}
plat::Event<>* SocialLinksDialog::DiscordLink() {
    return Clicks(discordLink);
}

void SocialLinksDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto* clicks = view->FbLink()) clicks->AddListener(this, [] {});
    // The Discord button gets its handler only once the settings arrive; a press before that, or
    // after the settings failed to load, does nothing.
    if (MetaSettingsPromise)
        MetaSettingsPromise->Then(this, [this](plat::Ref<MetaSettingsFeature> settings) {
            std::string discord = settings ? settings->discordUrl : std::string();
            if (auto* clicks = view->DiscordLink())
                clicks->AddListener(this, [this, discord] {
                    // Tested before the quest, so a press with no page to open does not count
                    // towards it.
                    if (discord.empty()) return;
                    if (!QuestService) {
                        urls_.Open(discord);
                        return;
                    }
                    // Only a successful sync opens the page. The address is captured by value
                    // because the promise may settle after this handler has returned.
                    QuestService->ProgressSync(kDiscordQuest)->Then(this, [this, discord] { urls_.Open(discord); });
                });
        });
}

plat::Event<>* LoginDialog::LoginClicked() {
    return Clicks(loginButton);
}

void LoginDialog::SetState(bool isLoggedIn) {
    if (loginButton) loginButton->SetInteractable(!isLoggedIn);
}

// No Sign in with Apple in this edition: never logged in.
plat::Ref<plat::Promise<>> AppleLoginDialogMediator::OnPreOpen(bool reshow) {
    // Dialog::ShowRoutine calls OnPreOpen on a return from the stack as well, so the state is set
    // afresh before the dialog appears.
    view->SetState(false);
    return DialogMediator::OnPreOpen(reshow);
}

void FacebookLoginDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto* clicks = view->LoginClicked()) clicks->AddListener(this, [] {});
}

// The offline social-media service of this edition is never logged in.
plat::Ref<plat::Promise<>> FacebookLoginDialogMediator::OnPreOpen(bool reshow) {
    view->SetState(false);
    return DialogMediator::OnPreOpen(reshow);
}

plat::Event<>* OptionsFacebookDialog::InviteClicked() {
    return Clicks(inviteButton);
}
plat::Event<>* OptionsFacebookDialog::VisitClicked() {
    return Clicks(visitButton);
}

plat::Ref<plat::GameObject> OptionsFacebookDialog::InviteButton() const {
    return inviteButton ? plat::Ref<plat::GameObject>(&inviteButton->GameObject()) : plat::Ref<plat::GameObject>();
}

// Hides the base method instead of overriding it, so the call must go through an
// OptionsFacebookDialog. With false the login button is usable and the invite button is not.
void OptionsFacebookDialog::SetState(bool isLoggedIn) {
    LoginDialog::SetState(isLoggedIn);
    if (inviteButton) inviteButton->SetInteractable(isLoggedIn);
}

void OptionsFacebookDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto* clicks = view->LoginClicked()) clicks->AddListener(this, [] {});
    if (auto* clicks = view->VisitClicked()) clicks->AddListener(this, [] {});
    auto invite = view->InviteButton();
    // Until the settings arrive the invite button keeps its authored visibility. Missing settings
    // count as invites switched off.
    if (MetaSettingsPromise && invite)
        MetaSettingsPromise->Then(this, [this, invite](plat::Ref<MetaSettingsFeature> settings) {
            bool invites = settings && settings->enableFbInvites;
            invite->SetActive(invites);
            if (auto* clicks = view->InviteClicked(); invites && clicks) clicks->AddListener(this, [] {});
        });
}

plat::Ref<plat::Promise<>> OptionsFacebookDialogMediator::OnPreOpen(bool reshow) {
    view->SetState(false);
    return DialogMediator::OnPreOpen(reshow);
}

}  // namespace Harrowdel
