// The face a die shows the player after it lands is the face the rules use: the first level's scripted roll of
// three swords shows three swords, and random rolls on a normal board show what they rolled.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "framework/engine/level_loader.h"
#include "game/data/episode.h"
#include "game/data/episode_list.h"
#include "game/data/meta_recorder.h"
#include "game/dice/dice_view.h"
#include "game/highlight/highlight_cameras.h"
#include "game/level/core/game_recorder.h"
#include "game/player/sync/player_loader.h"
#include "tests/scenarios/scenario_game.h"

namespace Harrowdel {
namespace {

class ShownFaces : public ScenarioGame {
  protected:
    ShownFaces() : ScenarioGame("shown-faces") {}

    std::vector<plat::Ref<IDiceView>> LevelDice() {
        auto recorder = SceneService<IGameRecorder>();
        return recorder ? recorder->Dice() : std::vector<plat::Ref<IDiceView>>{};
    }

    bool AllLanded() {
        auto dice = LevelDice();
        return !dice.empty() && std::ranges::none_of(dice, [](const auto& die) {
            return die->Is(std::vector<DiceState>{DiceState::Rolling, DiceState::Rolled});
        });
    }

    // The number of the face that the camera drawing the dice sees head-on, or 0 when none is.
    int SeenFace(IDiceView& die) {
        auto camera = Scenes().FindFirst<GridCamera>();
        if (!camera) return 0;
        glm::vec3 towardsViewer = -camera->GameObject().Transform().Forward();
        glm::quat rotation = die.GameObject().Transform().Rotation();
        for (int n = 1; n <= 6; ++n) {
            plat::Ref<IFaceView> face = die.Face(n);
            if (!face) continue;
            glm::vec3 out = rotation * glm::normalize(face->GameObject().Transform().LocalPosition());
            if (glm::dot(out, towardsViewer) > 0.95f) return n;
        }
        return 0;
    }

    // For every die: the face seen and the face the rules read agree. The types seen, in tray order.
    std::vector<FaceType> ExpectSeenIsRolled(const std::string& when) {
        std::vector<FaceType> seen;
        for (const auto& die : LevelDice()) {
            const std::string name = die->GameObject().Name();
            plat::Ref<IFaceView> ruled = die->ResultFace();
            int shown = SeenFace(*die);
            EXPECT_TRUE(ruled) << name << ", " << when;
            EXPECT_NE(shown, 0) << name << " rests on an edge, " << when;
            if (!ruled || shown == 0) continue;
            EXPECT_EQ(shown, die->Result()->Result())
                << name << " shows face " << shown << " but rolled face " << die->Result()->Result() << ", " << when;
            seen.push_back(die->Face(shown)->Type());
        }
        return seen;
    }
};

TEST_F(ShownFaces, TheFirstLevelsScriptedRollShowsItsThreeSwords) {
    const std::string text = "\"Hud/PopDownText/PopDownText(Clone)\"";
    std::string script = FirstWinScript("en");
    // Up to the roll the first level's second text asks for, played with the swipe it asks for.
    script = script.substr(0, script.find("key space\n"));
    script += "swipe DiceTray/Knight right\nwait " + text + "\nframes 90\n";
    ASSERT_EQ(Play(script), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return AllLanded(); }, 600));
    Shot("shown_faces_tutorial_roll");
    std::vector<FaceType> seen = ExpectSeenIsRolled("the scripted roll");
    // The script decides the first three dice; the others roll at random.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(std::vector<FaceType>(seen.begin(), seen.begin() + 3), std::vector<FaceType>(3, FaceType::Sword))
        << "the text says three swords";
}

TEST_F(ShownFaces, RandomRollsOnANormalBoardShowWhatTheyRolled) {
    // A returning player, whom no tutorial leads, straight into the first level of the normal map.
    ASSERT_EQ(Play("allow \"[PlayerLoader] Player state not found from server\"\nwait Login/Play\ntap Login/Play\n"), 0)
        << out_.str();
    ASSERT_TRUE(Until([this] {
        return (Scenes().IsLoaded("FirstTimeFlow") || Scenes().IsLoaded("Meta")) &&
               Root().GetInstance<SyncablePlayerPromise>()->IsResolved();
    }));
    CountThroughTutorials();
    plat::Ref<IEpisode> episode;
    for (const auto& each : Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Normal).Episodes())
        if (each && !episode && !each->Levels().empty()) episode = plat::Ref<IEpisode>(each);
    ASSERT_TRUE(episode);
    auto meta = Root().GetInstance<IMetaRecorder>();
    meta->SelectLevel(LevelType::Sagamap, episode->Levels().front(), nullptr, 0, episode);
    meta->SetIsEnteringLevel(true);
    Root().GetInstance<kestrel::engine::IEngineLevelLoader>()->Load("LoadingScreen", false);
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("Main") && AllLanded(); }, 1800));
    // The opening roll begins once the board has come in.
    ASSERT_EQ(Play("wait Hud/HealthBar\nframes 300\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return AllLanded(); }, 900));
    ExpectSeenIsRolled("the opening roll");
    for (int roll = 1; roll <= 4; ++roll) {
        ASSERT_EQ(Play("key space\nframes 30\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return AllLanded(); }, 900));
        ExpectSeenIsRolled(fmt::format("roll {}", roll));
        Shot(fmt::format("shown_faces_random_roll_{}", roll));
        ASSERT_EQ(Play("frames 400\n"), 0) << out_.str();
    }
}

}  // namespace
}  // namespace Harrowdel
