// The language dialog: the written languages in their own names with the current one on, a choice saved at once
// that locks the dialog and asks for a restart after the pause, and nothing more once the dialog is gone.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "game/data/feature_records.h"
#include "game/dialogs/languages_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/text_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel::testing {
namespace {

class LanguagesDialogTest : public DialogFixture {
  protected:
    LanguagesDialogTest() : DialogFixture({540, 960}, "zh") {}

    plat::Ref<LanguagesDialog> Open() {
        answer_ = Get<ILanguagesDialog>()->DirectOpen();
        Frames(4);
        return plat::Cast<LanguagesDialogProxy>(Get<ILanguagesDialog>())->Instance();
    }
    static std::vector<std::string> Shown(const LangSelector& selector) {
        std::vector<std::string> shown;
        for (const auto& toggle : selector.Languages())
            shown.push_back(toggle->LanguageShort() + "=" + toggle->Language() + (toggle->Toggle()->IsOn() ? "*" : ""));
        return shown;
    }
    std::string Saved() const { return context->preferences->GetString(kLanguagePreference); }
    const std::vector<bool>& Restarts() const { return context->resumer->resumes; }
    // Long enough for the pause between the choice and the restart.
    void Pause() { Frames(60); }

    CloseActionPromise answer_;
};

TEST_F(LanguagesDialogTest, ListsTheWrittenLanguagesInTheirOwnNamesWithTheCurrentOneOn) {
    auto dialog = Open();
    ASSERT_TRUE(dialog && dialog->langSelector);
    EXPECT_EQ(Shown(*dialog->langSelector),
              (std::vector<std::string>{"zh=汉语*", "en=English", "de=Deutsch", "fr=Français", "it=Italiano",
                                        "es=Español", "pt=Português", "ptBR=Português (Brasil)", "fi=Suomi",
                                        "ko=한국어", "ru=Русский", "ja=日本語", "zhTW=繁體中文", "ms=Malay"}));
    EXPECT_TRUE(Shows("语言"));  // the title, in the running language
    TapText("汉语");             // the toggle that is on already
    Pause();
    EXPECT_EQ(Saved(), "");
    EXPECT_TRUE(Restarts().empty());
    EXPECT_EQ(Shown(*dialog->langSelector),
              (std::vector<std::string>{"zh=汉语*", "en=English", "de=Deutsch", "fr=Français", "it=Italiano",
                                        "es=Español", "pt=Português", "ptBR=Português (Brasil)", "fi=Suomi",
                                        "ko=한국어", "ru=Русский", "ja=日本語", "zhTW=繁體中文", "ms=Malay"}));
}

// This edition's dialog starts at its designed height, and grows from there to hold every written language's card
// inside its frame.
TEST_F(LanguagesDialogTest, EveryLanguageCardStandsInsideTheFrame) {
    auto dialog = Open();
    ASSERT_TRUE(dialog && dialog->langSelector);
    plat::Ref<plat::GameObject> frame = dialog->GameObject().FindChild("Content/Frame");
    ASSERT_TRUE(frame);
    auto box = [](plat::GameObject& object) {
        auto corners = dynamic_cast<plat::RectTransform&>(object.Transform()).WorldCorners();
        return std::pair{glm::min(glm::vec2(corners[0]), glm::vec2(corners[2])),
                         glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]))};
    };
    auto [frameMin, frameMax] = box(*frame);
    ASSERT_GT(dialog->langSelector->Languages().size(), 10u);
    for (const auto& toggle : dialog->langSelector->Languages()) {
        auto [min, max] = box(toggle->GameObject());
        EXPECT_TRUE(min.x >= frameMin.x && min.y >= frameMin.y && max.x <= frameMax.x && max.y <= frameMax.y)
            << toggle->LanguageShort() << " stands outside the frame";
    }
}

// Each language's name stands on one line of its card, as large as the others', at the body size or more.
TEST_F(LanguagesDialogTest, EveryLanguageNameStandsOnOneLineOfItsCard) {
    auto dialog = Open();
    ASSERT_TRUE(dialog && dialog->langSelector);
    for (const auto& toggle : dialog->langSelector->Languages()) {
        auto label = toggle->GameObject().GetComponentInChildren<plat::Text>();
        ASSERT_TRUE(label) << toggle->LanguageShort();
        const plat::TextLayout* layout = label->Layout();
        ASSERT_TRUE(layout) << toggle->LanguageShort();
        EXPECT_EQ(layout->lines.size(), 1u) << toggle->Language() << " breaks onto more lines";
        EXPECT_GE(layout->fontSize, 34.0f) << toggle->Language() << " shrinks below the body size";
    }
}

TEST_F(LanguagesDialogTest, TheMetaSettingsChooseTheOfferedLanguagesAndTheirOrder) {
    auto settings = plat::New<MetaSettingsFeature>();
    settings->languagesChina = {"en", "xx", "zh"};  // "xx" has no text table
    settings->languagesGlobal = {"zh"};             // not this edition's list
    auto promise = plat::MakePromise<plat::Ref<MetaSettingsFeature>>();
    promise->Resolve(settings);
    context->Injection().Bind<plat::Promise<plat::Ref<MetaSettingsFeature>>>().ToValue(promise);
    auto dialog = Open();
    ASSERT_TRUE(dialog && dialog->langSelector);
    EXPECT_EQ(Shown(*dialog->langSelector), (std::vector<std::string>{"en=English", "zh=汉语*"}));
}

TEST_F(LanguagesDialogTest, TheOptionsDialogsLanguagesButtonOpensIt) {
    Get<IOptionsDialog>()->DirectOpen();
    Frames(4);
    auto options = plat::Cast<OptionsDialogProxy>(Get<IOptionsDialog>())->Instance();
    ASSERT_TRUE(options && options->languagesButton);
    options->languagesButton->Press();
    Frames(4);
    auto languages = plat::Cast<LanguagesDialogProxy>(Get<ILanguagesDialog>())->Instance();
    ASSERT_TRUE(languages);
    EXPECT_EQ(languages->State(), DialogState::Open);
    EXPECT_TRUE(Stack()->Top()->Equals(languages.Get()));
}

TEST_F(LanguagesDialogTest, AChoiceIsSavedAtOnceLocksTheDialogBackKeyIncludedAndRestartsOnceAfterThePause) {
    auto dialog = Open();
    TapText("English");
    EXPECT_EQ(Saved(), "en");
    EXPECT_FALSE(dialog->CanvasGroup()->Interactable());
    EXPECT_TRUE(Restarts().empty());
    Escape();  // neither the back key nor a tap on the dim ends the pause
    Tap({12, 12});
    EXPECT_EQ(dialog->State(), DialogState::Open);
    Pause();
    EXPECT_EQ(Restarts(), std::vector<bool>{true});
    TapText("汉语");
    Pause();
    EXPECT_EQ(Saved(), "en");
    EXPECT_EQ(Restarts(), std::vector<bool>{true});
    EXPECT_TRUE(answer_->IsPending());  // the restart ends the dialog, not a close
}

TEST_F(LanguagesDialogTest, ADialogGoneDuringThePauseRestartsNothingAndTheChoiceStaysSaved) {
    auto dialog = Open();
    TapText("English");
    dialog->GameObject().DestroyImmediate();
    Pause();
    EXPECT_TRUE(Restarts().empty());
    EXPECT_EQ(Saved(), "en");
}

TEST_F(LanguagesDialogTest, TheCurrentLanguageIsFoundIgnoringCaseElseTheFirstToggleIsOn) {
    auto dialog = Open();
    plat::Transform* parent = dialog->langSelector->GameObject().Transform().Parent();
    auto copy = [&] { return dialog->langSelector->GameObject().Clone<LangSelector>({.parent = parent}); };

    auto upper = copy();
    upper->AddLanguage("EN", "English");
    upper->AddLanguage("ZH", "汉语");
    upper->Initialize();
    EXPECT_EQ(Shown(*upper), (std::vector<std::string>{"EN=English", "ZH=汉语*"}));

    auto without = copy();
    without->AddLanguage("en", "English");
    without->AddLanguage("xx", "Xx");
    without->Initialize();
    EXPECT_EQ(Shown(*without), (std::vector<std::string>{"en=English*", "xx=Xx"}));
    EXPECT_TRUE(Restarts().empty());  // switching on at the start chooses nothing
    EXPECT_EQ(Saved(), "");
}

}  // namespace
}  // namespace Harrowdel::testing
