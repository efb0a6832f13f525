// The legs of a run as the meta scene chooses them: every player meets the same levels in the same period and
// another order the next day, levels kept out of tournaments never come, and a leg's strength follows its place in
// the run, the weekday and the chosen difficulty.
#include <gtest/gtest.h>

#include <set>

#include "framework/io/resource_manager.h"
#include "game/data/episode_list.h"
#include "game/level/board/dice/stat_counter.h"
#include "game/tournaments/level/tournament_level_choice.h"
#include "game/tournaments/level/tournament_level_start.h"
#include "platform/doc/asset_database.h"
#include "tests/game/data/episode_fixture.h"
#include "tests/game/tournaments/tournament_fixture.h"

namespace Harrowdel::testing {
namespace {

// Takes down what a level's strength was asked for with.
struct RecordingCounter : StatCounter {
    plat::Ref<IConfigurableLevelStrength> GetLevelStrength(int totalStrength, const DiceViews&,
                                                           const Elements* fortunesFavor, float forceMultiplier,
                                                           bool normalized, float levelNormalizer) override {
        total = totalStrength;
        force = forceMultiplier;
        favoured = fortunesFavor ? *fortunesFavor : Elements{};
        wasNormalized = normalized;
        normalizer = levelNormalizer;
        return {};
    }
    int total = 0;
    float force = 0.0f;
    Elements favoured;
    bool wasNormalized = true;
    float normalizer = 0.0f;
};

class TournamentLevelChoice : public TournamentFixture {
  protected:
    void SetUp() override {
        TournamentFixture::SetUp();
        resources->SetPackagedAssets(&packaged);
        auto delivered = plat::MakePromise<std::vector<EpisodeRef>>();
        episodes = plat::New<EpisodeList>(delivered, plat::Ref<kestrel::io::IRootResourceManager>(resources));
        auto first = MakeEpisode("E01", 6);
        first->levels[2]->skipTournament = true;
        delivered->Resolve(std::vector<EpisodeRef>{first, MakeEpisode("E02", 6)});
        picker = plat::New<TournamentLevelPicker>(plat::Ref<IEpisodeList>(episodes));
        balancer =
            plat::New<TournamentLevelBalancer>(plat::Ref<IStatCounter>(counter), plat::Ref<ITournamentService>(service),
                                               plat::Ref<ITournamentLevelPicker>(picker));
    }
    // The run with that many legs cleared.
    static TournamentProgress RunAt(int cleared) {
        TournamentProgress run;
        run.Start(1, 0);
        for (int i = 0; i < cleared; ++i) {
            run.StartLevel(true, 3, 100);
            run.CurrentEvidence().SetLevelCleared(true);
        }
        return run;
    }
    std::vector<std::string> Legs(const ITournamentInstance& instance, int count) {
        std::vector<std::string> legs;
        for (int i = 0; i < count; ++i) {
            LevelRef level = picker->GetNext(RunAt(i), instance);
            legs.push_back(level ? level->level.handle : "none");
        }
        return legs;
    }

    plat::AssetDatabase packaged{Root() / "content"};
    plat::Ref<kestrel::io::ResourceManager> resources = plat::New<kestrel::io::ResourceManager>();
    plat::Ref<EpisodeList> episodes;
    plat::Ref<TournamentLevelPicker> picker;
    plat::Ref<RecordingCounter> counter = plat::New<RecordingCounter>();
    plat::Ref<TournamentLevelBalancer> balancer;
};

TEST_F(TournamentLevelChoice, EveryPlayerMeetsTheSameLegsInAPeriodAndAnotherOrderTheNextDay) {
    At(2, 10);
    InstancePtr today = service->Tournament();
    ASSERT_TRUE(today);
    // A second player's picker over the same map.
    auto other = plat::New<TournamentLevelPicker>(plat::Ref<IEpisodeList>(episodes));
    const std::vector<std::string> legs = Legs(*today, 11);
    std::vector<std::string> again;
    for (int i = 0; i < 11; ++i) again.push_back(other->GetNext(RunAt(i), *today)->level.handle);
    EXPECT_EQ(legs, again);
    // The eleven eligible levels, each once, the one kept out of tournaments never.
    EXPECT_EQ(std::set<std::string>(legs.begin(), legs.end()).size(), 11u);
    EXPECT_EQ(std::count(legs.begin(), legs.end(), "layouts/E01_3"), 0);
    EXPECT_EQ(picker->GetNext(RunAt(11), *today), nullptr) << "no leg past the eligible levels";

    At(3, 10);
    InstancePtr tomorrow = service->Tournament();
    ASSERT_TRUE(tomorrow && tomorrow->Period() != today->Period());
    EXPECT_NE(Legs(*tomorrow, 11), legs);
}

TEST_F(TournamentLevelChoice, ALegsStrengthFollowsItsPlaceTheWeekdayAndTheDifficulty) {
    // A Wednesday harder by half, with fire favoured.
    At(2, 10);
    InstancePtr instance = service->Tournament();
    ASSERT_TRUE(instance);
    TournamentDay& wednesday = instance->Tournament()->wednesday;
    wednesday.difficultyMultipler = 1.5f;
    wednesday.fortunesFavor.fire = true;

    struct Case {
        int cleared;
        float extra;
        float force;
        int total;
    };
    // Legs of force 1.0, 1.2 and 1.4; a finished run (3 of 3) is priced as its first leg.
    for (const Case& c : {Case{0, 1.0f, 1.5f, 15}, Case{1, 1.0f, 1.8f, 18}, Case{2, 1.1f, 1.4f * 1.5f * 1.1f, 24},
                          Case{3, 1.0f, 1.5f, 15}}) {
        SCOPED_TRACE(c.cleared);
        LevelRef level = balancer->SetTournament(instance, RunAt(c.cleared));
        EXPECT_EQ(level, picker->GetNext(RunAt(c.cleared), *instance));
        balancer->CalculateLevelStrength(level, {}, c.extra);
        EXPECT_FLOAT_EQ(counter->force, c.force);
        EXPECT_EQ(counter->total, c.total);
        EXPECT_EQ(counter->favoured, std::vector<ElementType>{ElementType::Fire});
        EXPECT_FALSE(counter->wasNormalized);
        EXPECT_EQ(counter->normalizer, -1.0f);
    }
    // The five-argument form takes neither the favoured elements nor the normaliser it is given.
    std::vector<ElementType> water{ElementType::Water};
    balancer->SetTournament(instance, RunAt(0));
    balancer->CalculateLevelStrength(nullptr, {}, &water, 1.0f, 3.0f);
    EXPECT_EQ(counter->favoured, std::vector<ElementType>{ElementType::Fire});
    EXPECT_EQ(counter->normalizer, -1.0f);
}

}  // namespace
}  // namespace Harrowdel::testing

namespace {

// A leg starts each skill at its stored charge or at the run's floor for the slot, whichever is higher; only the
// first three slots have floors.
TEST(TournamentStartCharges, EachSlotTakesTheHigherOfItsChargeAndItsFloor) {
    Harrowdel::TournamentProgress run;
    run.Charges = {1, 0, 4, 0, 3, 0};
    run.ChargeSpirit = 2;
    run.ChargeMagic = 2;
    run.ChargeLuck = 1;
    run.ChargePower = 5;
    const int expected[] = {2, 2, 4, 0, 3, 0};
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(Harrowdel::TournamentStartCharge(run, index), expected[index]) << index;
    EXPECT_EQ(Harrowdel::TournamentStartCharge(run, 6), 0) << "past the stored slots";
}

}  // namespace
