// The meta recorder walking the progression as levels are won, over a small episode list made in code.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "game/app/meta_recorder.h"
#include "game/data/episode_feature.h"
#include "game/data/episode_list.h"
#include "game/data/level_parameters.h"
#include "platform/doc/asset_database.h"
#include "tests/support/assert_filled.h"

namespace {

using namespace Harrowdel;

// The environment variable wins; without it the tests must be started from the directory that
// holds "content".
std::filesystem::path Root() {
    const char* root = std::getenv("HARROWDEL_ROOT");
    return root ? std::filesystem::path(root) : std::filesystem::current_path();
}

struct RecorderTest : ::testing::Test {
    // Handed to the resource manager as a plain pointer in SetUp. Members are destroyed in reverse
    // order, so being declared first lets it outlast the fixture's other members.
    plat::AssetDatabase packaged{Root() / "content"};
    plat::Ref<kestrel::io::ResourceManager> resources = plat::New<kestrel::io::ResourceManager>();
    plat::Ref<EpisodeFeature> episode = plat::New<EpisodeFeature>();
    plat::Ref<EpisodeList> list;
    plat::Ref<MetaRecorder> recorder;
    Progression progression;

    void SetUp() override {
        resources->SetPackagedAssets(&packaged);
        episode->info.key = "E01";
        episode->pages.resize(1);
        episode->backgroundBlurred.handle = "sprites/forest_ruin_blurred";
        // Two levels give both a level with a successor and a last one. Handles count from 1 while
        // Level counts from 0, so Level(0) is E01_1.
        for (int i = 1; i <= 2; ++i) {
            auto level = plat::New<LevelMeta>();
            level->level.handle = "layouts/E01_" + std::to_string(i);
            episode->levels.push_back(level);
        }
        // The list is built on a promise that is still open and gets its episode when the promise
        // is resolved, so the recorder below is given a filled list.
        auto episodes = plat::MakePromise<std::vector<EpisodeRef>>();
        list = plat::New<EpisodeList>(episodes, plat::Ref<kestrel::io::IRootResourceManager>(resources));
        episodes->Resolve(std::vector<EpisodeRef>{EpisodeRef(episode)});
        recorder = plat::New<MetaRecorder>(
            plat::Ref<kestrel::io::IRootResourceManager>(resources), plat::Ref<IEpisodeList>(list),
            plat::Ref<ILevelParameters>(plat::New<DefaultLevelParameters>()), nullptr, nullptr, nullptr);
    }

    // Returns the episode's own reference, so a test can compare it directly with the level the
    // recorder holds.
    LevelRef Level(int index) { return episode->levels[index]; }
};

TEST_F(RecorderTest, AFirstWinAdvancesTheProgressOnce) {
    int completed = 0;
    recorder->LevelCompleted().AddListener(recorder.Get(), [&completed](const LevelResult&) { ++completed; });
    progression.SetProgress(ProgressionMode::Normal, 0);
    recorder->SelectLevel(LevelType::Sagamap, Level(0), nullptr, -1, nullptr);
    // A result belongs to the level selected before it, and GoToNextLevel then acts on that
    // result, so the three calls must keep this order.
    recorder->RecordResult(true, true);
    recorder->GoToNextLevel(&progression);
    EXPECT_EQ(progression.GetTotalProgress(ProgressionMode::Normal), 1);
    // The event is raised once for the win, and moving to the next level does not raise it a
    // second time.
    EXPECT_EQ(completed, 1);
}

// A mode with no levels after the won one has nothing to select: the selection stays and the win still counts.
TEST_F(RecorderTest, WithNoNextLevelTheSelectionStays) {
    progression.hardModeProgress = 0;
    progression.SetMode(ProgressionMode::Hard, true);
    // Confirms the setup: if a next Hard level existed, the checks below would not be testing the
    // empty case.
    ASSERT_FALSE(list->GetSlice(progression).Next(progression));
    recorder->SelectLevel(LevelType::Sagamap, Level(1), nullptr, -1, nullptr);
    recorder->RecordResult(true, true);
    EXPECT_NO_THROW(recorder->GoToNextLevel(&progression));
    const auto& selected = recorder->SelectedLevel();
    ASSERT_FILLED(selected);
    EXPECT_EQ(selected->levelMeta, Level(1));
}

TEST_F(RecorderTest, ANegativeEnergyCostTakesTheEpisodesAndAnyOtherStands) {
    episode->energyCost = 5;
    // Zero is a real cost and is kept; only the negative value is replaced by the episode's 5.
    for (auto [given, recorded] : {std::pair{-1, 5}, {0, 0}, {3, 3}}) {
        recorder->SelectLevel(LevelType::Sagamap, Level(0), nullptr, given, nullptr);
        EXPECT_EQ(recorder->LevelEnergyCost(), recorded) << given;
    }
}

// A lost level is never a first win; the list may hold a sixteenth result until the next selection trims it.
TEST_F(RecorderTest, ResultsKeepTheNewestFifteenAndALossIsNeverAFirstWin) {
    recorder->SelectLevel(LevelType::Sagamap, Level(0), nullptr, -1, nullptr);
    // Claims a first win for a lost level; the stored result must drop that claim.
    recorder->RecordResult(false, true);
    ASSERT_EQ(recorder->LevelResults().size(), 1u);
    EXPECT_FALSE(recorder->LevelResults().back().firstTime);
    recorder->SelectLevel(LevelType::Sagamap, Level(1), nullptr, -1, nullptr);
    for (int i = 0; i < 15; ++i) recorder->RecordResult(true, true);
    // One loss and fifteen wins make sixteen, since recording alone does not trim the list.
    ASSERT_EQ(recorder->LevelResults().size(), 16u);
    EXPECT_TRUE(recorder->LevelResults().back().firstTime);
    recorder->SelectLevel(LevelType::Sagamap, Level(0), nullptr, -1, nullptr);
    ASSERT_EQ(recorder->LevelResults().size(), 15u);
    // The loss on Level(0) was the oldest and has gone, so the first win on Level(1) is now in
    // front.
    EXPECT_EQ(recorder->LevelResults().front().levelMeta, Level(1)) << "the oldest result goes first";
}

TEST_F(RecorderTest, OnlyTutorialAndMapLevelsRaiseTheProgress) {
    for (LevelType type : {LevelType::Tournament, LevelType::Sagamap}) {
        // Both passes share the progression, so it returns to 0 to keep one kind of level from
        // affecting the other.
        progression.SetProgress(ProgressionMode::Normal, 0);
        recorder->SelectLevel(type, Level(0), nullptr, -1, nullptr);
        recorder->RecordResult(true, true);
        recorder->GoToNextLevel(&progression);
        // Both kinds are won as a first win on the same level, so the difference in progress comes
        // from the level type alone.
        EXPECT_EQ(progression.GetTotalProgress(ProgressionMode::Normal), type == LevelType::Sagamap ? 1 : 0)
            << static_cast<int>(type);
        const auto& selected = recorder->SelectedLevel();
        ASSERT_FILLED(selected);
        EXPECT_EQ(selected->type, type) << "the next selection keeps the kind of level";
    }
}

}  // namespace
