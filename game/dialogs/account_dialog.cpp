/*
 * Runs the account dialog, from the sections it shows to the recovery of an account by code, and
 * the separate field that displays this device's recovery code. The views hold widgets and pass on
 * clicks, while the mediators talk to the services and write results back through the views. A tap
 * on recover travels through RecoverClicked to OnApply, which asks for confirmation, calls the
 * recovery service, then either reports completion or shows the failure. RefreshBlock, run before
 * opening and after a failed recovery, decides whether the recover button is usable or shows a
 * countdown. Widgets and services may be absent, so much of the code tests them before use.
 */
#include "game/dialogs/account_dialog.h"

#include "framework/backend/platform/integration.h"
#include "framework/core/log.h"
#include "game/data/game_settings.h"
#include "game/localization/lang.h"
#include "game/player/local/local_device_data.h"
#include "game/player/local/recovery_service.h"
#include "game/player/local/user_id_field.h"
#include "platform/core/reflect.h"
#include "platform/device/clipboard.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

// The first name is the type and the second its base; the rest are the members exposed to
// reflection. They must match the class's member names, so renaming a member means changing it
// here too.
PLAT_REGISTER(AccountDialog, Dialog, scrollRect, externalAuthElements, fbElements, appleElements, idElements,
              getElements, postElements, deleteElements, authIdDivider, idGetDivider, getPostDivider, userIdLabel,
              userIdCopyButton, inputField, recoverButton, recoverButtonLabel, fbButton, fbButtonLabel,
              fbButtonStatusIcon, appleButton, appleButtonLabel, appleButtonStatusIcon, appleButtonCanvasGroup,
              deleteAccountButton, connectIcon, disconnectIcon);
PLAT_REGISTER(RecoveryCodeField, kestrel::engine::EngineComponent, keyLabel, header, copyButton);

namespace {

// The result points into the button itself, so it must not outlive the button. Null means the
// button is not set, and callers test for that before adding a listener.
plat::Event<>* Clicks(const plat::Ref<plat::Button>& button) {
    return button ? &button->onClick : nullptr;
}

// Unset entries in the list are skipped, so one empty slot does not stop the rest from being
// switched.
void ShowAll(const std::vector<plat::Ref<plat::GameObject>>& objects, bool visible) {
    for (const auto& object : objects)
        if (object) object->SetActive(visible);
}

void SetShown(const plat::Ref<plat::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

// Copies a text and says so; a toast that cannot be shown is no failure of the copy.
void CopyWithToast(const std::string& text, ILang* lang) {
    // The copy comes before the toast, so an exception thrown by the toast leaves the text already
    // handed to the clipboard.
    plat::SetClipboardText(text);
    try {
        ToastPlugin::ToastHelper::ShowToast(lang ? lang->Copied() : std::string("Copied!"), false);
    } catch (const std::exception& e) {
        kestrel::debug::Log::Warning(std::string("The copy's toast could not be shown: ") + e.what());
    }
}

}  // namespace

void AccountDialog::Awake() {
    DirectOpenDialog::Awake();
    if (recoverButton) recoverButton->onClick.AddListener(this, &AccountDialog::Event_RecoverClicked);
    if (userIdCopyButton) userIdCopyButton->onClick.AddListener(this, &AccountDialog::Event_UserIdCopyClicked);
}

// Stores the arguments, clears what the last use left in the input field and on the recover
// button, then switches sections from build settings and arguments together. A section needs both:
// an external login appears only if the build supports it and the caller asked for it.
void AccountDialog::DoDirectOpen(AccountDialogArgs openArgs) {
    constexpr bool china = GameSettings::IsChina;
    args = std::move(openArgs);
    // The stored arguments are corrected too, so later readers of them agree with what is on
    // screen.
    if (china) args.allowRetrieve = false;
    if (inputField) inputField->SetValue("");
    SetTryAgainLaterTime(std::nullopt);

    bool fb = GameSettings::Facebook && args.showExternalLogins;
    bool apple = GameSettings::AppleSignIn && args.showExternalLogins;
    bool ext = fb || apple;
    bool id = args.showPlayerId;
    bool get = args.allowRetrieve && !china;
    bool post = !china;
    ShowAll(fbElements, fb);
    ShowAll(appleElements, apple);
    ShowAll(externalAuthElements, ext);
    ShowAll(idElements, id);
    ShowAll(getElements, get);
    ShowAll(postElements, post);
    ShowAll(deleteElements, args.showDeleteAccount);
    // Each divider depends on its neighbouring sections. With a login shown, no id, no retrieval
    // and posting allowed, ext is true and post is true, so this divider appears while the next
    // two stay hidden.
    SetShown(authIdDivider, ext && (id || get || post));
    SetShown(idGetDivider, id && get);
    SetShown(getPostDivider, id || get);
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1.0f);
}

// One optional carries both states of the recover button. A text means blocked: it replaces the
// label and the button stops responding. No value restores the normal label, with an English
// fallback when there is no language, and enables the button.
void AccountDialog::SetTryAgainLaterTime(const std::optional<std::string>& time) {
    if (recoverButtonLabel)
        recoverButtonLabel->SetText(time ? *time : (Lang ? Lang->RecoveryPostButton() : std::string("Recover")));
    if (recoverButton) recoverButton->SetInteractable(!time);
}

// Facebook can be switched both ways, so its label and icon follow the state. Apple can only be
// connected here: its label and icon stay on connect, and once connected the button is disabled
// and faded to 0.3 alpha. Without a language the labels keep their text, but icons and button
// states are still updated.
void AccountDialog::UpdateExternalLoginStatuses(bool appleConnected, bool facebookConnected) {
    if (Lang) {
        std::string facebook = Lang->FacebookTitle();
        if (fbButtonLabel)
            fbButtonLabel->SetText(facebookConnected ? Lang->Disconnect(facebook) : Lang->Connect(facebook));
        if (appleButtonLabel) appleButtonLabel->SetText(Lang->Connect(Lang->AppleSignInTitle()));
    }
    if (fbButtonStatusIcon) fbButtonStatusIcon->SetSprite(facebookConnected ? disconnectIcon : connectIcon);
    if (appleButtonStatusIcon) appleButtonStatusIcon->SetSprite(connectIcon);
    if (appleButton) appleButton->SetInteractable(!appleConnected);
    if (appleButtonCanvasGroup) appleButtonCanvasGroup->SetAlpha(appleConnected ? 0.3f : 1.0f);
}

void AccountDialog::Event_RecoverClicked() {
    // The text is passed on exactly as typed, and a missing input field yields an empty code.
    RecoverClicked.Dispatch(inputField ? inputField->Value() : std::string());
}

void AccountDialog::Event_UserIdCopyClicked() {
    // The id's own field copies it whole, without the line break it is shown with.
    if (auto field = userIdLabel ? userIdLabel->GameObject().GetComponent<UserIdField>() : plat::Ref<UserIdField>()) {
        field->CopyToClipboard();
        return;
    }
    // Used when the label has no id field of its own; the label's content is then copied as it
    // stands.
    CopyWithToast(userIdLabel ? userIdLabel->Content() : std::string(), Lang ? Lang.Get().Get() : nullptr);
}

plat::Event<>* AccountDialog::FbClicked() {
    return Clicks(fbButton);
}
plat::Event<>* AccountDialog::AppleClicked() {
    return Clicks(appleButton);
}
plat::Event<>* AccountDialog::DeleteAccountClicked() {
    return Clicks(deleteAccountButton);
}

// Gives the mediator the font size for its countdown formatter without exposing the label; zero
// when there is no label.
float AccountDialog::RecoverButtonLabelSize() const {
    return recoverButtonLabel ? recoverButtonLabel->FontSize() : 0.0f;
}

void AccountDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    view->RecoverClicked.AddListener(this, &AccountDialogMediator::OnApply);
    if constexpr (GameSettings::AppleSignIn) {
        if (auto* clicks = view->AppleClicked())
            clicks->AddListener(this, [this] {
                if (AppleLoginDialog) AppleLoginDialog->DirectOpen();
            });
    }
    if (auto* clicks = view->DeleteAccountClicked())
        clicks->AddListener(this, [this] {
            if (DeleteAccountDialog) DeleteAccountDialog->DirectOpen();
        });
}

// The block, the login states and the id are read afresh before the base class proceeds, because
// any of them may have changed since the dialog was last open.
plat::Ref<plat::Promise<>> AccountDialogMediator::OnPreOpen(bool reshow) {
    RefreshBlock();
    view->SetInteractable(true);
    // Missing player data counts as not connected, which leaves the Apple button enabled.
    bool appleConnected = Player && Player->Data() && Player->Data()->appleConnected;
    view->UpdateExternalLoginStatuses(appleConnected, SocialMedia && SocialMedia->IsLoggedIn());
    ShowPlayerId();
    return DialogMediator::OnPreOpen(reshow);
}

void AccountDialogMediator::ShowPlayerId() {
    // A label with the id's own field is written by that field.
    if (!view->userIdLabel || view->userIdLabel->GameObject().GetComponent<UserIdField>()) return;
    std::optional<std::string> id;
    if (PlayerId) id = PlayerId->Data();
    // An absent id and an empty one both show the placeholder.
    plat::SetPlainText(*view->userIdLabel, id && !id->empty() ? *id : std::string("---"));
}

// Recomputes the block from the stored end time and the server's clock, so changing the device's
// clock does not enter into the subtraction. It can be called repeatedly, since it starts by
// dropping the previous countdown.
void AccountDialogMediator::RefreshBlock() {
    if (blockCounter) {
        // An old countdown left running would keep writing its text to the same button as the new
        // one.
        blockCounter->Cancel(false);
        blockCounter = {};
    }
    // Without these services no block can be worked out, so the button is left enabled.
    if (!ServerTime || !CountdownService || !LocalDeviceData) {
        view->SetTryAgainLaterTime(std::nullopt);
        return;
    }
    // Both values are in ticks. An end at 5000 with the clock at 3000 leaves 2000 to count down;
    // an end at 3000 or earlier gives zero or less and means no block.
    std::int64_t remaining = LocalDeviceData->AccountRecoveryPreventedUntil().ticks - ServerTime->CurrentTime().ticks;
    if (remaining <= 0) {
        view->SetTryAgainLaterTime(std::nullopt);
        return;
    }
    blockCounter = CountdownService->Countdown(kestrel::util::TimeSpan(remaining));
    blockCounter->SetFormatter(
        std::make_shared<kestrel::util::ScaledCounterFormatter>(static_cast<int>(view->RecoverButtonLabelSize()), -10));
    // Each change of text keeps the button disabled with the new time on it, and completion passes
    // no value, which brings back the normal label and enables it.
    blockCounter->OnRemainingTimeChanged(this, [this](const std::string& text) { view->SetTryAgainLaterTime(text); })
        .OnComplete(this, [this] { view->SetTryAgainLaterTime(std::nullopt); });
}

// Resolves to a string naming the chosen option, which callers compare with the PromptResult
// constants. Leaving out the primary text gives an OK button; leaving out the secondary passes
// none on.
plat::Ref<plat::Promise<std::string>> AccountDialogMediator::Prompt(const std::string& message,
                                                                    std::optional<std::string> primary,
                                                                    std::optional<std::string> secondary,
                                                                    PromptOption defaultOption) {
    PromptDialogArgs args;
    args.title = Lang ? Lang->AccountPromptTitle() : std::string();
    args.body = message;
    args.primary = primary ? primary : std::optional<std::string>(Lang ? Lang->Ok() : std::string("OK"));
    args.secondary = std::move(secondary);
    args.defaultOption = defaultOption;
    args.doNotShowResources = true;
    return PromptDialog->DirectOpen(args);
}

void AccountDialogMediator::OnApply(const std::string& code) {
    // Blocks further taps while the prompt and the recovery are pending. The dialog is also made
    // invisible behind the prompt, and the answer handler restores its alpha whatever the answer
    // was.
    view->SetInteractable(false);
    if (auto group = view->CanvasGroup()) group->SetAlpha(0.0f);
    // Overwriting this device's progress is the answer that needs a deliberate tap: back and Escape cancel.
    Prompt(Lang ? Lang->AccountConfirmation() : std::string(), Lang ? Lang->Yes() : std::string("Yes"),
           Lang ? Lang->Cancel() : std::string("Cancel"), PromptOption::Secondary)
        ->Then(this, [this, code](const std::string& result) {
            if (auto group = view->CanvasGroup()) group->SetAlpha(1.0f);
            // Anything but the primary answer abandons the recovery, so a new kind of result would
            // also count as a cancel.
            if (result != PromptResult::PRIMARY) {
                view->SetInteractable(true);
                return;
            }
            if (LoadingOverlay) {
                LoadingOverlay->Show(plat::Ref<plat::Object>(this), false,
                                     Lang ? std::optional<std::string>(Lang->AccountActionPost()) : std::nullopt,
                                     std::nullopt, {});
                LoadingOverlay->ShowSpinner(true);
            }
            if (!RecoveryService) {
                view->SetInteractable(true);
                return;
            }
            // The code was captured by value because this runs after OnApply has returned and its
            // reference parameter may be gone.
            RecoveryService->DoRecovery(code)
                ->Then(this,
                       [this] {
                           // The social login belonged to the account that was just replaced.
                           if (SocialMedia) SocialMedia->Logout();
                           view->SetInteractable(true);
                           if (LoadingOverlay) LoadingOverlay->Hide(plat::Ref<plat::Object>(this));
                           const AccountDialogArgs& args = view->Args();
                           // With no completion handler the dialog finishes the job itself: it
                           // shows a success prompt and forces a resume once that is answered.
                           // Otherwise the handler decides what follows.
                           if (args.onComplete.IsEmpty()) {
                               Prompt(Lang ? Lang->AccountActionPostSuccess() : std::string(), std::nullopt,
                                      std::nullopt, PromptOption::Primary)
                                   ->Then(this, [this](const std::string&) {
                                       if (AppResume) AppResume->ForceResume();
                                   });
                               return;
                           }
                           // Set before the handler and Close run, because DoClose reads it; set
                           // later, the caller could be told false after having been told true.
                           completeCalled = true;
                           args.onComplete.Invoke(true);
                           Close();
                       })
                .Fail(this, [this](const plat::Error&) {
                    view->SetInteractable(true);
                    // The end time is read again, so a block that came into force since opening
                    // shows at once.
                    RefreshBlock();
                    if (!LoadingOverlay) return;
                    // The progress overlay is taken down first, then the same owner shows the
                    // failure message.
                    LoadingOverlay->Hide(plat::Ref<plat::Object>(this));
                    LoadingOverlay->Show(
                        plat::Ref<plat::Object>(this), true,
                        Lang ? std::optional<std::string>(Lang->AccountActionPostFail()) : std::nullopt, std::nullopt,
                        {});
                });
        });
}

// Stops the countdown so it no longer writes to a closed view, and reports false to the caller if
// success was never reported. That makes closing the dialog count as an unfinished recovery.
void AccountDialogMediator::DoClose() {
    if (blockCounter) {
        blockCounter->Cancel(false);
        blockCounter = {};
    }
    DialogMediator::DoClose();
    if (!completeCalled && !view->Args().onComplete.IsEmpty()) view->Args().onComplete.Invoke(false);
}

void RecoveryCodeField::Awake() {
    EngineComponent::Awake();
    if (copyButton) copyButton->onClick.AddListener(this, &RecoveryCodeField::Event_RecoveryCodeCopyClicked);
}

void RecoveryCodeField::SetKey(const std::string& key) {
    if (keyLabel) keyLabel->SetText(key);
}

// The header is a separate object, so it has to be switched along with the field's own.
void RecoveryCodeField::SetVisible(bool visible) {
    GameObject().SetActive(visible);
    if (header) header->SetActive(visible);
}

void RecoveryCodeField::Event_RecoveryCodeCopyClicked() {
    CopyWithToast(keyLabel ? keyLabel->Content() : std::string(), Lang ? Lang.Get().Get() : nullptr);
}

void RecoveryCodeMediator::OnRegister() {
    ViewMediator::OnRegister();
    constexpr bool shown = !GameSettings::IsChina;
    view->SetVisible(shown);
    // A key already received is kept and not requested again. Where the field is hidden, no
    // request is made.
    if (shown && !key) Fetch();
}

void RecoveryCodeMediator::Fetch() {
    if (LoadingOverlay) {
        LoadingOverlay->Show(plat::Ref<plat::Object>(this), false,
                             Lang ? std::optional<std::string>(Lang->AccountActionGet()) : std::nullopt, std::nullopt,
                             {});
        LoadingOverlay->ShowSpinner(true);
    }
    if (!RecoveryService) return;
    RecoveryService->GetKey(false)
        ->Then(this,
               [this](const std::string& code) {
                   // Only success stores the key. After a failure it stays unset, so a later
                   // registration of this mediator asks again.
                   key = code;
                   view->SetKey(code);
                   if (LoadingOverlay) LoadingOverlay->Hide(plat::Ref<plat::Object>(this));
               })
        .Fail(this, [this](const plat::Error&) {
            view->SetKey("---");
            if (!LoadingOverlay) return;
            LoadingOverlay->Hide(plat::Ref<plat::Object>(this));
            LoadingOverlay->Show(plat::Ref<plat::Object>(this), true,
                                 Lang ? std::optional<std::string>(Lang->AccountActionGetFail()) : std::nullopt,
                                 std::nullopt, {});
        });
}

void BindAccountDialog(DialogBinder& dialogs, kestrel::context::GameContext& context) {
    // Ties the dialog's interface, view, mediator and proxy to one resource path. The recovery
    // code field is bound separately and so has a mediator of its own.
    dialogs.BindDialog<IAccountDialog, AccountDialog, AccountDialogMediator, AccountDialogProxy>(
        "Dialogs/Meta/AccountDialog");
    context.Mediation().Bind<RecoveryCodeField>().To<RecoveryCodeMediator>();
}

}  // namespace Harrowdel
