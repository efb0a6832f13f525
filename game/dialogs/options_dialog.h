// The settings screen of the meta scene: music, sound and notification switches, and the buttons to the languages,
// account, credits and social-links dialogs and to the wiki and privacy pages.
#pragma once

#include <string>

#include "framework/engine/audio_player.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/data/feature_records.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/account_dialogs.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/languages_dialog.h"
#include "game/dialogs/options_switches.h"
#include "game/player/device_data.h"
#include "platform/device/url_opener.h"

namespace Harrowdel {

// Adds no members; it is a type of its own so that code can ask for this dialog in particular.
// Both the dialog and its proxy implement it.
class IOptionsDialog : public virtual IDirectOpenDialog<> {};

// The credits, which the options open; the dialog itself belongs to the meta shell.
class ICreditsDialog : public virtual IDirectOpenDialog<> {};

// The view part: it exposes click events and shows the states it is given, but reads and writes no
// player settings itself. The references may be empty, and its methods check them before use.
class OptionsDialog : public DirectOpenDialog<>, public IOptionsDialog {
  public:
    plat::Ref<PreferenceSwitches> preferenceSwitches;
    plat::Ref<AudioSwitches> audioSwitches;
    plat::Ref<plat::Button> languagesButton;
    plat::Ref<plat::Button> accountButton;
    plat::Ref<plat::Button> globalSupportButton;
    plat::Ref<plat::Button> chinaSupportButton;
    plat::Ref<plat::Button> creditsButton;
    plat::Ref<plat::Button> wikiButton;
    plat::Ref<plat::Button> socialButton;
    plat::Ref<plat::Button> privacyButton;
    // Start adds exactly one of these three to the content's height: the first for a China edition
    // with support, the second for one without, the third for the rest.
    float chinaHeightDiff = 0;
    float chinaNSHeightDiff = 0;
    float globalHeightDiff = 0;
    std::string chinaSupportIOSKey;
    std::string chinaSupportAndroidKey;

    plat::Event<>* MusicClicked();
    plat::Event<>* SoundsClicked();
    plat::Event<>* NotificationsClicked();
    plat::Event<>* LanguagesClicked() { return Clicks(languagesButton); }
    plat::Event<>* AccountClicked() { return Clicks(accountButton); }
    plat::Event<>* SupportClicked();
    plat::Event<>* CreditsClicked() { return Clicks(creditsButton); }
    plat::Event<>* WikiClicked() { return Clicks(wikiButton); }
    plat::Event<>* SocialClicked() { return Clicks(socialButton); }
    plat::Event<>* PrivacyClicked() { return Clicks(privacyButton); }
    const std::string& ChinaSupportKey() const { return chinaSupportAndroidKey; }
    // True means the sound is heard, the opposite of the player's mute flag. With instant set the
    // knobs jump; otherwise they slide.
    void SetAudioState(bool musics, bool sounds, bool instant);
    void SetPreferencesState(bool notifications, bool instant);

  protected:
    void Start() override;

  private:
    static plat::Event<>* Clicks(const plat::Ref<plat::Button>& button);
};

// The services are optional: the handlers test the audio player, device data and dialogs at the
// moment of the click, so a missing one makes its button do nothing more than a redraw. The
// settings promise differs, being tested once in OnRegister.
class OptionsDialogMediator : public DialogMediator<OptionsDialog> {
  public:
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<ISocialLinksDialog> SocialLinksDialog;
    plat::InjectOptional<plat::Promise<plat::Ref<MetaSettingsFeature>>> MetaSettingsPromise;
    // The notifications switch shows and flips SkipNotifications, which the device data saves at once.
    plat::InjectOptional<ILocalDeviceData> LocalDeviceData;
    plat::InjectOptional<ILanguagesDialog> LanguagesDialog;
    plat::InjectOptional<IAccountDialog> AccountDialog;
    plat::InjectOptional<ICreditsDialog> CreditsDialog;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    void UpdateState(bool instant);
    // Turns the stored "skip" flag into the switch's "on": skipping true gives false, and no
    // device data at all gives true.
    bool Notifications() const { return !LocalDeviceData || !LocalDeviceData->SkipNotifications(); }

  private:
    // An empty address is ignored.
    void OpenUrl(const std::string& url);
    plat::UrlOpener urls_;
};

// Stands in for the dialog behind the same interface, so that callers can hold it in place of the
// view.
class OptionsDialogProxy : public DialogProxyOf<OptionsDialog>, public IOptionsDialog {};

}  // namespace Harrowdel
