// Text the game did not write, in the real game: a player id that the server hands out holds whatever it holds, and
// the account dialog shows it as typed, as one line of text inside its row, in a face that has its characters; an
// ordinary id shows whole on that line.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/dialogs/account_dialog.h"
#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"
#include "platform/text/unicode.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class OutsideText : public ScenarioGame {
  protected:
    OutsideText() : ScenarioGame("outside-text", "en", "", {450, 975}) {}

    // The account dialog opened from the map's options with the record's id set to `id`; its id label.
    plat::Ref<plat::Text> ShowId(const std::string& id) {
        Record().Id = id;
        if (Play("tap Options\nwait OptionsDialog\nframes 30\ntap Content/Buttons/Account\nwait AccountDialog\n"
                 "frames 40\n") != 0)
            return {};
        plat::Ref<AccountDialog> dialog = Open<AccountDialog>();
        return dialog ? dialog->userIdLabel : plat::Ref<plat::Text>();
    }
    void Close() { ASSERT_EQ(Play("key Escape\nframes 40\nkey Escape\nframes 40\n"), 0) << out_.str(); }
};

TEST_F(OutsideText, AHostileIdIsShownAsTypedInsideItsRowInAFaceThatDrawsIt) {
    ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    Save();
    Restart();
    const std::string zalgo = "Z" + std::string() + [] {
        std::string marks;
        for (int i = 0; i < 200; ++i) marks += "\xCD\x8A";
        return marks;
    }();
    struct Case {
        std::string id;
        std::string shownStart;  // how the label's text begins
    };
    const Case cases[] = {
        // The stand-in server's own kind of id: whole, on one line, at a size that reads.
        {"ee298f8f5a74ef89ca8070c9549540ff", "ee298f8f5a74ef89ca8070c9549540ff"},
        {"<b>bold</b><color=red>red</color><size=200>big</size>", "<b>bold</b><color=red>red</color>"},
        {std::string(300, 'W'), "WWWW"},
        {"one\ntwo\nthree\nfour\nfive\nsix", "one two three"},
        {zalgo, "Z"},
        {"مرحبا 🎲😀", "مرحبا"},
    };
    const plat::FontFamily* family = host_->Fonts().FindFamily("Vollkorn");
    ASSERT_TRUE(family);
    for (const Case& c : cases) {
        // The field shows the id it found when the dialog first opened: each id gets a game of its own.
        if (&c != cases) Restart();
        plat::Ref<plat::Text> label = ShowId(c.id);
        ASSERT_TRUE(label) << out_.str();
        Shot("outside-text-" + std::to_string(&c - cases));
        EXPECT_FALSE(label->RichText()) << c.id;
        EXPECT_TRUE(label->VisibleText().starts_with(c.shownStart)) << label->VisibleText();
        const plat::TextLayout* layout = label->Layout();
        ASSERT_TRUE(layout);
        glm::vec2 box = label->Rect().Size();
        EXPECT_EQ(label->VisibleText().find('\n'), std::string::npos) << c.id;
        EXPECT_EQ(layout->lines.size(), 1u) << "the id is broken over lines: " << c.id;
        if (&c == cases) {
            EXPECT_FALSE(layout->truncated) << "an ordinary id is cut";
            EXPECT_GE(layout->fontSize, 24.0f) << "an ordinary id is too small to read";
        }
        const plat::TextRect& b = layout->bounds;
        EXPECT_LE(b.x + b.width, box.x + 1.0f) << c.id;
        EXPECT_LE(b.y + b.height, box.y + 1.0f) << c.id;
        // No glyph stands far above or below the row, as a tower of marks would.
        for (const plat::TextVertex& v : layout->vertices) {
            EXPECT_GE(v.position.y, -layout->fontSize) << c.id;
            EXPECT_LE(v.position.y, box.y + layout->fontSize) << c.id;
        }
        // Every character has a face of the label's family that draws it, rather than a missing-glyph box.
        std::string text = label->VisibleText();
        for (std::size_t i = 0; i < text.size();) {
            char32_t cp = plat::DecodeUtf8(text, i);
            bool drawn = std::any_of(family->members.begin(), family->members.end(), [&](const auto& member) {
                return host_->Fonts().HasCharacter(member.regular, cp);
            });
            EXPECT_TRUE(drawn) << "U+" << std::hex << static_cast<std::uint32_t>(cp) << " in " << c.id;
        }
        Close();
    }
}

}  // namespace
