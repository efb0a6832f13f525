/*
 * Pins down the stored JSON form of the player record and the rules of the types inside it. The
 * record tests go through Write and Read and compare whole texts or search for fragments, so key
 * names, key order and number forms count as much as values. The smaller tests drive dice,
 * resources, quests, progression and tournament evidence directly, and check what older or damaged
 * text turns into. The last test leaves made-up data behind and reads the packaged starting player
 * with the dice and level catalogues, so it needs the content folder under Root.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "framework/io/text_asset.h"

#include "game/player/json_adapter.h"
#include "game/player/player.h"
#include "platform/doc/asset_database.h"
#include "tests/support/assert_filled.h"

namespace {

using namespace Harrowdel;

std::string Write(const Player& player) {
    JsonLibJson json;
    return json.Serialize(player);
}

// Malformed text or a value of the wrong type comes out as plat::DocError; unknown keys are passed
// over without an error.
Player Read(std::string_view text) {
    JsonLibJson json;
    return json.Deserialize<Player>(text);
}

// A new record of client 5.1.1, as the server stores it: every key in declaration order, nulls for the absent
// references, empty lists and maps, the default date without a zone.
const char* const NewRecord =
    R"({"wasAffectedBy300Issue":false,"Id":null,"clientVersion":"5.1.1","timeOfCreation":"0001-01-01T00:00:00",)"
    R"("fbConnected":false,"appleConnected":false,"lastActivity":"0001-01-01T00:00:00","lastRetentionDay":0,)"
    R"("spending":{"status":"Unknown","moneySpent":0,"lastPurchaseTime":"0001-01-01T00:00:00","purchases":{},)"
    R"("grantedOrders":[]},)"
    R"("playerLevel":1,"experience":0,"progression":{"completions":[],"collectedRewards":[],)"
    R"("firstTimeFlowCompleted":false,"levelsCompleted":0,"eventProgression":{},"recEvent":null,"recPeriod":0,)"
    R"("recEventP":0,"hardModeProgress":-1,"mode":"Normal","tutorialLevelProgress":0},"energy":0,)"
    R"("lastEnergyUpdate":0,"maxEnergyPurchased":false,"resources":{"gold":0,"diamonds":0},"freeGachaRolls":0,)"
    R"("dice":[],"lastTitanAttemptUpdate":"0001-01-01T00:00:00","titanAttempts":0,"lastAttemptedTitanId":null,)"
    R"("lastAttemptedTitan":null,"lastRewardTitan":null,"allTitanAttempts":[],"rateReminderLevels":[],)"
    R"("hasRated":false,"fbInvitePromoCount":0,"lastFbInvitePromo":"0001-01-01T00:00:00","hasSentFbInvites":false,)"
    R"("seenTips":[],"lastAdView":0,"lastFortuneTellerAdWatch":"0001-01-01T00:00:00","hasSeenFortuneTeller":false,)"
    R"("lastEnergyAdView":0,"lastGachaOutput":{"isPending":false,"gold":0,"exp":0,"startLevel":0,"startXp":0,)"
    R"("originalEnergy":0,"diceName":null,"evolution":0,"shards":0},"lastReadStoryPage":-1,)"
    R"("lastFoundStoryPage":-1,"readNotes":[],"sideMissions":[],"boosterPurchaseTime":"0001-01-01T00:00:00",)"
    R"("boosterExpireTime":"0001-01-01T00:00:00","boosterLastPopupTime":"0001-01-01T00:00:00",)"
    R"("permanentBoosterPurchased":false,"offers":{"hasHadOffersBefore":false,"firstTimeSetIndex":-1,)"
    R"("poolBlockedUntil":"0001-01-01T00:00:00","currentOffers":[],"cooldowns":[],"purchased":[],"usedSets":[],)"
    R"("lastFailTrigger":"0001-01-01T00:00:00"},"messages":[],"dailyLevel":{"started":"0001-01-01T00:00:00",)"
    R"("completed":"0001-01-01T00:00:00","progress":[]},"counter":{"monsters":[],"items":[],"rolls":[]},)"
    R"("quests":{"n":false,"r":0,"c":[],"dc":[],"p":{}},"pendingDailyLevelQuestProgress":0,)"
    R"("dailyReward":{"collected":0,"collectedCount":0,"days":[],"dice":[]},"completedTutorials":[],)"
    R"("shardShop":{"r":0,"o":[]},"tournamentProgress":{"tournamentName":null,"tournamentId":null,"period":0,)"
    R"("lastPlayed":0,"scores":[],"difficulty":0,"attempts":1,"damage":0,"rolls":0,"highscore":0,)"
    R"("currentScore":0,"locks":0,"charges":[0,0,0,0,0,0],"healingPotions":0,"chargeMagic":0,"chargePower":0,)"
    R"("chargeSpirit":0,"chargeLuck":0,"levelsPlayed":[],"checkpoint":true},"spanningTournament":{"id":null,)"
    R"("n":null,"p":0,"s":0,"sp":0,"sid":null,"r":[]},"unlockedPatrolSlots":null,"patrolState":null,)"
    R"("claimedPosts":null,"lastReadPost":"0001-01-01T00:00:00","joinedGuild":"0001-01-01T00:00:00",)"
    R"("lastReadGuildMsg":"0001-01-01T00:00:00","requestedGuild":null,"requestedGuildTime":"0001-01-01T00:00:00",)"
    R"("doubleSpeed":false,"challengeModeState":"Disabled","hideFailTips":false,"failTipsShown":null,)"
    R"("playerName":null,"avatarId":null,"logins":0,"smstat":{"l":{},"r":{},"s":{},"m":{},"i":{}},)"
    R"("tstat":{"l":{},"r":{},"s":{},"m":{},"i":{}},"dlstat":{"l":{},"r":{},"s":{},"m":{},"i":{}},)"
    R"("tmstat":{"l":{},"r":{},"s":{},"m":{},"i":{}},"sestat":{"l":{},"r":{},"s":{},"m":{},"i":{}},)"
    R"("recstat":{"l":{},"r":{},"s":{},"m":{},"i":{}},"mstat":{"l":{},"r":{},"s":{},"m":{},"i":{}},)"
    R"("gachaRolledFree":0,"gachaRolledDiamonds":0,"lastSegmentCheck":"0001-01-01T00:00:00",)"
    R"("levelEndIssuesLogs":null,"metaStartupIssueLogs":null})";

// The version is the one value set here; the rest of NewRecord is what a default Player writes. A
// changed default or a new stored field therefore has to be matched in NewRecord, at the same
// place in the order.
Player NewPlayer() {
    Player player;
    player.clientVersion = AppVersion::Parse("5.1.1");
    return player;
}

TEST(PlayerRecordTest, ANewRecordHasEveryKeyInOrderWithItsForm) {
    EXPECT_EQ(Write(NewPlayer()), NewRecord);
    // Reading and writing again shows that the nulls, empty lists and default dates each survive
    // the trip, as a key lost by the reader could otherwise hide behind an equal default.
    EXPECT_EQ(Write(Read(NewRecord)), NewRecord);
}

TEST(PlayerRecordTest, AFilledRecordReadsBackUnchanged) {
    Player player = NewPlayer();
    player.Id = "p-1";
    // The extra 7'500'000 ticks are less than a second. The record stores whole seconds, so the
    // text ends in 07:08:09Z and the value read back equals the civil time without them.
    player.timeOfCreation = DateTime{DateTime::FromCivil(2024, 3, 5, 7, 8, 9).ticks + 7'500'000, DateTime::Kind::Utc};
    player.progression.SetProgress(ProgressionMode::Normal, 4);
    player.resources = GameResources(120, 7);
    player.UnlockDice("Orc", 3, 2, 0)->SetShards(11);
    // Slot 3 is set before slot 0 on purpose: the text must show {"3":1,"0":2}, insertion order
    // rather than sorted order, with the integer slots written as string keys. The quest progress
    // below does the same with "dl/2" before "a".
    player.dice.front()->HardModePositions()[3] = 1;
    player.dice.front()->HardModePositions()[0] = 2;
    player.quests.Progress["dl/2"] = 5;
    player.quests.Progress["a"] = 1;
    player.readNotes = {JournalNoteType::Elements, JournalNoteType::Titan};
    player.MarkPostClaimed("post");
    // The optional map is null in a new record, so emplace has to create it before a tip can be
    // counted; patrolState is filled the same way.
    player.failTipsShown.emplace()["tip"] = 2;
    player.unlockedPatrolSlots = std::vector<bool>{true, false};
    player.patrolState.emplace().emplace_back().Init(PatrolCategory::Long, "Patrol_1_L_0", 5, 3, 2, {ElementType::Fire},
                                                     kestrel::util::TimeSpan(600), DateTime{});
    // A tick count for 2025 lies far above 2^53, the point past which a double no longer holds
    // every integer. Written as a JSON number it could come back rounded, so the test wants quoted
    // text and an exact match after reading.
    const std::int64_t started = DateTime::FromCivil(2025, 1, 1).ticks;
    player.patrolState->front().activationTime = started;
    player.tournamentProgress.StartLevel(true, 3, 100);
    // CurrentEvidence is the level just opened by StartLevel. In the expected text
    // 1/1/0/1/Ka1/0/100/f/f the second part is the level number, Ka1 is this kill, and 100 is the
    // last argument of StartLevel.
    player.tournamentProgress.CurrentEvidence().Add(ScoreEventType::Kill, "a1");
    // Temporary tutorials live in memory alone: IsTutorialCompleted counts them, but the written
    // record must not contain them.
    player.CompletedTempTutorials = {"temporary"};
    auto offer = std::make_shared<Player::OfferData::OfferEntry>();
    offer->source = OfferSource::TimedSet;
    offer->sourceSet = "spring";
    offer->offerId = "gold_small";
    offer->hasBeenPurchased = true;
    player.offers.currentOffers = {offer};

    std::string text = Write(player);
    EXPECT_NE(text.find(R"("currentOffers":[{"source":"TimedSet","sourceSet":"spring",)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("timeOfCreation":"2024-03-05T07:08:09Z")"), std::string::npos);
    EXPECT_NE(text.find(R"("p":{"dl/2":5,"a":1})"), std::string::npos) << "quest progress keeps insertion order";
    EXPECT_NE(text.find(R"("readNotes":["Elements","Titan"])"), std::string::npos);
    EXPECT_NE(text.find(R"("scores":["1/1/0/1/Ka1/0/100/f/f"])"), std::string::npos);
    // The die has just one slot here, because nothing has placed it; padding happens on reading,
    // not on writing.
    EXPECT_NE(text.find(R"("dice":[{"type":"Orc","level":3,"startEvo":2,"evolution":2,"shards":11,)"
                        R"("positions":[-1],"hardModePositions":{"3":1,"0":2},"evolutionOffset":0}])"),
              std::string::npos);
    EXPECT_NE(text.find(fmt::format(R"("activationTime":"{}")", started)), std::string::npos)
        << "ticks beyond a double's exact range are written as text";
    EXPECT_EQ(text.find("temporary"), std::string::npos);

    Player back = Read(text);
    // This has to stop the test on failure, since the next lines index the first offer.
    ASSERT_EQ(back.offers.currentOffers.size(), 1u);
    EXPECT_EQ(back.offers.currentOffers[0]->offerId, "gold_small");
    EXPECT_TRUE(back.offers.currentOffers[0]->hasBeenPurchased);
    EXPECT_EQ(back.timeOfCreation.ticks, DateTime::FromCivil(2024, 3, 5, 7, 8, 9).ticks);
    EXPECT_EQ(back.quests.GetProgress("dl"), 5);
    EXPECT_TRUE(back.IsPostClaimed("post"));
    ASSERT_FILLED(back.patrolState);
    EXPECT_EQ(back.patrolState->front().Slots(), 2);
    EXPECT_EQ(back.patrolState->front().activationTime, started);
    EXPECT_EQ(back.tournamentProgress.Scores().front().ScoreEvents().size(), 1u);
    std::string again = Write(back);
    // Reading pads the die to nine slots, which the first write did not have; the rest must be the same.
    EXPECT_EQ(again, Write(Read(again)));
}

TEST(PlayerRecordTest, AbsentKeysKeepDefaultsAndUnknownKeysAreSkipped) {
    // One text covers several tolerances. The key playerLevel has no quotes, noSuchKey is skipped
    // along with its array, and null leaves energy at 0. SagaMapStatistics is the member's name
    // but not its stored key, so its "l" entry is dropped, while "smstat" does fill Rolls.
    Player player = Read(R"({playerLevel: 5, "noSuchKey": [1, 2], "SagaMapStatistics": {"l": {"x": 1}},
                             "energy": null, "smstat": {"r": {"Sword": 3}}})");
    EXPECT_EQ(player.playerLevel, 5);
    EXPECT_EQ(player.lastReadStoryPage, -1);
    EXPECT_EQ(player.energy, 0);
    EXPECT_TRUE(player.SagaMapStatistics.Locking.empty());
    EXPECT_EQ(*player.SagaMapStatistics.Rolls.Get("Sword"), 3);
    EXPECT_FALSE(player.claimedPosts);
    EXPECT_THROW(Read(R"({"playerLevel": "five"})"), plat::DocError);
    EXPECT_THROW(Read("not json"), plat::DocError);
    EXPECT_EQ(Read(R"({"logins": 2})").logins, 2) << "a failed read leaves the adapter usable";
}

TEST(PlayerRecordTest, UnlockingFindingAndMarking) {
    Player player;
    auto die = player.UnlockDice("Imp", 1, 2, 0);
    EXPECT_EQ(die->StartEvo(), 2);
    EXPECT_EQ(die->Evolution(), 2);
    EXPECT_EQ(die->EvolutionOffset(), 0);
    EXPECT_EQ(die->Position(), -1);
    // Unlocking a type already owned updates that die and returns it instead of adding a second.
    // In both calls StartEvo equals Evolution plus the offset: 2 + 0 = 2 before, and 0 + 3 = 3
    // now, the -1 being taken as evolution 0.
    auto same = player.UnlockDice("Imp", 1, -1, 3);
    EXPECT_EQ(same, die);
    EXPECT_EQ(player.dice.size(), 1u);
    EXPECT_EQ(die->Evolution(), 0);
    EXPECT_EQ(die->StartEvo(), 3);
    EXPECT_EQ(die->EvolutionOffset(), 3);
    EXPECT_EQ(player.FindDice("Imp", true), nullptr);
    EXPECT_EQ(player.FindDice("Imp", false), die);

    player.MarkPostClaimed("a");
    player.MarkPostClaimed("a");
    ASSERT_FILLED(player.claimedPosts);
    // Claimed posts are appended without a check for duplicates, so the size counts calls, not
    // distinct posts.
    EXPECT_EQ(player.claimedPosts->size(), 2u);
    player.CompletedTempTutorials.push_back("t");
    EXPECT_TRUE(player.IsTutorialCompleted("t"));
    player.MarkMessageAsRead("m", 1, "OK");
    player.MarkMessageAsRead("m", 2, "CLAIMED");
    // A message id has a single entry, and marking it again replaces the version: 2 now counts as
    // read and 1 no longer does.
    EXPECT_EQ(player.messages.size(), 1u);
    EXPECT_TRUE(player.HasReadMessage("m", 2));
    EXPECT_FALSE(player.HasReadMessage("m", 1));

    player.tournamentProgress.Highscore = 500;
    player.tournamentProgress.CurrentScore = 700;
    player.tournamentProgress.TournamentName = "daily";
    // Start folds the score of the last run into the high score, here the larger of 500 and 700.
    // ResetTournament does the same with 900, keeps the name and clears the current score.
    player.tournamentProgress.Start(3, 0);
    EXPECT_EQ(player.tournamentProgress.Highscore, 700);
    player.tournamentProgress.CurrentScore = 900;
    auto& fresh = player.ResetTournament();
    EXPECT_EQ(fresh.Attempts, 2);
    EXPECT_EQ(fresh.Highscore, 900);
    EXPECT_EQ(fresh.TournamentName, "daily");
    EXPECT_EQ(fresh.CurrentScore, 0);
}

// One stored die and what it must read as. The positions are the full list after padding to nine
// slots, where -1 marks an empty one.
struct DiceCase {
    const char* text;
    int evolution;
    int startEvo;
    std::vector<int> positions;
};

// The result of a roll kept until its reward screen: the bonus's gold and experience, the drawn item and the state
// before the roll.
TEST(PlayerRecordTest, TheLastRollKeepsItsBonusAndItsItem) {
    struct Bonus : IGachaBonus {
        int Gold() const override { return 150; }
        int Xp() const override { return 40; }
        int Weight() const override { return 1; }
    };
    GachaRollInfo roll;
    roll.Bonus = std::make_shared<Bonus>();
    // The output takes 12 as shards and 2 as evolution from this item. The level and energy come
    // from the level-up info attached below, and the starting experience, 55, is passed in
    // separately.
    roll.Chosen = std::make_shared<GachaRewardItem>("Imp", "imp", 10, 12, 2);
    ExperienceLevelUpInfo levelUp;
    levelUp.fromLevel = 3;
    levelUp.toLevel = 4;
    levelUp.originalEnergy = 17;
    roll.Chosen->SetLevelUpInfo(levelUp);
    Player::GachaOutput output(roll, 55);
    EXPECT_TRUE(output.isPending);
    EXPECT_EQ(output.gold, 150);
    EXPECT_EQ(output.exp, 40);
    EXPECT_EQ(output.startLevel, 3);
    EXPECT_EQ(output.originalEnergy, 17);
    EXPECT_EQ(output.startXp, 55);
    EXPECT_EQ(output.diceName, "Imp");
    EXPECT_EQ(output.evolution, 2);
    EXPECT_EQ(output.shards, 12);

    // A roll with neither bonus nor item still gives a pending output. Its amounts stay zero and
    // the dice name stays absent, so both pointers may be null.
    Player::GachaOutput bare(GachaRollInfo{}, 9);
    EXPECT_TRUE(bare.isPending);
    EXPECT_EQ(bare.gold, 0);
    EXPECT_EQ(bare.startXp, 9);
    EXPECT_FALSE(bare.diceName);
}

TEST(DiceConverterTest, ReadsCurrentAndOlderKeys) {
    // Without startEvo the start follows from the evolution: 2 gives 2, and -2 gives evolution 0
    // with start 3. The older single-slot keys win over the list: "position":5 turns [2,-1,4] into
    // [5,-1,4], and a null firePosition empties slot 3, which held 3. Each list is then filled up
    // to nine.
    const DiceCase cases[] = {
        {R"({"type":"Orc","level":1,"evolution":-2,"shards":0})", 0, 3, std::vector<int>(9, -1)},
        {R"({"type":"Orc","level":1,"evolution":1,"shards":0,"startEvo":1})", 1, 1, std::vector<int>(9, -1)},
        {R"({"type":"Nobody","level":1,"evolution":2,"shards":0})", 2, 2, std::vector<int>(9, -1)},
        {R"({"type":"x","level":1,"evolution":1,"shards":0,"positions":[2,-1,4],"position":5})",
         1,
         1,
         {5, -1, 4, -1, -1, -1, -1, -1, -1}},
        {R"({"type":"x","level":1,"evolution":1,"shards":0,"positions":[0,1,2,3],"firePosition":null})",
         1,
         1,
         {0, 1, 2, -1, -1, -1, -1, -1, -1}},
    };
    for (auto& c : cases) {
        Dice die;
        plat::FromJson(c.text, die);
        EXPECT_EQ(die.Evolution(), c.evolution) << c.text;
        EXPECT_EQ(die.StartEvo(), c.startEvo) << c.text;
        EXPECT_EQ(die.Positions(), c.positions) << c.text;
    }
    Dice hard;
    plat::FromJson(R"({"type":"x","level":1,"evolution":1,"shards":0,"hardModePositions":{"0":2,"3":1}})", hard);
    EXPECT_EQ(*hard.HardModePositions().Get(0), 2);
    EXPECT_EQ(*hard.HardModePositions().Get(3), 1);
    Dice missing;
    // The shards key is missing here. A die refuses such text, unlike the player record, where an
    // absent key keeps its default.
    EXPECT_THROW(plat::FromJson(R"({"type":"x","level":1,"evolution":1})", missing), plat::DocError);
}

TEST(DiceRecordTest, SlotsPadAndTournamentsFallToTheWeekend) {
    Dice die;
    die.SetPosition(DicePosition::Fire, 2);
    // Setting a slot extends the list just far enough to reach it, with -1 in between: Fire is
    // index 3, so four entries result, not nine.
    EXPECT_EQ(die.Positions(), (std::vector<int>{-1, -1, -1, 2}));
    EXPECT_EQ(die.GetPosition(DicePosition::Water), -1);
    // A day index of 5 or -1 has no slot of its own and goes to the weekend slot, so the second
    // call overwrites 1 with 3. Index 0 is Monday.
    die.SetTournamentPosition(5, 1);
    die.SetTournamentPosition(-1, 3);
    EXPECT_EQ(die.GetPosition(DicePosition::TournamentWeekend), 3);
    die.SetTournamentPosition(0, 4);
    EXPECT_EQ(die.GetPosition(DicePosition::TournamentMonday), 4);
}

TEST(GameResourcesTest, ClampingAndRoundingHalvesToEven) {
    // Subtraction stops at zero, so a cost above the balance yields 0 and not -3. Callers can't
    // tell from the result that the balance fell short.
    EXPECT_EQ((GameResources(5, 0) - GameResources(8, 0)).Gold(), 0);
    GameResources owed(-3, 0);
    EXPECT_EQ(owed.Gold(), -3) << "the constructor does not clamp";
    GameResources copy(owed);
    EXPECT_EQ(copy.Gold(), 0) << "the copy goes through the setters";
    // 5 * 1.5 = 7.5 goes to 8 and 3 * 1.5 = 4.5 goes to 4, the even neighbour each time. Below, 5
    // * 0.5 and 1 * 2.5 both give 2.5 and so 2; rounding halves up would make them 3.
    EXPECT_EQ(GameResources(5, 0).GetAmount(ResourceType::Gold, 1.5f), 8);
    EXPECT_EQ(GameResources(3, 0).GetAmount(ResourceType::Gold, 1.5f), 4);
    RewardModifiers modifiers;
    modifiers.gold = 0.5f;
    modifiers.diamonds = 2.5f;
    GameResources scaled = GameResources(5, 1).ApplyRewardModifiers(modifiers);
    EXPECT_EQ(scaled.Gold(), 2);
    EXPECT_EQ(scaled.Diamonds(), 2);
    // The first argument of ResourceReward is diamonds, the reverse of GameResources, where gold
    // comes first.
    ResourceReward reward(10, 0);
    EXPECT_EQ(reward.Diamonds(), 10);
    EXPECT_EQ(reward.Gold(), 0);
    EXPECT_FALSE(reward.Empty());
    EXPECT_EQ(GameResources(1, 2).ToString(), "[GameResources: gold = 1, diamonds = 2]");
    GameResources stored;
    plat::FromJson(R"({"gold": -5, "diamonds": 3})", stored);
    // Reading clamps as the setters do, so a stored negative balance loads as 0.
    EXPECT_EQ(stored.Gold(), 0);
}

TEST(PlayerQuestsTest, TheFirstMatchInInsertionOrderCounts) {
    PlayerQuests quests;
    // The quest id ends at the slash and the number after it is the reward group index. "dl"
    // therefore finds "dl/1" but not "dlx", and "d" finds nothing and reports 0.
    quests.Progress["dl/1"] = 4;
    quests.Progress["dlx"] = 9;
    EXPECT_EQ(quests.GetProgress("dl"), 4);
    EXPECT_EQ(quests.GetRewardGroupIndex("dl"), 1);
    EXPECT_EQ(quests.GetProgress("d"), 0);
    EXPECT_FALSE(PlayerQuests::Match("dlx", "dl"));
    quests.DailyClaimed = {"dl/1"};
    EXPECT_TRUE(quests.HasClaimedDaily("dl"));
    // Reset clears the progress and the daily claim of the one quest; "dlx" shares its first
    // letters and must keep its 9.
    quests.Reset("dl");
    EXPECT_FALSE(quests.HasProgress("dl"));
    EXPECT_TRUE(quests.DailyClaimed.empty());
    EXPECT_EQ(quests.GetProgress("dlx"), 9);
}

TEST(ProgressionTest, LegacyAttemptsAndModes) {
    Progression progression;
    EXPECT_EQ(progression.GetTotalProgress(ProgressionMode::Hard), -1);
    // The first number of each entry is its completions. While this older list is present the
    // Normal total comes from it: 1, 1 and 0 give 2, and completing the last gives 3. SetProgress
    // then stores a plain number and empties the list, so the two forms can't disagree.
    progression.Attempts = {{1, 1}, {1, 2}, {0, 1}};
    EXPECT_EQ(progression.GetTotalProgress(ProgressionMode::Normal), 2);
    progression.Attempts.back().Completions = 1;
    EXPECT_EQ(progression.GetTotalProgress(ProgressionMode::Normal), 3);
    progression.SetProgress(ProgressionMode::Normal, 5);
    EXPECT_TRUE(progression.Attempts.empty());
    EXPECT_EQ(progression.GetMaxProgress(), 5);
    // With true the change affects what GetMode returns but not the stored mode field, which stays
    // Normal.
    progression.SetMode(ProgressionMode::Hard, true);
    EXPECT_EQ(progression.GetMode(), ProgressionMode::Hard);
    EXPECT_EQ(progression.mode, ProgressionMode::Normal);
    progression.Reset();
    // Reset goes to Tutorial, which differs from a freshly built record, whose mode is Normal.
    EXPECT_EQ(progression.mode, ProgressionMode::Tutorial);
}

TEST(ScoreEvidenceTest, TextFormAndDamagedTexts) {
    EXPECT_EQ(ScoreEvidence().ToString(), "1/0/0/1//0/0/f/f");
    // Nine parts split by slashes, the fifth being the events split by semicolons. Each event is
    // one letter and its text: D15 is damage with "15", and M carries no text.
    const char* stored = "1/2/0/2/Ka1;D15;M/60/100/f/t";
    ScoreEvidence evidence = ScoreEvidence::FromString(stored);
    ASSERT_EQ(evidence.ScoreEvents().size(), 3u);
    EXPECT_EQ(evidence.ScoreEvents()[1], ScoreEvent(ScoreEventType::Damage, "15"));
    EXPECT_EQ(evidence.ToString(), stored);
    // The empty piece between the two semicolons is skipped, leaving two events. An unknown
    // letter, as in Xabc, falls back to a kill and keeps its text.
    EXPECT_EQ(ScoreEvidence::FromString("1/2/0/2/Ka1;;Kb2/60/100/f/t").ScoreEvents().size(), 2u);
    EXPECT_EQ(ScoreEvent::FromString("Xabc"), ScoreEvent(ScoreEventType::Kill, "abc"));
    // Eight or ten parts, or a number part that is no number, read as a new evidence instead of failing the
    // whole player record.
    for (const char* damaged : {"1/2/0/2//60/100/f", "1/2/0/2//60/100/f/t/x", "1/two/0/2//60/100/f/t"})
        EXPECT_EQ(ScoreEvidence::FromString(damaged), ScoreEvidence()) << damaged;

    ScoreEvidence kills;
    for (int i = 0; i < 4; ++i) kills.Add(ScoreEventType::Kill, "a");
    // Four kills give 3 when the argument is 3, and an argument of 0 still gives 1, so a score is
    // never multiplied away here.
    EXPECT_EQ(kills.GetEndMultiplier(3), 3);
    EXPECT_EQ(kills.GetEndMultiplier(0), 1);
}

TEST(TournamentProgressTest, LevelsAndRestarts) {
    TournamentProgress progress;
    EXPECT_TRUE(progress.Checkpoint());
    progress.StartLevel(true, 5, 100);
    progress.CurrentEvidence().Add(ScoreEventType::Kill, "a");
    progress.CurrentEvidence().SetLevelCleared(true);
    // The cleared level makes this start append a new entry. It opens as level 2 with multiplier
    // 2, the starting 1 raised by the one kill.
    progress.StartLevel(true, 5, 100);
    EXPECT_EQ(progress.Scores().back().StartMultiplier(), 2);
    EXPECT_EQ(progress.Scores().back().LevelNum(), 2);
    // With false the current level is begun again: its entry is replaced, so there are still two,
    // and the restart is counted. Progress stays 1 for the one cleared level.
    progress.StartLevel(false, 5, 80);
    EXPECT_EQ(progress.Scores().size(), 2u);
    EXPECT_EQ(progress.Restarts(), 1);
    EXPECT_EQ(progress.Progress(), 1);
    SpanningTournamentProgress spanning;
    // Results are indexed directly and gaps hold -1. Index 3 first grows the list to four entries,
    // then index 1 fills its gap, so results may arrive in any order.
    spanning.SetResult(3, 2);
    spanning.SetResult(1, 0);
    EXPECT_EQ(spanning.Results, (std::vector<int>{-1, 0, -1, 2}));
}

}  // namespace

namespace {

std::filesystem::path Root() {
    const char* root = std::getenv("HARROWDEL_ROOT");
    // The variable may be unset, and a path can't be built from a null pointer. Without it the
    // tests must run from the directory that holds content.
    return root ? std::filesystem::path(root) : std::filesystem::current_path();
}

// The packaged start must read with no unknown key and give a team of owned catalogue dice.
TEST(InitialPlayerTest, IsAPlayableStart) {
    plat::AssetDatabase packaged{Root() / "content"};
    auto text = packaged.LoadRecord<kestrel::io::TextAsset>("InitialPlayer");
    Player player;
    plat::ReadContext strict = plat::RecordReadContext();
    // Strict reading turns an unknown key into an error. The codec is called directly because
    // Read, as the tests above show, skips such keys, and a misspelt one in the asset would pass
    // unnoticed.
    strict.strict = true;
    plat::Codec<Player>::Read(plat::ParseJson(text->Text(), plat::RecordJsonReadOptions()), player, strict);

    auto dice = packaged.LoadObject<DiceFeature>("LiveFeatures/dice/dice");
    auto levels = packaged.LoadObject<PlayerLevelsFeature>("LiveFeatures/playerlevels/playerlevels");
    // The lines below index the first level, so a short list must end the test here. GetLevel
    // counts from one, while the levels vector counts from zero.
    ASSERT_GE(levels->LevelCount(), 2);
    EXPECT_EQ(levels->levels[0].RequiredExperience(), 0);
    EXPECT_EQ(levels->GetLevel(levels->LevelCount()).DiceSlots(), 6);
    EXPECT_EQ(player.energy, player.GetMaxEnergy(*levels));

    int team = 0;
    for (auto& die : player.dice) {
        bool known = std::any_of(dice->DiceHandles().begin(), dice->DiceHandles().end(),
                                 [&](const DiceHandle& handle) { return handle.DiceName() == die->Type(); });
        EXPECT_TRUE(known) << die->Type();
        // A die is in the team when it is unlocked and has a slot of 0 or more; -1 means unplaced.
        // The team must have at least one die and fit the slots of level 1.
        if (die->Unlocked() && die->Position() >= 0) ++team;
    }
    EXPECT_GE(team, 1);
    EXPECT_LE(team, levels->GetLevel(1).DiceSlots());
}

}  // namespace
