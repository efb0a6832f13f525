// The challenger's replacement choice: a fixed replacement of an occupant kind wins, otherwise one draw against
// the running sum of the transformations' probabilities; and the level's own challenger, asked for every occupant
// placed, looks at each kind's template without leaving copies of it behind.
#include <gtest/gtest.h>

#include "game/level/board/level_challenges.h"
#include "platform/scene/engine.h"
#include "tests/game/level/board/board_fixture.h"

namespace Harrowdel {
namespace {

// Draws the given values in turn.
class Draws : public plat::Object, public kestrel::util::IRandomizer {
  public:
    std::vector<float> values;
    std::size_t next = 0;
    bool Hit(float) override { return false; }
    float Value() override { return values[next++ % values.size()]; }
    int Range(int min, int) override { return min; }
    float Range(float min, float) override { return min; }
};

// A challenger with its lists set by the test.
class ListChallenger : public LevelChallenger {
  public:
    std::vector<OccupantReplacement> replacements;
    std::vector<ItemTransformation> transformations;

  protected:
    void GetOccupantReplacements(std::vector<OccupantReplacement>& result) override {
        result.insert(result.end(), replacements.begin(), replacements.end());
    }
    void GetItemTransformations(std::vector<ItemTransformation>& result) override {
        result.insert(result.end(), transformations.begin(), transformations.end());
    }
};

ItemTransformation To(const std::string& settings, float probability) {
    ItemTransformation transformation;
    transformation.probability = probability;
    transformation.transformTo.handle = settings;
    return transformation;
}

TEST(LevelChallenger, OneDrawAgainstTheRunningSumPicksATransformationOrNone) {
    auto draws = plat::New<Draws>();
    draws->values = {0.1f, 0.3f, 0.6f};
    auto challenger = plat::New<ListChallenger>();
    challenger->randomizer.Set(plat::Ref<kestrel::util::IRandomizer>(draws));
    challenger->transformations = {To("items/gold_chest", 0.25f), To("items/gem_chest", 0.25f)};
    auto chest = plat::New<ItemSettings>();
    chest->identity = "chest";
    // The handle of the next draw, or "none" when it picks nothing.
    auto draw = [&] {
        std::optional<TileOccupantSettingsHandle> replacement = challenger->ReplaceFor(*chest);
        return replacement ? replacement->handle : std::string("none");
    };
    EXPECT_EQ(draw(), "items/gold_chest");
    EXPECT_EQ(draw(), "items/gem_chest");
    EXPECT_EQ(draw(), "none");

    OccupantReplacement fixed;
    fixed.replacee.handle = "chest.small";
    fixed.replacer.handle = "items/barrel";
    challenger->replacements = {fixed};
    EXPECT_EQ(draw(), "items/barrel");
}

using DefaultChallengerTest = testing::BoardFixture;

TEST_F(DefaultChallengerTest, AskingForManyOccupantsOfAKindKeepsOneLookAtItsTemplate) {
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    const std::string path = "templates/level/occupants/barrel";
    auto barrel = plat::New<ItemSettings>();
    barrel->prefab.handle = path;
    barrel->prefab.resource = std::make_shared<kestrel::io::Resource<kestrel::io::PrefabAsset>>();
    barrel->prefab.resource->value = std::make_shared<kestrel::io::PrefabAsset>(&assets, path);
    auto challenger = plat::New<DefaultChallenger>();
    plat::Scene& kept = plat::Engine::Current().Scenes().KeptScene();
    // A barrel is no treasure: it is never replaced, whatever the player has won.
    EXPECT_FALSE(challenger->ReplaceFor(*barrel));
    const int afterFirst = kept.RootCount();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(challenger->ReplaceFor(*barrel));
    EXPECT_EQ(kept.RootCount(), afterFirst);
}

}  // namespace
}  // namespace Harrowdel
