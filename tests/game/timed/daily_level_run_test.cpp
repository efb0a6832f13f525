// A daily level's run: what its win pays for a slot and a reward die, and which stored team its slot plays.
#include <gtest/gtest.h>

#include <set>

#include "framework/util/random.h"
#include "game/player/sync/syncable.h"
#include "game/timed/daily/level/daily_level_run.h"
#include "platform/core/log.h"
#include "tests/game/quests/stub_quest_service.h"

namespace Harrowdel::testing {
namespace {

// Builds the parameters of one slot for the tests. Kind, range and die vary, while the multiplier
// stays 1.4. A null die means that the slot has no die to give shards to, and that decides below
// whether shards turn into gold.
plat::Ref<DailyLevelParameters> Params(DailyLevelReward kind, int min, int max, const DiceHandle* die, int index = 3) {
    DailyLevelSlot slot;
    slot.rewardType = kind;
    slot.minReward = min;
    slot.maxReward = max;
    slot.goldMultiplier = 1.4f;
    return plat::New<DailyLevelParameters>("Monday", index, nullptr, nullptr, slot, die, plat::DateTime{});
}

std::set<int> Rolls(const DailyLevelParameters& parameters, float shardToGold) {
    std::set<int> seen;
    // The set keeps each amount once and in order, so its two ends are the smallest and largest
    // roll. With eleven equally likely amounts, 400 draws miss a given one with a chance of about
    // (10/11)^400, far below one in a billion.
    for (int i = 0; i < 400; ++i) seen.insert(DailyLevelWinDialogMediator::RollAmount(parameters, shardToGold));
    return seen;
}

TEST(DailyLevelRunTest, TheWinPaysTheSlotsRangeAndShardsWithoutADieAsGold) {
    // Seeding the shared generator makes the sampled sets the same on every run.
    kestrel::util::GlobalRandom().Seed(7);
    const DiceHandle ember("dice/Ember");
    // The maximum is exclusive, so 10 to 11 can give nothing but 10. The empty range 10 to 10
    // still pays its minimum instead of failing.
    EXPECT_EQ(Rolls(*Params(DailyLevelReward::Gold, 10, 11, nullptr), 1.0f), std::set<int>{10});
    EXPECT_EQ(Rolls(*Params(DailyLevelReward::Gold, 10, 10, nullptr), 1.0f), std::set<int>{10}) << "an empty range";
    // The possible draws are 20 to 30, and without a die each is multiplied by the shard price: 20
    // times 2.5 is 50 and 30 times 2.5 is 75.
    std::set<int> gold = Rolls(*Params(DailyLevelReward::Shards, 20, 31, nullptr), 2.5f);
    EXPECT_EQ(*gold.begin(), 50);
    EXPECT_EQ(*gold.rbegin(), 75) << "30 times 2.5: the upper end is never drawn";
    EXPECT_TRUE(gold.contains(52)) << "21 times 2.5, truncated";
    // The kind has to change together with the amount, or the converted number would be paid out
    // as shards.
    EXPECT_EQ(DailyLevelWinDialogMediator::RewardKind(*Params(DailyLevelReward::Shards, 1, 2, nullptr)),
              DailyLevelReward::Gold);
    // Same range and same factor, but with a die. The largest amount stays at the drawn 30, where
    // the conversion would have made it 75.
    auto shards = Params(DailyLevelReward::Shards, 20, 31, &ember);
    EXPECT_EQ(DailyLevelWinDialogMediator::RewardKind(*shards), DailyLevelReward::Shards);
    EXPECT_EQ(*Rolls(*shards, 2.5f).rbegin(), 30) << "shards for a die are not multiplied";

    auto params = Params(DailyLevelReward::Diamonds, 1, 2, nullptr);
    EXPECT_EQ(params->LevelIndex(), 3);
    EXPECT_EQ(params->LevelEnderType(), "DailyLevelEnder");
    EXPECT_FLOAT_EQ(params->LevelTypeRewardMultiplier(), 1.4f);
    EXPECT_FALSE(params->UseSelectedLevelMultiplier());
}

TEST(DailyLevelRunTest, EachFavouredElementKeepsItsOwnTeam) {
    // The last argument is the die's position in the map's team. It starts at -1 so that the check
    // after the loop can tell whether a daily team's write has touched it.
    Dice die("Ember", 1, 1, -1);
    // Two pairs can't be told from the names: no element uses the Resource team and Chaos uses the
    // Misfortune team.
    const std::pair<ElementType, DicePosition> teams[] = {
        {ElementType::NoElement, DicePosition::Resource},
        {ElementType::Fire, DicePosition::Fire},
        {ElementType::Water, DicePosition::Water},
        {ElementType::Earth, DicePosition::Earth},
        {ElementType::Air, DicePosition::Air},
        {ElementType::Chaos, DicePosition::Misfortune},
    };
    // One die goes through all six teams with a different number each time, 0 to 5. A positioner
    // that wrote to the wrong team would leave its own without the expected number.
    int slot = 0;
    for (auto [element, team] : teams) {
        auto positioner = plat::New<DailyLevelDicePositioner>(element);
        positioner->SetPosition(die, slot);
        EXPECT_EQ(die.GetPosition(team), slot);
        EXPECT_EQ(positioner->GetPosition(die), slot);
        ++slot;
    }
    EXPECT_EQ(die.Position(), -1) << "the map's team is left alone";
    // For an element outside the table the write of 3 is dropped and the read gives -1, so an
    // unknown element can't overwrite one of the real teams.
    auto unknown = plat::New<DailyLevelDicePositioner>(static_cast<ElementType>(42));
    unknown->SetPosition(die, 3);
    EXPECT_EQ(unknown->GetPosition(die), -1);

    DailyLevelFortunesFavor none(ElementType::NoElement);
    DailyLevelFortunesFavor water(ElementType::Water);
    EXPECT_FALSE(none.Enabled());
    EXPECT_TRUE(water.Enabled());
    EXPECT_TRUE(water.IsActive(ElementType::Water));
    EXPECT_FALSE(water.IsActive(ElementType::Fire));
}

// The plain ender behind the daily one: it only remembers that the level's end reached it.
class EndsOnly : public plat::Object, public ILevelEnder {
  public:
    // One entry for each call, so a comparison checks both how often the end arrived and with
    // which result.
    std::vector<bool> ends;

    // From here on the answers are false, null or without effect. Whatever changes in the player's
    // record during the test therefore can't come from this ender.
    bool End() override { return false; }
    bool Victory() override { return false; }
    bool Failure() override { return false; }
    bool SupportRevive() override { return false; }
    bool ForceEnded() override { return false; }
    bool CollectStatistics() override { return false; }
    plat::Ref<IMetaRecorder> MetaRecorder() override { return {}; }
    Harrowdel::Progression* Progression() override { return nullptr; }
    plat::Ref<LevelMeta> Level() override { return {}; }
    plat::Ref<IGameRecorder> GameRecorder() override { return {}; }
    plat::Ref<kestrel::sync::ISyncable<Harrowdel::Player>> Player() override { return {}; }
    bool CompletedFirstTime() override { return false; }
    void SetCompletedFirstTime(bool) override {}
    bool BlockVictory() override { return false; }
    void SetBlockVictory(bool) override {}
    void EndLevel(bool win) override { ends.push_back(win); }
    void ForceEnd(bool) override {}
    void DispatchDialogSignal(bool, plat::Ref<IEpisode>, int) override {}
    bool UpdateQuests(bool) override { return false; }
};

// Quests whose readiness and writes the test decides.
class DailyQuests : public StubQuestService {
  public:
    // Resolved unless a test puts an open promise here, which stands for quests that are still
    // loading.
    plat::Ref<plat::Promise<>> ready = plat::ResolvedPromise();
    bool throwOnWrite = false;

    plat::Ref<plat::Promise<>> Ready() const override { return ready; }
    bool SetProgress(const std::string& questId, int progress, bool rel) override {
        // Throwing comes before the write, so a failed call leaves the stored progress as it was:
        // in the last run below it stays at 2.
        if (throwOnWrite) throw std::runtime_error("the record is locked");
        // The progress has to arrive as an absolute slot number. As an increment, playing slot 4
        // twice would count 8.
        EXPECT_FALSE(rel);
        player->quests.Progress[questId] = progress;
        return true;
    }
};

// A record that counts its saves at once.
class CountedSaves : public kestrel::sync::Syncable<Harrowdel::Player> {
  public:
    int saves = 0;
    plat::Ref<plat::Promise<>> SaveNow(kestrel::network::RetryPolicyPtr) override {
        ++saves;
        return plat::ResolvedPromise();
    }
};

struct EnderRun {
    // The slot is an index from 0, while the two progress numbers count slots from 1.
    int slot, stored, pending;
    bool ready, throws;
    int quest, parked;  // "dl" and the pending progress afterwards
};

TEST(DailyLevelRunTest, TheEndCountsTheSlotIntoTheQuestOrParksItInTheRecord) {
    // The number to count is the slot index plus one, and the larger number wins. Index 3 gives 4
    // over a stored 0, while index 1 gives 2 and loses to a stored or parked 5.
    const EnderRun runs[] = {
        {3, 0, 0, true, false, 4, 0},   // slot 4 played, won or lost
        {1, 5, 0, true, false, 5, 0},   // the highest slot stays
        {3, 0, 0, false, false, 0, 4},  // the quests not ready: parked
        {1, 0, 5, false, false, 0, 5},  // a higher number already parked stays
        {3, 2, 0, true, true, 2, 4},    // the write fails: parked
    };
    for (const EnderRun& run : runs) {
        auto quests = plat::New<DailyQuests>();
        auto record = std::make_shared<Harrowdel::Player>();
        record->quests.Progress["dl"] = run.stored;
        record->pendingDailyLevelQuestProgress = run.pending;
        quests->player = record;
        // Nothing resolves this promise during the run, so the ender has to park the number
        // without waiting for it.
        if (!run.ready) quests->ready = plat::MakePromise<>();
        quests->throwOnWrite = run.throws;
        auto synced = plat::New<CountedSaves>();
        // The quests and the synced player share one record, so the checks below see both the
        // quest's progress and the parked number through it.
        synced->Initialize(record);
        auto inner = plat::New<EndsOnly>();
        auto ender = plat::New<DailyLevelEnder>();
        // The ender's four dependencies are set by hand and have to be in place before EndLevel
        // uses them.
        ender->levelParameters.Set(Params(DailyLevelReward::Gold, 1, 2, nullptr, run.slot));
        ender->player.Set(synced);
        ender->questService.Set(quests);
        ender->Ender.Set(inner);
        // Every run is a loss, so the rows also show that a lost level counts for the quest and
        // that the result reaches the inner ender unchanged.
        ender->EndLevel(false);
        EXPECT_EQ(plat::LoggedErrorCount(), run.throws ? 1 : 0) << "a failed write is logged";
        // The error count is shared by all runs, so it goes back to zero here, or the next row
        // would start with this row's error.
        plat::ResetErrorCount();
        EXPECT_EQ(record->quests.Progress["dl"], run.quest) << "slot index " << run.slot;
        EXPECT_EQ(record->pendingDailyLevelQuestProgress, run.parked) << "slot index " << run.slot;
        // A save is due when the parked number grew: 0 to 4 saves once, while 5 staying 5 saves
        // nothing.
        EXPECT_EQ(synced->saves, run.parked > run.pending ? 1 : 0) << "a parked number is saved at once";
        EXPECT_EQ(inner->ends, std::vector<bool>{false}) << "the level ends as an ordinary one";
    }
}

}  // namespace
}  // namespace Harrowdel::testing
