// A member's name in the guild profile's rows is cut to the width its row gives it, closed with "...".
#include <gtest/gtest.h>

#include "game/guilds/screens/guild_profile_dialog.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/font_library.h"
#include "platform/ui/ui_text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace Harrowdel::testing {
namespace {

class MemberNameWidth : public plat::test::UiTest {
  protected:
    static void SetUpTestSuite() {
        fonts_ = std::make_unique<plat::FontLibrary>(512);
        std::vector<std::string> regular{"/usr/share/fonts/truetype/vollkorn/Vollkorn-Regular.ttf",
                                         "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf"};
        fonts_->AddFamily(fonts_->MakeFamily("body", regular));
    }
    static void TearDownTestSuite() { fonts_.reset(); }
    void SetUp() override {
        UiTest::SetUp();
        ui->SetFonts(fonts_.get());
        label = Box("Name", nullptr, {0, 0}, {300, 50})->AddComponent<plat::Text>();
        label->SetFontName("body");
        label->SetFontSize(38);
        reference = label->GameObject().GetComponent<plat::RectTransform>();
    }
    std::string Cut(const std::string& name) {
        return GuildMemberListItem::GetStringWithLimitedWidth(name, label.Peek(), reference.Peek());
    }

    static inline std::unique_ptr<plat::FontLibrary> fonts_;
    plat::Ref<plat::Text> label;
    plat::Ref<plat::RectTransform> reference;
};

TEST_F(MemberNameWidth, ANameWiderThanItsRowIsCutAndClosedWithDots) {
    EXPECT_EQ(Cut("Ada"), "Ada");
    const std::string longName = "Bartholomew of the Eastern Marches";
    const std::string cut = Cut(longName);
    ASSERT_NE(cut, longName);
    ASSERT_GT(cut.size(), 4u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(longName.rfind(cut.substr(0, cut.size() - 3), 0), 0u) << cut;
    // The kept characters fit; one more would not.
    label->SetText(cut.substr(0, cut.size() - 3));
    EXPECT_LE(label->PreferredWidth(), 300.0f);
    label->SetText(longName.substr(0, cut.size() - 1));
    EXPECT_GT(label->PreferredWidth(), 300.0f);
    // Characters are cut whole, also where one takes several bytes.
    const std::string chinese = Cut("骰子骑士团的长老和他们所有的朋友们一起");
    EXPECT_EQ(chinese.substr(chinese.size() - 3), "...");
    EXPECT_EQ((chinese.size() - 3) % 3, 0u);
    // Without a reference or a label nothing is cut.
    EXPECT_EQ(GuildMemberListItem::GetStringWithLimitedWidth(longName, label.Peek(), nullptr), longName);
    EXPECT_EQ(GuildMemberListItem::GetStringWithLimitedWidth(longName, nullptr, reference.Peek()), longName);
}

}  // namespace
}  // namespace Harrowdel::testing
