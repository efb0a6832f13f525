/*
 * Checks the curve that maps a slider position to a power and back, and a leaderboard row that is
 * reused for one guild after another. The curve is tested through static functions and needs no
 * engine. The row test creates the engine first, then a RankingRow with its labels, and drives the
 * same row through Init, a late answer, a failed load and a good load, so each step starts from
 * the state the last one left.
 */
#include "game/guilds/screens/guild_list_items.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/guilds/guild.h"
#include "game/localization/lang.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {
namespace {

TEST(GuildProfilePowerModalTest, TheSliderSpansNothingToTheHighestPowerOnItsCurve) {
    const int max = 12000;
    const float exponent = 2.0f;
    // Squared, this position gives 1/12001, and that share of 12000 is just under one point, so
    // the expected power is 0.
    const float lowest = std::pow(1.0f / float(max + 1), 1.0f / exponent);
    EXPECT_EQ(GuildProfilePowerModal::PowerAt(lowest, exponent, max), 0);
    EXPECT_EQ(GuildProfilePowerModal::PowerAt(1.0f, exponent, max), max);
    // With exponent 2, position 0.5 becomes 0.25, and a quarter of 12000 is 3000.
    EXPECT_EQ(GuildProfilePowerModal::PowerAt(0.5f, exponent, max), 3000) << "half the travel is a quarter";
    // Going to a position and back may be off by one, because the position is a float and the
    // power a whole number.
    for (int power : {0, 1500, 3000, 11999})
        EXPECT_NEAR(
            GuildProfilePowerModal::PowerAt(GuildProfilePowerModal::PositionOf(power, exponent, max), exponent, max),
            power, 1)
            << power;
}

}  // namespace
}  // namespace Harrowdel

namespace Harrowdel {
namespace {

plat::Ref<IGuild> GuildNamed(const std::string& id, const std::string& name) {
    GuildRecord record;
    record.id = id;
    record.name = name;
    return plat::New<Guild>(record);
}

// A row made in code: its labels, and a spinner and banner to switch.
struct RankingRow {
    plat::Ref<plat::GameObject> object = plat::GameObject::CreateUi("Row");
    plat::Ref<GuildLeaderBoardItem> row;
    plat::Ref<Lang> lang = plat::New<Lang>();

    RankingRow() {
        lang->SetLanguage("en");
        auto label = [&](const char* name) {
            auto child = plat::GameObject::CreateUi(name, &object->Transform());
            return child->AddComponent<plat::Text>();
        };
        auto rank = label("Rank");
        auto guild = label("Guild");
        // A distinctive colour, set before the row component is added, so that the last check can
        // tell a restored colour from a default one.
        guild->SetColour({0.2f, 0.1f, 0.05f, 1.0f});
        auto rating = label("Rating");
        row = object->AddComponent<GuildLeaderBoardItem>();
        row->SetRequiresContext(false);
        row->rankLabel = rank;
        row->guildLabel = guild;
        row->ratingLabel = rating;
    }
};

TEST(GuildLeaderBoardItemTest, RanksNamesAndLateOrFailedFetches) {
    plat::Engine engine;
    RankingRow fixture;
    auto& row = *fixture.row;
    struct Case {
        int rank;
        const char* label;
    };
    // A rank of zero or below means no place and shows a dash; a real rank gets a full stop after
    // it.
    for (const Case& c : {Case{0, "-"}, Case{-1, "-"}, Case{12, "12."}}) {
        row.Init("g1", c.rank, 300, 0, false, fixture.lang, {}, {});
        EXPECT_EQ(row.rankLabel->Content(), c.label) << c.rank;
        EXPECT_EQ(row.ratingLabel->Content(), "300");
    }
    row.Init("g2", 3, 100, 1, false, fixture.lang, {}, {});
    // The row was set up for g2 by now, so a guild with the id g1 is dropped and the name stays
    // blank.
    row.SetGuildInstance(GuildNamed("g1", "Old"));
    EXPECT_FALSE(row.Guild()) << "a reused row ignores its previous guild's answer";
    EXPECT_EQ(row.guildLabel->Content(), "");

    row.SetGuildLoadError();
    EXPECT_EQ(row.guildLabel->Content(), fixture.lang->GuildRankingsGuildError());
    EXPECT_EQ(row.guildLabel->Colour(), row.loadErrorColor);
    // Reuses the row right after the error. The new guild must replace both the error text and the
    // error colour.
    row.Init("g3", 4, 90, 2, false, fixture.lang, {}, {});
    row.SetGuildInstance(GuildNamed("g3", "Lantern"));
    EXPECT_EQ(row.guildLabel->Content(), "Lantern");
    EXPECT_EQ(row.guildLabel->Colour(), glm::vec4(0.2f, 0.1f, 0.05f, 1.0f)) << "the first colour comes back";
}

}  // namespace
}  // namespace Harrowdel
