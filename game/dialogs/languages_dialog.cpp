/*
 * Lists the languages the game has texts for, marks the current one, and on a new choice saves it
 * and restarts the game after a short pause. The mediator's OnRegister drives the set-up: it adds
 * a toggle per code through the dialog to LangSelector, calls Initialize to wire them, then fits
 * the dialog's height to the rows. LangSelector keeps the toggles in languages_, which Find and
 * Initialize search and whose count sets the height.
 */
#include "game/dialogs/languages_dialog.h"

#include <algorithm>
#include <cctype>

#include "framework/backend/network/game_server.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/data/game_settings.h"
#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/device/preferences.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(LanguageToggle, plat::Component, language, toggle);
PLAT_REGISTER(LangSelector, kestrel::engine::EngineComponent, langProto, languageContainer, languageSelectionDelay,
              toggleGroup);
PLAT_REGISTER(LanguagesDialog, Dialog, langSelector, chinaHeight);

const std::vector<std::string>& OfferedLanguageCodes() {
    static const std::vector<std::string> codes{"zh",   "en", "de", "fr", "it", "es",   "pt",
                                                "ptBR", "fi", "ko", "ru", "ja", "zhTW", "ms"};
    return codes;
}

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string LanguageToggle::Language() const {
    return language ? language->Content() : std::string();
}

void LanguageToggle::SetLanguage(std::string name) {
    if (language) language->SetText(std::move(name));
}

// AddLanguage names each copy after its short code, so the object's name doubles as the code and
// must not be changed.
std::string LanguageToggle::LanguageShort() const {
    return GameObject().Name();
}

plat::Ref<LanguageToggle> LangSelector::AddLanguage(const std::string& shortName, const std::string& name) {
    if (IsDestroyed() || !toggleGroup || !langProto) return {};
    // The template is switched off before it is cloned, so that the copy stays off until its text,
    // toggle group and placement are set.
    langProto->GameObject().SetActive(false);
    plat::CloneOptions options;
    options.name = shortName;
    options.parent = languageContainer ? &static_cast<plat::Transform&>(*languageContainer) : nullptr;
    plat::Ref<LanguageToggle> copy = langProto->GameObject().Clone<LanguageToggle>(options);
    if (!copy) return {};
    copy->SetLanguage(name);
    if (copy->toggle) {
        toggleGroup->Register(*copy->toggle);
        copy->toggle->SetGroup(toggleGroup.Get());
    }
    plat::Transform& transform = copy->Transform();
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    transform.SetLocalScale({1, 1, 1});
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&transform)) rect->SetAnchoredPosition({0, 0});
    copy->GameObject().SetActive(true);
    languages_.push_back(copy);
    return copy;
}

void LangSelector::Initialize() {
    // The current language is switched on before the listeners are added, so that showing it does
    // not count as a choice and restart the game.
    if (plat::Ref<LanguageToggle> current = Find(Lang->Language()); current && current->toggle)
        current->toggle->SetIsOn(true);
    for (const plat::Ref<LanguageToggle>& entry : languages_) {
        if (!entry->toggle) continue;
        plat::Ref<LanguageToggle> toggle = entry;
        std::string code = GetLang(*entry);
        entry->toggle->onValueChanged.AddListener(this,
                                                  [this, toggle, code](bool on) { ToggleClicked(toggle, code, on); });
    }
}

void LangSelector::ToggleClicked(plat::Ref<LanguageToggle> toggle, const std::string& lang, bool on) {
    // In a toggle group, turning one toggle on turns the former one off, which also lands here;
    // only the switch to on is a choice.
    if (!on) return;
    // Flipping this toggle again during the pause must not save and restart a second time.
    if (toggle && toggle->toggle) toggle->toggle->onValueChanged.RemoveAllListeners();
    plat::Preferences& preferences = *LocalDeviceData.Get();
    preferences.SetString(kLanguagePreference, lang);
    preferences.Save();
    if (plat::Ref<plat::CanvasGroup> group = GameObject().GetComponentInParent<plat::CanvasGroup>(true))
        group->SetInteractable(false);
    // The back key and a tap on the dim close through the close button, past the canvas group: closing now would
    // end the pause and lose the restart, so the button goes quiet too.
    if (plat::Ref<Dialog> dialog = GameObject().GetComponentInParent<Dialog>(true))
        if (plat::Ref<plat::Button> close = dialog->CloseDialogButton()) close->SetInteractable(false);
    (void)StartRoutine(RestartAfterDelay(plat::Ref<LangSelector>(this)));
}

plat::Routine LangSelector::RestartAfterDelay(plat::Ref<LangSelector> self) {
    co_await plat::WaitSeconds(self->languageSelectionDelay);
    // A routine ends with its component, so a dialog gone during the pause restarts nothing.
    if (self->AppResumer) self->AppResumer->Resume(true);
}

// Case is ignored, so PTBR finds ptBR. An unknown code falls back to the first language listed,
// and an empty list gives none, which the caller must check.
plat::Ref<LanguageToggle> LangSelector::Find(std::string_view lang) const {
    for (const plat::Ref<LanguageToggle>& toggle : languages_)
        if (EqualsIgnoringCase(GetLang(*toggle), lang)) return toggle;
    return languages_.empty() ? plat::Ref<LanguageToggle>() : languages_.front();
}

plat::Ref<LanguageToggle> LanguagesDialog::AddLanguage(const std::string& shortName, const std::string& name) {
    return langSelector ? langSelector->AddLanguage(shortName, name) : plat::Ref<LanguageToggle>();
}

void LanguagesDialog::FitToLanguages() {
    plat::Ref<plat::RectTransform> content = Content();
    if (!content || !langSelector || !langSelector->languageContainer) return;
    auto grid = langSelector->GameObject().GetComponent<plat::GridLayoutGroup>();
    if (!grid) return;
    int columns = std::max(1, grid->ConstraintCount());
    int count = static_cast<int>(langSelector->Languages().size());
    // With no rows the formula below would give the margins less one spacing, so the height is
    // left as it was.
    if (count == 0) return;
    // Rounds up so that a part-filled last row counts: 14 languages in 3 columns give (14 + 2) / 3
    // = 5 rows. With cells 80 high, spacing 10 and margins of 40, the height is 5 * 80 + 4 * 10 +
    // 40 = 480.
    int rows = (count + columns - 1) / columns;
    const plat::RectTransform& list = *langSelector->languageContainer;
    // For a list stretched inside its parent this is the bottom inset plus the top one: offsets of
    // 30 and -50 give 80.
    float margins = list.OffsetMin().y - list.OffsetMax().y;
    float height = rows * grid->CellSize().y + (rows - 1) * grid->Spacing().y + margins;
    content->SetSizeDelta({content->SizeDelta().x, height});
}

void LanguagesDialog::Awake() {
    DirectOpenDialog<>::Awake();
    // This height holds only until FitToLanguages has rows to measure, since that call sets the
    // same size.
    if (GameSettings::IsChina && chinaHeight > 0.0f)
        if (plat::Ref<plat::RectTransform> content = Content())
            content->SetSizeDelta({content->SizeDelta().x, chinaHeight});
    // A dialog that wakes after its mediator has listed the languages keeps the height of their rows.
    FitToLanguages();
}

void LanguagesDialogMediator::OnRegister() {
    DialogMediator<LanguagesDialog>::OnRegister();
    LanguagesDialog& dialog = *View();
    if (!dialog.Lang) {
        plat::Log(plat::LogLevel::Error, "{}: the languages dialog has no text lookup", dialog.GameObject().Path());
        return;
    }
    // The selector sits below the dialog and would join the context only when it wakes, after this.
    if (dialog.langSelector) dialog.langSelector->RegisterWithContext();
    // The offered codes serve unless the settings have already arrived and are not null. Nothing
    // waits for them here, so settings that resolve later do not change the list.
    const std::vector<std::string>* codes = &OfferedLanguageCodes();
    if (MetaSettingsPromise && MetaSettingsPromise->IsResolved())
        if (const auto& settings = std::get<0>(MetaSettingsPromise->Result())) codes = &settings->SupportedLanguages();
    // Codes without texts are skipped, and each name is looked up in the language it names, not in
    // the current one.
    for (const std::string& code : *codes)
        if (dialog.Lang->HasLanguage(code))
            dialog.AddLanguage(code, dialog.Lang->GetFromLanguage(code, "LanguageName"));
    // Must follow the loop, because Initialize wires only the toggles that exist when it runs.
    if (dialog.langSelector) dialog.langSelector->Initialize();
    dialog.FitToLanguages();
}

void BindLanguagesDialog(DialogBinder& dialogs) {
    dialogs.BindDialog<ILanguagesDialog, LanguagesDialog, LanguagesDialogMediator, LanguagesDialogProxy>(
        "Dialogs/Meta/LanguagesDialog");
}

}  // namespace Harrowdel
