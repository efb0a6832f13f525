// The edition's tournament record as baked: its daily and weekly tournaments follow the days and weeks from its
// first Monday, and every tournament pays by tier down to the board's end.
#include <gtest/gtest.h>

#include "platform/doc/asset_database.h"
#include "tests/game/tournaments/tournament_fixture.h"

namespace Harrowdel::testing {
namespace {

class TournamentContent : public TournamentFixture {
  protected:
    void SetUp() override {
        TournamentFixture::SetUp();
        baked = database.LoadObject<TournamentFeature>("tournaments");
        ASSERT_TRUE(baked);
        Build(baked);
    }
    // The feature's bundle, whose assets its record names.
    plat::AssetDatabase database{std::filesystem::path(HARROWDEL_DATA_DIR) / "LiveFeatures/tournaments"};
    plat::Ref<TournamentFeature> baked;
};

TEST_F(TournamentContent, TheDaysAndWeeksRunFromAPastMondayUnderNamesOfTheirOwn) {
    const TournamentDef& definition = baked->tournaments.list.at(0);
    EXPECT_NE(definition.Name(), definition.SpanName());
    EXPECT_EQ(definition.TournamentTiming().StartDate().DayOfWeek(), 1) << "a Monday";
    // Day 10 of the definition, a Thursday, in the afternoon.
    clock->now = plat::DateTime{definition.TournamentTiming().StartDate().ticks + 10 * kDay + 15 * kHour,
                                plat::DateTime::Kind::Utc};
    InstancePtr instance = service->Tournament();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->State(), TournamentState::Active);
    EXPECT_EQ(instance->Period(), 10);
    EXPECT_EQ(instance->SpanningIndex(), 3);
    EXPECT_EQ(instance->Spanning()->Period(), 1);
    ASSERT_TRUE(instance->Tournament());
    std::vector<ITier*> tiers = instance->Tournament()->GetTiersWithPositions(1000);
    ASSERT_FALSE(tiers.empty());
    EXPECT_EQ(tiers.back()->Worst(), 1000);
    for (ITier* tier : tiers)
        EXPECT_GT(tier->ResourceReward().gold + tier->ResourceReward().diamonds, 0) << tier->TierName();
    EXPECT_GT(instance->Tournament()->Size(), 0);
    EXPECT_EQ(service->GetDayConfig(*instance).FortunesFavor().Enabled(), true);
}

}  // namespace
}  // namespace Harrowdel::testing
