// The episode list's slices, numbering and lookups over small episodes made in code.
#include <gtest/gtest.h>

#include "game/data/episode_list.h"
#include "platform/doc/asset_database.h"
#include "tests/game/data/episode_fixture.h"

namespace {

using namespace Harrowdel;

using Harrowdel::testing::MakeEpisode;
using Harrowdel::testing::MakeLevel;
using Harrowdel::testing::Root;

// The list is made on a promise that is still pending, and the promise is then resolved with the
// given episodes, so each test sees the list after it has sorted and numbered them. The resource
// manager is given the address of the packaged database, so that member is declared first and
// destroyed last.
struct Built {
    plat::AssetDatabase packaged{Root() / "content"};
    plat::Ref<kestrel::io::ResourceManager> resources = plat::New<kestrel::io::ResourceManager>();
    plat::Ref<EpisodeList> list;
    explicit Built(std::vector<plat::Ref<EpisodeFeature>> episodes) {
        resources->SetPackagedAssets(&packaged);
        auto promise = plat::MakePromise<std::vector<EpisodeRef>>();
        list = plat::New<EpisodeList>(promise, plat::Ref<kestrel::io::IRootResourceManager>(resources));
        // The promise carries interface references, so the concrete episodes are converted into a
        // new vector first.
        std::vector<EpisodeRef> all(episodes.begin(), episodes.end());
        promise->Resolve(all);
    }
};

// Keeps the slice's own order, so one comparison checks both which episodes are in it and how they
// are sorted.
std::vector<std::string> Keys(const IEpisodeListSlice& slice) {
    std::vector<std::string> keys;
    for (auto& episode : slice.Episodes()) keys.push_back(episode->SortingName());
    return keys;
}

TEST(EpisodeListTest, SortsAndSplitsBySuffix) {
    auto excluded = MakeEpisode("E03", 1, false);
    // The suffix is matched by exact case: E01Nightmare goes to the hard slice, while E05nightmare
    // stays among the normal episodes and sorts last there.
    Built built({MakeEpisode("E02", 1), MakeEpisode("E01Nightmare", 1), excluded, MakeEpisode("E00Tutorial", 1),
                 MakeEpisode("E01", 1), MakeEpisode("E05nightmare", 1)});
    ASSERT_TRUE(built.list->Ready()->IsResolved());
    EXPECT_EQ(Keys(built.list->GetSlice(ProgressionMode::Normal)),
              (std::vector<std::string>{"E01", "E02", "E05nightmare"}));
    EXPECT_EQ(Keys(built.list->GetSlice(ProgressionMode::Hard)), std::vector<std::string>{"E01Nightmare"});
    EXPECT_EQ(Keys(built.list->GetSlice(ProgressionMode::Tutorial)), std::vector<std::string>{"E00Tutorial"});
    // The episode made with false is in no slice, and asking for its slice throws instead of
    // falling back to another one.
    EXPECT_THROW(built.list->GetSlice(EpisodeRef(excluded)), std::runtime_error);
    // Episode numbers count from zero: E02 stands second in its slice and has number 1.
    EXPECT_EQ(built.list->GetSlice(ProgressionMode::Normal).Episodes()[1]->EpisodeNum(), 1);
}

// Two normal episodes of 3 and 4 levels.
class TwoEpisodes : public ::testing::Test {
  protected:
    plat::Ref<EpisodeFeature> first = MakeEpisode("E01", 3);
    plat::Ref<EpisodeFeature> second = MakeEpisode("E02", 4);
    // Initialised from the two episodes above, and the slice below refers into its list, so these
    // members must keep this order.
    Built built{{first, second}};
    IEpisodeListSlice& slice = built.list->GetSlice(ProgressionMode::Normal);
};

TEST_F(TwoEpisodes, NumbersAndIndexLookups) {
    // Map numbers start at 1 and run on across episodes: index 3 is the first level of E02 and has
    // number 4.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(slice.LevelByIndex(i)->SagaMapNumber(), i + 1);
    struct {
        int index;
        // An index outside 0 to 6 is clamped to the nearest end, so -5 gives the first level and
        // both 7 and 100 give the last.
        plat::Ref<LevelMeta> level;
    } byIndex[] = {{3, second->levels[0]}, {-5, first->levels[0]}, {7, second->levels[3]}, {100, second->levels[3]}};
    for (auto& c : byIndex) EXPECT_EQ(slice.LevelByIndex(c.index), c.level) << c.index;
    struct {
        int progress;
        plat::Ref<EpisodeFeature> episode;
    } byProgress[] = {{2, first}, {3, second}, {7, second}, {-1, first}};
    for (auto& c : byProgress) EXPECT_EQ(slice.EpisodeByProgress(c.progress), EpisodeRef(c.episode)) << c.progress;
    EXPECT_EQ(slice.LevelByProgress(0, true), first->levels[0]);
    EXPECT_EQ(slice.LevelByProgress(0, false), first->levels[0]);
    Progression start;
    EXPECT_TRUE(built.list->IsOpen(start, first->levels[0]));
    EXPECT_FALSE(built.list->IsCompleted(start, first->levels[0]));
    EXPECT_FALSE(built.list->IsOpen(start, first->levels[1]));
    start.SetMode(ProgressionMode::Hard, true);
    // Five completed levels would cover the first level, but the progression is now in hard mode,
    // so its count says nothing about a normal level.
    start.LevelsCompleted = 5;
    EXPECT_FALSE(built.list->IsCompleted(start, first->levels[0]));
}

TEST_F(TwoEpisodes, SuccessorsAndRanges) {
    EXPECT_EQ(slice.Next(first->levels[2]), second->levels[0]);
    EXPECT_EQ(slice.Next(first->levels[0]), first->levels[1]);
    // The last level and an unknown level both give an empty reference here, where EpisodeByLevel
    // throws for an unknown one.
    EXPECT_FALSE(slice.Next(second->levels[3]));
    EXPECT_FALSE(slice.Next(MakeLevel("nowhere")));
    // The stale entry shows that the range replaces what the vector held. The end is exclusive: 2
    // to 5 takes indices 2, 3 and 4, which are map numbers 3, 4 and 5.
    std::vector<LevelRef> range{MakeLevel("stale")};
    slice.LevelsInRange(2, 5, range);
    ASSERT_EQ(range.size(), 3u);
    EXPECT_EQ(range[0]->SagaMapNumber(), 3);
    EXPECT_EQ(range[2]->SagaMapNumber(), 5);
    // A negative start is not clamped as it is in LevelByIndex; the result is emptied.
    slice.LevelsInRange(-1, 5, range);
    EXPECT_TRUE(range.empty());
    // The flag is read at each count, so setting it after the list was built still takes the 3
    // levels of E01 out of the 7.
    first->tutorialEpisode = true;
    EXPECT_EQ(slice.GetLevelCount(false), 4);
    EXPECT_EQ(slice.GetLevelCount(true), 7);
}

TEST(EpisodeListTest, SubLevelsStandaloneAndMissingLevels) {
    auto episode = MakeEpisode("E01", 2);
    auto stageB = MakeLevel("E01_1b");
    // Linked before the list is built; afterwards the stage is already numbered, with no call to
    // InitSubLevels here.
    episode->levels[0]->nextLevel = stageB;
    Built built({episode});
    auto& slice = built.list->GetSlice(ProgressionMode::Normal);
    EXPECT_EQ(stageB->SubLevelIndex(), 1);
    EXPECT_EQ(built.list->EpisodeOf(stageB), EpisodeRef(episode));
    EXPECT_EQ(slice.EpisodeByLevel(stageB), EpisodeRef(episode));
    // Compares addresses: a later stage leads to the very same slice object.
    EXPECT_EQ(&built.list->GetSlice(stageB), &slice);

    auto lone = MakeLevel("Lone");
    try {
        built.list->EpisodeOf(lone);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "[EpisodeList] No episode found for level Lone");
    }
    // Starts at a value that is no answer, to show that the index is set to -1 before the throw.
    int index = 5;
    EXPECT_THROW(slice.EpisodeByLevel(lone, index), std::runtime_error);
    EXPECT_EQ(index, -1);
    auto event = MakeEpisode("Event", 0);
    event->levels.push_back(lone);
    // Registering the same episode twice must leave one standalone entry. Its level then has an
    // episode but still no slice, hence the different message below.
    built.list->RegisterEpisode(EpisodeRef(event));
    built.list->RegisterEpisode(EpisodeRef(event));
    EXPECT_EQ(built.list->Standalone().size(), 1u);
    EXPECT_EQ(built.list->EpisodeOf(lone), EpisodeRef(event));
    try {
        built.list->GetSlice(lone);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "[EpisodeList] No slice found for level Lone");
    }
}

// A level that repeats names itself as its successor; the slice search stops there rather than walking for ever.
TEST(EpisodeListTest, RepeatingLevelEndsTheSuccessorSearch) {
    auto episode = MakeEpisode("E01", 2);
    episode->levels[0]->repeat = 3;
    Built built({episode});
    auto& slice = built.list->GetSlice(ProgressionMode::Normal);
    ASSERT_EQ(episode->levels[0]->NextLevel(), episode->levels[0]);
    // The level sought lies behind the repeating one, so the search must leave the first level's
    // chain and go on to the next root level.
    EXPECT_EQ(slice.EpisodeByLevel(episode->levels[1]), EpisodeRef(episode));
    EXPECT_THROW(slice.EpisodeByLevel(MakeLevel("elsewhere")), std::runtime_error);
}

TEST(EpisodeFeatureTest, PagesAndLevelCopies) {
    auto episode = MakeEpisode("E01", 1);
    episode->pages.resize(3);
    episode->pages[2].handle = "templates/map/third";
    episode->InitFirstPage();
    // Three pages allow two steps; the third is refused and the current page stays the last one.
    EXPECT_TRUE(episode->NextPage());
    EXPECT_TRUE(episode->NextPage());
    EXPECT_FALSE(episode->NextPage());
    EXPECT_EQ(episode->PagePrefab().Path(), "templates/map/third");
    auto copy = episode->Levels();
    auto added = MakeLevel("added");
    copy.push_back(added);
    EXPECT_FALSE(episode->Contains(added));
}

}  // namespace
