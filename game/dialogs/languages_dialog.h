// The language selection: a dialog with one toggle per written language, each labelled in its own language, the
// current one switched on. Choosing another saves it as the device's "Lang" preference and, after a short pause,
// restarts the game from its first scene, so that everything is built again in the new language.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/backend/network/game_server.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/dialog_binder.h"
#include "game/dialogs/direct_open_dialog.h"
#include "platform/core/callback.h"

namespace plat {
class Preferences;
class RectTransform;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace plat

namespace Harrowdel {

// The device preference that holds the chosen language code.
inline constexpr const char* kLanguagePreference = "Lang";

// The codes the text tables may hold, in the order the dialog lists them; only those with a table are offered.
const std::vector<std::string>& OfferedLanguageCodes();

// Bound once for the run; nothing dispatches it yet.
class LanguageChangedSignal : public plat::Signal<> {};

// One toggle of the list; its object's name is the language code.
class LanguageToggle : public plat::Component {
  public:
    plat::Ref<plat::Text> language;
    plat::Ref<plat::Toggle> toggle;

    std::string Language() const;
    void SetLanguage(std::string name);
    std::string LanguageShort() const;
    plat::Ref<plat::Toggle> Toggle() const { return toggle; }
};

// The toggle list inside the dialog.
class LangSelector : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<LanguageToggle> langProto;
    plat::Ref<plat::RectTransform> languageContainer;
    float languageSelectionDelay = 0.4f;
    plat::Ref<plat::ToggleGroup> toggleGroup;

    plat::InjectOptional<LanguageChangedSignal> LanguageChanged;
    plat::Inject<ILang> Lang;
    plat::Inject<std::shared_ptr<plat::Preferences>> LocalDeviceData;
    plat::InjectOptional<IAppResumeController> AppResumer;

    // A copy of the template for the language, under the container and in the group; nothing once the selector
    // or its group is gone.
    plat::Ref<LanguageToggle> AddLanguage(const std::string& shortName, const std::string& name);
    // Switches the current language's toggle on, then starts listening to the toggles.
    void Initialize();
    void ToggleClicked(plat::Ref<LanguageToggle> toggle, const std::string& lang, bool on);
    plat::Ref<plat::ToggleGroup> ToggleGroup() const { return toggleGroup; }
    const std::vector<plat::Ref<LanguageToggle>>& Languages() const { return languages_; }

  private:
    // The toggle of the code, letter case ignored; the first toggle when none matches.
    plat::Ref<LanguageToggle> Find(std::string_view lang) const;
    static std::string GetLang(const LanguageToggle& toggle) { return toggle.LanguageShort(); }
    static plat::Routine RestartAfterDelay(plat::Ref<LangSelector> self);

    std::vector<plat::Ref<LanguageToggle>> languages_;
};

class ILanguagesDialog : public virtual IDirectOpenDialog<> {};

class LanguagesDialog : public DirectOpenDialog<>, public virtual ILanguagesDialog {
  public:
    plat::Ref<LangSelector> langSelector;
    // The content height of the China edition.
    float chinaHeight = 0.0f;

    plat::Ref<LanguageToggle> AddLanguage(const std::string& shortName, const std::string& name);
    const plat::Ref<LangSelector>& LangSelectorOf() const { return langSelector; }
    // Makes the dialog as tall as the rows of its list's grid, with the list's margins above and below.
    void FitToLanguages();

  protected:
    void Awake() override;
};

class LanguagesDialogProxy : public DialogProxyOf<LanguagesDialog>, public virtual ILanguagesDialog {};

class LanguagesDialogMediator : public DialogMediator<LanguagesDialog> {
  public:
    // Offers the meta settings' SupportedLanguages, in their order, once they have arrived; before that, or
    // without them, the languages of OfferedLanguageCodes. Either way only those the text tables hold.
    plat::InjectOptional<plat::Promise<plat::Ref<MetaSettingsFeature>>> MetaSettingsPromise;

    void OnRegister() override;
};

// The dialog's one registration, from its template "Dialogs/Meta/LanguagesDialog".
void BindLanguagesDialog(DialogBinder& dialogs);

}  // namespace Harrowdel
