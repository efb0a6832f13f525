/*
 * Checks how player state and configured numbers turn into segments, rewards and quest lists.
 * Chance is taken out by a scripted randomizer that hands out queued values, so each expected
 * reward follows from the exact order in which the code draws. The reward fixtures pass pending
 * promises to the object under test and resolve them afterwards, which also exercises the path by
 * which settings, player, dice and episodes arrive late. Tests then change the shared player,
 * settings or catalogue between calls and expect the next call to see the new values.
 */
#include <cstdlib>
#include <deque>
#include <filesystem>

#include <gtest/gtest.h>

#include "game/data/episode_feature.h"
#include "game/data/meta_settings.h"
#include "game/data/rewards.h"
#include "game/player/player.h"
#include "game/quests/quest_feature.h"
#include "platform/core/resolved_promise.h"
#include "platform/doc/asset_database.h"
#include "tests/support/idle_dice_catalogue.h"

namespace {

using namespace Harrowdel;

std::shared_ptr<Dice> Owned(int level, int evolution) {
    auto die = std::make_shared<Dice>("d", level, evolution, 0);
    return die;
}

// Conditions left at their defaults exclude nobody in these tests, so a segment made here matches
// unless a test adds a threshold.
SegmentConditions Segment(std::string name, int priority) {
    SegmentConditions c;
    c.name = std::move(name);
    c.mainPriority = priority;
    return c;
}

TEST(MetaSettingsTest, SegmentsAndTheMainOne) {
    auto meta = plat::New<MetaSettingsFeature>();
    Player player;
    // Hard mode open with nothing completed, so that entries asking for 0 hard levels match.
    player.progression.hardModeProgress = 0;
    auto now = DateTime::FromCivil(2024, 6, 1);
    player.timeOfCreation = DateTime::FromCivil(2024, 5, 1);
    // Both outputs start with stale values, to show that GetUserSegments replaces the list and
    // clears the main segment instead of adding to them.
    std::vector<std::string> segments{"old"};
    std::optional<std::string> main = "old";

    // Priority 0 makes a segment that can match but never becomes the main one. An entry with an
    // empty name is left out altogether.
    meta->conditions = {Segment("fresh", 0), Segment("", 0)};
    meta->GetUserSegments(player, now, segments, main);
    EXPECT_EQ(segments, std::vector<std::string>{"fresh"});
    EXPECT_FALSE(main);

    // The die of evolution 0 does not count towards the averages: (4 + 5 + 9) / 3 = 6 for the
    // level and (1 + 1 + 4) / 3 = 2 for the evolution. With it the level would average 17 and the
    // 6.5 segment would match as well.
    player.dice = {Owned(4, 1), Owned(5, 1), Owned(9, 4), Owned(50, 0)};
    auto at6 = Segment("level6", 3);
    at6.averageDiceLevel = 6;
    at6.averageDiceEvolution = 2;
    at6.diceCount = 3;
    auto at65 = Segment("level6.5", 9);
    at65.averageDiceLevel = 6.5f;
    auto also = Segment("also3", 3);
    auto five = Segment("five", 5);
    auto month = Segment("month", 0);
    // From 1 May to 1 June is 31 days, one short of the 32 asked for.
    month.timePlayed = TimeSpan(std::chrono::hours(24 * 32));
    meta->conditions = {at6, at65, also, five, month};
    meta->GetUserSegments(player, now, segments, main);
    EXPECT_EQ(segments, (std::vector<std::string>{"level6", "also3", "five"}));
    // The highest priority among the matching segments wins, so 5 beats 3, and the 9 of the
    // unmatched level6.5 plays no part.
    EXPECT_EQ(main, "five");
    meta->conditions = {at6, also};
    meta->GetUserSegments(player, now, segments, main);
    // Both have priority 3, and on a tie the earlier entry stays the main one.
    EXPECT_EQ(main, "level6");
}

TEST(MetaSettingsTest, FestivalDaysAndLanguages) {
    auto meta = plat::New<MetaSettingsFeature>();
    meta->chinaFestivalStartDate = DateTime::FromCivil(2025, 1, 28);
    meta->chinaFestivalEndDate = DateTime::FromCivil(2025, 2, 4);
    // The date lies inside the range, but the enabled flag is still off and overrides it.
    EXPECT_FALSE(meta->IsChinaFestivalActive(DateTime::FromCivil(2025, 2, 1)));
    meta->chinaFestivalEnabled = true;
    EXPECT_TRUE(meta->IsChinaFestivalActive(DateTime::FromCivil(2025, 1, 28)));
    // Both end dates belong to the festival.
    EXPECT_TRUE(meta->IsChinaFestivalActive(DateTime::FromCivil(2025, 2, 4)));
    EXPECT_FALSE(meta->IsChinaFestivalActive(DateTime::FromCivil(2025, 2, 5)));
    meta->languagesGlobal = {"en", "ru", "de"};
    meta->languagesChina = {"zh-Hans"};
    // The two lists differ, so the result shows which one is read.
    EXPECT_EQ(meta->SupportedLanguages(), std::vector<std::string>{"zh-Hans"});
}

// Draws in the order they are asked for.
class Scripted : public plat::Object, public kestrel::util::IRandomizer {
  public:
    std::deque<float> values;
    // The comparison includes equality: a draw of 0 hits even at probability 0, and a draw of 1
    // hits only at probability 1.
    bool Hit(float p) override { return Value() <= p; }
    float Value() override { return Next(); }
    // The product is truncated, so 0.99 over two choices gives 1, the last index. A draw of 1.0
    // would give max itself, so picks from a list need values below 1.
    int Range(int min, int max) override { return min + static_cast<int>(Next() * static_cast<float>(max - min)); }
    float Range(float min, float max) override { return min + Next() * (max - min); }

  private:
    float Next() {
        float v = values.front();
        values.pop_front();
        return v;
    }
};

struct Fortune {
    std::shared_ptr<Player> player = std::make_shared<Player>();
    plat::Ref<RewardSettings> settings = plat::New<RewardSettings>();
    plat::Ref<PlayerLevelsFeature> levels = plat::New<PlayerLevelsFeature>();
    plat::Ref<Scripted> random = plat::New<Scripted>();
    plat::Ref<RewardRandomizer> randomizer;
    Fortune() {
        levels->levels.resize(1);
        // The player's level looks up this single row. With 20 as the maximum, the energy chance
        // is 0.5 times the missing share: 0 when full and 0.5 when empty.
        levels->levels[0].maxEnergy = 20;
        settings->maxEnergyProbability = 0.5f;
        settings->energyAmount = 4;
        auto s = plat::MakePromise<plat::Ref<RewardSettings>>();
        auto l = plat::MakePromise<plat::Ref<PlayerLevelsFeature>>();
        // The randomizer is built on promises that are still pending and gets its settings once
        // they resolve below, so GetReward may be called only after the constructor is done.
        randomizer = plat::New<RewardRandomizer>(player, s, l, plat::Ref<kestrel::util::IRandomizer>(random));
        s->Resolve(settings);
        l->Resolve(levels);
    }
};

TEST(RewardRandomizerTest, EnergyChanceFollowsTheMissingEnergy) {
    Fortune f;
    f.player->energy = 20;  // full: only a draw of exactly 0 gives energy
    f.random->values = {0.0f};
    EXPECT_EQ(f.randomizer->GetReward(nullptr).Energy(), 4);
    // Any draw above 0 misses at full energy. An empty table needs no further draw, so one queued
    // value is enough.
    f.random->values = {0.001f};  // then the empty table gives nothing
    auto nothing = f.randomizer->GetReward(nullptr);
    EXPECT_EQ(nothing.Energy() + nothing.Resources().Gold() + nothing.Resources().Diamonds(), 0);
    f.player->energy = 0;  // empty: the whole probability, both ends included
    f.random->values = {0.5f};
    EXPECT_EQ(f.randomizer->GetReward(nullptr).Energy(), 4);
    // 0 / 0 is NaN, and comparing with NaN is false, so even the draw of 0.0 that hits for a full
    // player misses here.
    f.levels->levels[0].maxEnergy = 0;  // not a number: a resource is drawn
    f.random->values = {0.0f};
    EXPECT_EQ(f.randomizer->GetReward(nullptr).Energy(), 0);
}

TEST(RewardRandomizerTest, WeightedTableInSinglePrecision) {
    Fortune f;
    f.player->energy = 20;
    // The weights are 1 and 3. Each row is tested against its weight divided by the weight still
    // left, so the last row is tested against 1.
    f.settings->resourceRewards = {Resource{ResourceType::Gold, 1, 100, {1, 1, 0}},
                                   Resource{ResourceType::Diamond, 3, 10, {1, 1, 0}}};
    // The draws are used in this order: the energy test, one test per row until a row hits, then
    // the multiplier of that row.
    f.random->values = {1.0f, 0.25f, 0.0f};  // not energy; the first row at exactly 1 in 4
    EXPECT_EQ(f.randomizer->GetReward(nullptr).Resources().Gold(), 100);
    // 0.26 is just above 1 / 4, so the gold row misses. The diamond row then gives 10 x 1 x 1.5 =
    // 15.
    f.random->values = {1.0f, 0.26f, 1.0f, 0.0f};  // the second row is then tested against 3 / 3
    RewardModifiers mods;
    mods.diamonds = 1.5f;
    auto reward = f.randomizer->GetReward(&mods);
    EXPECT_EQ(reward.Resources().Diamonds(), 15);
    EXPECT_EQ(reward.Resources().Gold(), 0);
    // 0.7 x 3 x 10 is 20.9999.. in single precision: truncation keeps 20.
    f.settings->resourceRewards = {Resource{ResourceType::Gold, 1, 10, {3, 3, 0}}};
    f.random->values = {1.0f, 1.0f, 0.0f};
    mods.gold = 0.7f;
    EXPECT_EQ(f.randomizer->GetReward(&mods).Resources().Gold(), static_cast<int>(0.7f * 3.0f * 10.0f));
}

// Rewards read only the handles and how many shards a die still needs.
struct Catalogue : Harrowdel::testing::IdleDiceCatalogue {
    // One answer for every die: 0 means that an owned die is already complete, anything higher
    // that it can still use shards.
    int needed = 0;
    Catalogue() {
        // The special die comes first in the list, so a draw of 0.0 would pick it if it were not
        // skipped.
        handles = {DiceHandle("dice/zadozeva"), DiceHandle("dice/fire"), DiceHandle("dice/water")};
        zadozeva = DiceHandle("dice/zadozeva");
    }
    int ShardsToMaxAll(const std::string&, int, int, int) const override { return needed; }
};

std::filesystem::path Root() {
    // The content folder is looked up under this variable, or under the working directory when it
    // is unset, so the tests depend on where they are started.
    const char* root = std::getenv("HARROWDEL_ROOT");
    return root ? std::filesystem::path(root) : std::filesystem::current_path();
}

// An episode list of one normal episode of three levels whose gold counts 1.25 and quest experience 3.
struct Rewards {
    // The resource manager keeps a plain pointer to this database. Members are destroyed in
    // reverse order, so it has to be declared before the manager to outlive it.
    plat::AssetDatabase packaged{Root() / "content"};
    plat::Ref<kestrel::io::ResourceManager> resources = plat::New<kestrel::io::ResourceManager>();
    std::shared_ptr<Player> player = std::make_shared<Player>();
    std::shared_ptr<Catalogue> catalogue = std::make_shared<Catalogue>();
    plat::Ref<Scripted> random = plat::New<Scripted>();
    plat::Ref<RewardService> service;
    Rewards() {
        resources->SetPackagedAssets(&packaged);
        auto episode = plat::New<EpisodeFeature>();
        episode->info.key = "E01";
        episode->pages.resize(1);
        episode->backgroundBlurred.handle = "sprites/forest_ruin_blurred";
        for (int i = 1; i <= 3; ++i) {
            auto level = plat::New<LevelMeta>();
            level->level.handle = "layouts/L" + std::to_string(i);
            episode->levels.push_back(level);
        }
        episode->rewardModifiers.gold = 1.25f;
        episode->rewardModifiers.experience = 2.0f;
        episode->rewardModifiers.questExperience = 3.0f;
        auto episodes = plat::MakePromise<std::vector<EpisodeRef>>();
        auto list = plat::New<EpisodeList>(episodes, plat::Ref<kestrel::io::IRootResourceManager>(resources));
        auto playerPromise = plat::MakePromise<std::shared_ptr<const IPlayerFacts>>();
        auto dicePromise = plat::MakePromise<std::shared_ptr<const IAvailableDice>>();
        // The service waits for three sources: player, dice and episodes. They are resolved one
        // after another to show that it is not ready while one is pending.
        service = plat::New<RewardService>(plat::Ref<IEpisodeList>(list), playerPromise, dicePromise,
                                           plat::Ref<kestrel::util::IRandomizer>(random));
        playerPromise->Resolve(player);
        dicePromise->Resolve(catalogue);
        // Must be an EXPECT, since the ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_FALSE(service->Ready()->IsResolved());
        episodes->Resolve(std::vector<EpisodeRef>{EpisodeRef(episode)});
    }
};

TEST(RewardServiceTest, AmountsScaleByTheEpisodeOfTheProgress) {
    Rewards r;
    ASSERT_TRUE(r.service->Ready()->IsResolved());
    // One completed level keeps the player inside the three-level episode, whose modifiers then
    // apply.
    r.player->progression.LevelsCompleted = 1;
    // 10 x 1.25 is 12.5, which is rounded to 13 and not cut to 12. Passing false leaves the amount
    // as it is.
    EXPECT_EQ(r.service->GetAmount(RewardType::Gold, 10, true), 13);
    EXPECT_EQ(r.service->GetAmount(RewardType::Gold, 10, false), 10);
    // This type has no modifier in the episode, so the amount stays the same even with scaling on.
    EXPECT_EQ(r.service->GetAmount(RewardType::Wyrdlot, 3, true), 3);
    EXPECT_EQ(r.service->GetAmount(RewardType::Experience, 100, true), 200);
    // Quest experience uses its own factor of 3 in place of the 2 for plain experience, not on top
    // of it. Gold has one factor for both calls.
    EXPECT_EQ(r.service->GetQuestAmount(RewardType::Experience, 100, true), 300);
    EXPECT_EQ(r.service->GetQuestAmount(RewardType::Gold, 10, true), 13);
}

TEST(RewardServiceTest, RewardDiceSkipZadozevaAndMaxedDice) {
    Rewards r;
    DiceHandle given("dice/earth");
    // A die named by the caller is returned without a draw, even though the catalogue does not
    // list it. The result is the key without its folder.
    EXPECT_EQ(r.service->GetRewardDice(&given, false), "earth");
    r.player->dice = {std::make_shared<Dice>("fire", 10, 5, 0)};
    r.random->values = {0.0f};
    // Fire is owned and needs no more shards, so water is the only candidate left. It is not owned
    // yet, so the catalogue's 0 does not rule it out.
    EXPECT_EQ(r.service->GetRewardDice(nullptr, false), "water");
    r.player->dice.push_back(std::make_shared<Dice>("water", 10, 5, 0));
    // With no candidate left the answer is empty, and no value is drawn; the queue is empty at
    // this point.
    EXPECT_EQ(r.service->GetRewardDice(nullptr, false), std::nullopt);
    r.random->values = {0.99f};
    // The true flag lets complete dice back in, and 0.99 lands on the last candidate.
    EXPECT_EQ(r.service->GetRewardDice(nullptr, true), "water");
    r.catalogue->needed = 1;
    r.random->values = {0.0f};
    // Both dice need shards again, so 0.0 takes the first candidate. That is fire, as the special
    // die in front of it is still skipped.
    EXPECT_EQ(r.service->GetRewardDice(nullptr, false), "fire");
}

TEST(QuestFeatureTest, OrderAndInnerNumbers) {
    auto feature = plat::New<QuestFeature>();
    feature->patrolQuest = plat::New<PatrolQuest>();
    feature->defeatMonsters = plat::New<DefeatOccupantQuest>();
    feature->defeatItems = feature->defeatMonsters;  // one asset in two fields is listed once
    feature->uniqueQuests = {UniqueQuestContainer{plat::New<ClaimOthersQuest>()},
                             UniqueQuestContainer{plat::New<ClaimOthersQuest>()}};
    feature->sistersEmpowerment = plat::New<SistersEmpowermentQuest>();
    feature->titanTierQuest = plat::New<TitanTierQuest>();
    // A disabled quest is left out of the list and of GetQuest, yet it still receives its inner
    // order of 24.
    feature->titanTierQuest->enabled = false;
    feature->tournamentTierQuest = plat::New<TournamentTierQuest>();
    feature->weeklyTournamentTierQuest = plat::New<TournamentTierQuest>();
    feature->evolveDiceToFour = plat::New<EvolveDiceToRankQuest>();
    // Building the list also fills in the quests' inner orders, so it has to run before they are
    // read below.
    auto& quests = feature->Quests();
    // Patrol, one defeat quest, two unique quests, sisters, two tournaments and evolve make 8.
    ASSERT_EQ(quests.size(), 8u);
    EXPECT_EQ(quests[0], plat::Ref<Quest>(feature->patrolQuest));
    EXPECT_EQ(quests[1], plat::Ref<Quest>(feature->defeatMonsters));
    // Unique quests are numbered from 0 in their own order, so the second one has 1 and the
    // sisters quest continues with 2.
    EXPECT_EQ(quests[3]->InnerOrder(), 1);
    EXPECT_EQ(feature->sistersEmpowerment->InnerOrder(), 2);
    EXPECT_EQ(feature->titanTierQuest->InnerOrder(), 24);
    // The test sets neither this flag nor the target of 4 below; the feature derives both from the
    // field that holds the quest.
    EXPECT_TRUE(feature->weeklyTournamentTierQuest->weekly);
    EXPECT_EQ(feature->evolveDiceToFour->targetEvolution, 4);
    // Two quests have this type, and the first one in list order is returned, not the weekly one.
    EXPECT_EQ(feature->GetQuest<TournamentTierQuest>(), feature->tournamentTierQuest);
    EXPECT_FALSE(feature->GetQuest<TitanTierQuest>());
    // A repeated call returns the same vector, so a reference taken earlier stays valid.
    EXPECT_EQ(&feature->Quests(), &quests);

    ToasterViewHandle a("ui/toast"), b("ui/toast"), c("ui/Toast");
    // Handles compare by their path text, case included, and equal handles must hash alike to work
    // as keys in unordered containers.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(std::hash<ToasterViewHandle>()(a), std::hash<ToasterViewHandle>()(b));
}

}  // namespace
