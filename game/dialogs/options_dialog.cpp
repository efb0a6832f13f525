/*
 * Connects the options dialog's buttons and switches to the player's settings. The view hands out
 * click events, and the mediator listens to them in OnRegister. A click on a switch flips the
 * setting in AudioPlayer or LocalDeviceData, then UpdateState reads the settings back and passes
 * them to the view, so the knobs follow the stored values and not the click. Other buttons open
 * further dialogs or a web page. OnPreOpen runs the same refresh without animation, and Start fits
 * the content's height to the edition.
 */
#include "game/dialogs/options_dialog.h"

#include "game/data/game_settings.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(OptionsDialog, Dialog, preferenceSwitches, audioSwitches, languagesButton, accountButton,
              globalSupportButton, chinaSupportButton, creditsButton, wikiButton, socialButton, privacyButton,
              chinaHeightDiff, chinaNSHeightDiff, globalHeightDiff, chinaSupportIOSKey, chinaSupportAndroidKey);

// The event lives inside the button, so the pointer is good only as long as the button is. A
// dialog laid out without some button yields null here, and callers must test for that before
// adding a listener.
plat::Event<>* OptionsDialog::Clicks(const plat::Ref<plat::Button>& button) {
    return button ? &button->onClick : nullptr;
}

plat::Event<>* OptionsDialog::MusicClicked() {
    return Clicks(audioSwitches ? audioSwitches->MusicButton() : nullptr);
}
plat::Event<>* OptionsDialog::SoundsClicked() {
    return Clicks(audioSwitches ? audioSwitches->SoundButton() : nullptr);
}
plat::Event<>* OptionsDialog::NotificationsClicked() {
    return Clicks(preferenceSwitches ? preferenceSwitches->NotificationsButton() : nullptr);
}
plat::Event<>* OptionsDialog::SupportClicked() {
    return Clicks(GameSettings::IsChina ? chinaSupportButton : globalSupportButton);
}

void OptionsDialog::SetAudioState(bool musics, bool sounds, bool instant) {
    if (audioSwitches) audioSwitches->SetState(musics, sounds, instant);
}

void OptionsDialog::SetPreferencesState(bool notifications, bool instant) {
    if (preferenceSwitches) preferenceSwitches->SetState(notifications, instant);
}

// The edition decides how tall the content is and whether the China support button shows.
void OptionsDialog::Start() {
    DirectOpenDialog::Start();
    float grow = globalHeightDiff;
    if (GameSettings::IsChina) {
        grow = GameSettings::IsChinaWithSupport ? chinaHeightDiff : chinaNSHeightDiff;
        if (!GameSettings::IsChinaWithSupport && chinaSupportButton) chinaSupportButton->GameObject().SetActive(false);
    }
    // The difference is added to the designed height, not set in its place: content 900 high with
    // a difference of 120 becomes 1020. Running this twice on one dialog would therefore grow it
    // twice.
    if (auto content = Content()) content->SetSizeDelta(content->SizeDelta() + glm::vec2(0.0f, grow));
}

void OptionsDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    // The listeners below keep their own copy of this lambda, because the local one is gone once
    // OnRegister returns. Without an audio player a click only redraws the switches.
    auto toggle = [this](const char* channel) {
        if (AudioPlayer) AudioPlayer->SetMute(channel, !AudioPlayer->IsMute(channel));
        UpdateState(false);
    };
    if (auto* clicks = view->MusicClicked()) clicks->AddListener(this, [toggle] { toggle("Music"); });
    if (auto* clicks = view->SoundsClicked()) clicks->AddListener(this, [toggle] { toggle("Sfx"); });
    if (auto* clicks = view->NotificationsClicked())
        clicks->AddListener(this, [this] {
            if (LocalDeviceData) LocalDeviceData->SetSkipNotifications(!LocalDeviceData->SkipNotifications());
            UpdateState(false);
        });
    if (auto* clicks = view->CreditsClicked())
        clicks->AddListener(this, [this] {
            if (CreditsDialog) CreditsDialog->DirectOpen();
        });
    // The wiki and privacy buttons get their listeners once the settings arrive; until then this
    // mediator does nothing on their clicks. Empty settings leave both addresses empty, which
    // OpenUrl ignores. The inner lambdas copy the strings, since these locals end with the
    // callback.
    if (MetaSettingsPromise)
        MetaSettingsPromise->Then(this, [this](plat::Ref<MetaSettingsFeature> settings) {
            std::string wiki = settings ? settings->wikiUrl : std::string();
            std::string privacy = settings ? settings->chinaPrivacyUrl : std::string();
            if (auto* clicks = view->WikiClicked()) clicks->AddListener(this, [this, wiki] { OpenUrl(wiki); });
            if (auto* clicks = view->PrivacyClicked()) clicks->AddListener(this, [this, privacy] { OpenUrl(privacy); });
        });
    if (auto* clicks = view->LanguagesClicked())
        clicks->AddListener(this, [this] {
            if (LanguagesDialog) LanguagesDialog->DirectOpen();
        });
    if (auto* clicks = view->AccountClicked())
        clicks->AddListener(this, [this] {
            if (AccountDialog) AccountDialog->DirectOpen(AccountDialogArgs{true, true, true, true, {}});
        });
    if (auto* clicks = view->SocialClicked())
        clicks->AddListener(this, [this] {
            if (SocialLinksDialog) SocialLinksDialog->DirectOpen();
        });
}

void OptionsDialogMediator::OpenUrl(const std::string& url) {
    if (!url.empty()) urls_.Open(url);
}

plat::Ref<plat::Promise<>> OptionsDialogMediator::OnPreOpen(bool reshow) {
    // The settings may have changed since the last opening, so the knobs are put in place before
    // the base class goes on with the opening.
    UpdateState(true);
    return DialogMediator::OnPreOpen(reshow);
}

// The switches show "on" while the settings store "muted" or "skip", hence the negations. A
// missing audio player counts as not muted, so both audio switches then read as on.
void OptionsDialogMediator::UpdateState(bool instant) {
    bool music = !AudioPlayer || !AudioPlayer->IsMute("Music");
    bool sound = !AudioPlayer || !AudioPlayer->IsMute("Sfx");
    view->SetAudioState(music, sound, instant);
    view->SetPreferencesState(Notifications(), instant);
}

}  // namespace Harrowdel
