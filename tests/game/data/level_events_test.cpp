// The level events and level keys over a small episode list made in code: what each event carries for plain levels,
// later stages and tutorial levels, and that a level outside the list is not reported.
#include <gtest/gtest.h>

#include "game/data/level_events.h"
#include "platform/doc/asset_database.h"
#include "platform/scene/engine.h"
#include "tests/game/data/episode_fixture.h"

namespace Harrowdel {
namespace {

using analytics::ProgressionStatus;

using testing::MakeEpisode;
using testing::MakeLevel;
using testing::Root;

// Four normal episodes of 3, 3, 3 and 8 levels (map numbers 1 to 17), the twelfth level with a second stage, and a
// tutorial episode of one level; every event sent is kept.
class LevelEvents : public ::testing::Test {
  protected:
    // Declared first, so it exists before the other members are made and outlives them.
    plat::Engine engine;
    plat::AssetDatabase packaged{Root() / "content"};
    plat::Ref<kestrel::io::ResourceManager> resources = plat::New<kestrel::io::ResourceManager>();
    // Kept as members because the tests name their levels; the other three episodes only move the
    // map numbers on.
    plat::Ref<EpisodeFeature> fourth = MakeEpisode("E04", 8);
    plat::Ref<EpisodeFeature> tutorial = MakeEpisode("E00Tutorial", 1);
    plat::Ref<LevelMeta> stageB = MakeLevel("E04_3b");
    plat::Ref<EpisodeList> list;
    // The flags promise is not resolved here, and the events still reach the listener.
    plat::Ref<analytics::Analytics> events =
        plat::New<analytics::Analytics>(plat::MakePromise<plat::Ref<analytics::IAnalyticsFlags>>());
    std::vector<plat::Ref<analytics::IEvent>> sent;

    // The second stage is linked and the tutorial flag set before the promise resolves, so the
    // list already sees both when it takes in the episodes.
    LevelEvents() {
        resources->SetPackagedAssets(&packaged);
        fourth->levels[2]->nextLevel = stageB;
        tutorial->tutorialEpisode = true;
        auto promise = plat::MakePromise<std::vector<EpisodeRef>>();
        list = plat::New<EpisodeList>(promise, plat::Ref<kestrel::io::IRootResourceManager>(resources));
        // The first three episodes hold 9 levels, so the fourth starts at map number 10 and its
        // third level is 12.
        promise->Resolve(std::vector<EpisodeRef>{MakeEpisode("E01", 3), MakeEpisode("E02", 3), MakeEpisode("E03", 3),
                                                 fourth, tutorial});
        // The listener keeps each event as it is sent, so a test can read the vector straight
        // after Send.
        events->OnEvent().AddListener(events.Get(),
                                      [this](const plat::Ref<analytics::IEvent>& event) { sent.push_back(event); });
    }
    // Both the checked index and the reference cast throw, so a missing event or one of another
    // kind fails the test instead of being misread.
    const analytics::IProgressEvent& Progress(std::size_t index) {
        return dynamic_cast<const analytics::IProgressEvent&>(*sent.at(index));
    }
    // A key the event lacks gives an empty value, so the comparison fails and shows it. That value
    // is static because a reference to it is returned.
    const analytics::ParamValue& Param(std::size_t index, const std::string& key) {
        static const analytics::ParamValue none;
        const auto* value = dynamic_cast<const analytics::BaseEvent&>(*sent.at(index)).Get(key);
        return value ? *value : none;
    }
};

// Without an episode, the key joins the episode's number and the level's position, both from zero
// and in two digits: the eighth level of the fourth episode is 03L07. With an episode and index,
// it uses that episode's name and the index as passed, so 5 wins over the level's own 7. A level
// in no episode gives an empty key, not an exception.
TEST_F(LevelEvents, LevelKeysNameTheEpisodeAndTheRootLevel) {
    struct {
        plat::Ref<LevelMeta> level;
        const IEpisode* episode;
        int index;
        std::string key;
    } cases[] = {
        {fourth->levels[7], nullptr, -1, "03L07"},
        {stageB, nullptr, -1, "03L02"},  // a later stage is keyed by its first
        {fourth->levels[7], fourth.Get(), 5, "E04sL05"},
        {tutorial->levels[0], nullptr, -1, "00L00"},
        {MakeLevel("Lone"), nullptr, -1, ""},
    };
    for (auto& c : cases) EXPECT_EQ(GetLevelKey(*list, c.level, c.episode, c.index), c.key) << c.key;
}

TEST_F(LevelEvents, StartFailureAndCompletionCarryTheLevelAndItsPlay) {
    // Only the first stage of a chain carries the map number.
    ASSERT_EQ(fourth->levels[2]->SagaMapNumber(), 12);
    events->Get<LevelStarted>()->Send(*list, fourth->levels[0], ProgressionMode::Normal, true);
    // A later stage is reported under its root's map number with its own stage index, so this one
    // becomes 0012_1. The first stage of the same chain is 0012_0, and a level without stages,
    // such as 0010, has no suffix.
    events->Get<LevelFailed>()->Send(*list, stageB, ProgressionMode::Hard, 4, false, 7);
    // The two completions differ in their flags: true then false gives FirstTimeComplete without
    // grind, false then true gives Complete with grind.
    events->Get<LevelCompleted>()->Send(*list, fourth->levels[2], ProgressionMode::Normal, true, 35, false, 0);
    events->Get<LevelCompleted>()->Send(*list, tutorial->levels[0], ProgressionMode::Tutorial, false, 9, true, 2);
    // Must stop the test on failure, because the loop runs over the sent events and a fifth would
    // read past the four expected rows.
    ASSERT_EQ(sent.size(), 4u);
    struct {
        std::string id;
        ProgressionStatus status;
        std::string world, level;
        int score;
        bool isTutorial;
        std::string playmode;
        bool grind;
        int autoPlayRolls;
    } expected[] = {
        {"LevelStarted", ProgressionStatus::Start, "03", "0010", 0, false, "Normal", true, 0},
        {"LevelFailed", ProgressionStatus::Fail, "03", "0012_1", 4, false, "Hard", false, 7},
        {"LevelCompleted", ProgressionStatus::FirstTimeComplete, "03", "0012_0", 35, false, "Normal", false, 0},
        {"LevelCompleted", ProgressionStatus::Complete, "00", "0001", 9, true, "Tutorial", true, 2},
    };
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto& e = expected[i];
        // Names the row in the message of whichever check fails inside the loop.
        SCOPED_TRACE(e.id + " " + e.level);
        EXPECT_EQ(sent[i]->Id(), e.id);
        EXPECT_EQ(sent[i]->EventType(), analytics::EventType::Progress);
        EXPECT_EQ(Progress(i).Progression(), e.status);
        EXPECT_EQ(Progress(i).World(), e.world);
        EXPECT_EQ(Progress(i).Level(), e.level);
        EXPECT_EQ(Progress(i).Score(), e.score);
        EXPECT_EQ(Param(i, "isTutorial"), analytics::ParamValue(e.isTutorial));
        EXPECT_EQ(Param(i, "playmode"), analytics::ParamValue(e.playmode));
        EXPECT_EQ(Param(i, "grind"), analytics::ParamValue(e.grind));
        EXPECT_EQ(Param(i, "clientVersion"), analytics::ParamValue(std::string("5.1.1")));
        EXPECT_EQ(Param(i, "autoPlayRolls"), analytics::ParamValue(static_cast<std::int32_t>(e.autoPlayRolls)));
    }
}

// EpisodeOf throws for such a level, so these sends must cope with that: no exception leaves them
// and no event goes out.
TEST_F(LevelEvents, ALevelNoEpisodeHoldsIsNotReported) {
    auto lone = MakeLevel("Lone");
    events->Get<LevelStarted>()->Send(*list, lone, ProgressionMode::Normal, false);
    events->Get<LevelFailed>()->Send(*list, lone, ProgressionMode::Normal, 1, false, 0);
    events->Get<EpisodeCompleted>()->Send(*list, lone);
    EXPECT_TRUE(sent.empty());
}

TEST_F(LevelEvents, EpisodeAndDesignEventsCarryTheirKeys) {
    events->Get<EpisodeCompleted>()->Send(*list, fourth->levels[7]);
    // The figure does not go out as given: 9 is passed and the text 10 is reported. The stage is
    // keyed by its root, the third level, as 03L02.
    events->Get<BaseLevelFailedPhaseEvent>()->Send(*list, stageB, 9);
    // The dice level travels as the event's float parameter under its own key, apart from the
    // named parameters that hold the dice and the level key.
    events->Get<BaseDiceUsedDesignEvent>()->Send("Fire", 3.0f, *list, fourth->levels[7]);
    // Passing the episode and an index selects the key form built from the episode's name.
    events->Get<BaseLevelCompletedEvent>()->Send(*list, fourth->levels[1], fourth.Get(), 1);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(Progress(0).Progression(), ProgressionStatus::Complete);
    EXPECT_EQ(Progress(0).World(), "EP03");
    EXPECT_EQ(Param(1, "EP"), analytics::ParamValue(std::string("03L02")));
    EXPECT_EQ(Param(1, "ENEMIES"), analytics::ParamValue(std::string("10")));
    EXPECT_EQ(Param(2, "EP"), analytics::ParamValue(std::string("03L07")));
    EXPECT_EQ(Param(2, "Dice"), analytics::ParamValue(std::string("Fire")));
    // Asserted because the next lines dereference it.
    ASSERT_TRUE(sent[2]->FloatParam());
    EXPECT_EQ(sent[2]->FloatParam()->key, "DiceLevel");
    EXPECT_EQ(sent[2]->FloatParam()->value, analytics::ParamValue(3.0f));
    EXPECT_EQ(Param(3, "EP"), analytics::ParamValue(std::string("E04sL01")));
    ASSERT_TRUE(sent[3]->FloatParam());
    EXPECT_EQ(sent[3]->FloatParam()->value, analytics::ParamValue(0.0f));
}

}  // namespace
}  // namespace Harrowdel
