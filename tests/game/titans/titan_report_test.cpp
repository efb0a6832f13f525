// The titan battle report made in code: the guild's victory once the titan kept no hit points, its stars, and the
// contributors in the report's order, each named as the guild knows them or by the name the report stored.
#include "game/titans/screens/titan_report.h"

#include <gtest/gtest.h>

#include "game/guilds/screens/guild_list_items.h"
#include "game/localization/lang.h"
#include "game/social/social_profile.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {
namespace {

// Builds a titan battle report dialog from bare scene objects and reads back what it displays. The
// Report type only opens up DoDirectOpen, and the fixture wires in the labels, the stars and one
// prototype row that the dialog would otherwise get from its scene. The test hands a report to
// DoDirectOpen first and then calls Init with the guild's profiles, which supply the current
// names. It does this twice on the same dialog, so the second round also shows what is left over
// from the first.
struct Report : TitanReportDialog {
    using TitanReportDialog::DoDirectOpen;
};

struct ReportFixture {
    plat::Engine engine;
    plat::Ref<plat::GameObject> object = plat::GameObject::CreateUi("Report");
    plat::Ref<Lang> lang = plat::New<Lang>();
    plat::Ref<Report> report;
    // This must stay below object, because members are initialized in declaration order and the
    // list is parented to object's transform.
    plat::Ref<plat::GameObject> list = plat::GameObject::CreateUi("List", &object->Transform());

    plat::Ref<plat::Text> Label(const char* name, plat::GameObject& parent) {
        return plat::GameObject::CreateUi(name, &parent.Transform())->AddComponent<plat::Text>();
    }
    ReportFixture() {
        lang->SetLanguage("en");
        report = object->AddComponent<Report>();
        report->SetRequiresContext(false);
        report->Lang.Set(plat::Ref<ILang>(lang));
        report->VictoryTitle = Label("Victory", *object);
        report->DefeatTitle = Label("Defeat", *object);
        report->titanName = Label("Name", *object);
        // Five stars leave some to switch off: a three-star report should light indexes 0 to 2 and
        // hide the rest.
        for (int i = 0; i < 5; ++i) report->stars.push_back(plat::GameObject::CreateUi("Star", &object->Transform()));
        auto row = plat::GameObject::CreateUi("Row", &list->Transform());
        auto item = row->AddComponent<TitanLeaderBoardItem>();
        item->SetRequiresContext(false);
        item->contributorText = Label("Who", *row);
        item->contributionText = Label("Damage", *row);
        report->contributorProto = item;
    }
    // Leftover rows stay in the dialog's collection as inactive objects, so only active ones are
    // read; otherwise the shorter second report would still show an old contributor.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (const auto& row : report->Rows())
            if (row->GameObject().ActiveSelf())
                rows.push_back(row->contributorText->Content() + " | " + row->contributionText->Content());
        return rows;
    }
};

TEST(TitanReportTest, AFallenTitanShowsTheVictoryAndEveryContributorInTheReportsOrder) {
    ReportFixture fixture;
    auto member = plat::New<SocialProfile>("p1", "s1", "Ada Renamed", "", PublicProperties{});
    // The titan has 0 of 2000 hit points left, which makes this a victory. Only "s1" matches the
    // profile passed to Init, so "Ada" becomes "Ada Renamed" while "s9" falls back to "Gone".
    fixture.report->DoDirectOpen(TitanReportData("TitanFire", 3, 2000, 0, {{"Ada", "s1", 1200}, {"Gone", "s9", 800}}));
    fixture.report->Init({member}, member);
    EXPECT_TRUE(fixture.report->VictoryTitle->GameObject().ActiveSelf());
    EXPECT_FALSE(fixture.report->DefeatTitle->GameObject().ActiveSelf());
    EXPECT_EQ(fixture.report->titanName->Content(), fixture.lang->Get("TitanFire"));
    EXPECT_TRUE(fixture.report->stars[2]->ActiveSelf());
    EXPECT_FALSE(fixture.report->stars[3]->ActiveSelf());
    EXPECT_EQ(fixture.Rows(), (std::vector<std::string>{"1. Ada Renamed | 1200 damage", "2. Gone | 800 damage"}))
        << "a member is named as the guild knows them, one who left by the stored name";
    EXPECT_FALSE(fixture.report->contributorProto->GameObject().ActiveSelf());

    // A later report of a surviving titan reuses the rows and hides the one left over.
    fixture.report->DoDirectOpen(TitanReportData("TitanWater", 1, 2000, 1, {{"Bo", "s2", 5}}));
    // One remaining hit point is enough to turn the result into a defeat.
    fixture.report->Init({member}, member);
    EXPECT_FALSE(fixture.report->VictoryTitle->GameObject().ActiveSelf());
    EXPECT_TRUE(fixture.report->DefeatTitle->GameObject().ActiveSelf());
    EXPECT_EQ(fixture.Rows(), std::vector<std::string>{"1. Bo | 5 damage"});
}

}  // namespace
}  // namespace Harrowdel
