// The face helpers: which faces lock and feed recipes, and the draw that never picks the last remaining face.
#include <gtest/gtest.h>

#include <set>

#include "framework/util/random.h"
#include "game/level/core/face_types.h"

namespace Harrowdel {
namespace {

using enum FaceType;

// Draws the given index sequence in turn.
class ScriptedRandom : public kestrel::util::IRandomizer {
  public:
    // The sequence must not be empty, because Range takes the draw position modulo its size.
    explicit ScriptedRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
    bool Hit(float) override { return false; }
    float Value() override { return 0.0f; }
    int Range(int min, int max) override {
        // Kept so a test can check the bound it was asked for; the scripted draw itself is not
        // held to that bound.
        lastMax = max;
        // Starts over after the last draw: with {0, 1, 2, 3} the fifth call yields 0 again.
        return min + draws_[next_++ % draws_.size()];
    }
    float Range(float min, float) override { return min; }
    int lastMax = 0;

  private:
    std::vector<int> draws_;
    std::size_t next_ = 0;
};

TEST(FaceTypes, RecipeAndLockableFaces) {
    for (FaceType face : {Sword, Shield, Star, Lightning, Empty, Random, Loot, Spiral}) {
        // Random and Loot can be locked but feed no recipe, so neither set can be derived from the
        // other.
        EXPECT_EQ(FaceTypeExtensions::IsRecipe(face), face == Star || face == Lightning || face == Spiral);
        EXPECT_EQ(FaceTypeExtensions::IsLockable(face), face != Empty);
    }
    EXPECT_LT(FaceTypeExtensions::CompareTo(Sword, Spiral), 0);
    EXPECT_EQ(FaceTypeExtensions::CompareTo(Star, Star), 0);
}

TEST(FaceTypes, RandomExceptDropsTheFirstMatchAndNeverDrawsTheLastEntry) {
    std::vector<FaceType> faces{Sword, Sword, Shield, Star, Lightning, Empty};
    ScriptedRandom random({0, 1, 2, 3});
    std::set<FaceType> drawn;
    for (int i = 0; i < 4; ++i) {
        // RandomExcept erases from the list it is given, so each round needs a fresh copy.
        std::vector<FaceType> copy = faces;
        drawn.insert(FaceTypeExtensions::RandomExcept(Sword, copy, random));
        EXPECT_EQ(copy.size(), 5u);  // the caller's list lost the first Sword
        // Dropping one Sword leaves Sword, Shield, Star, Lightning, Empty. A bound of 4 reaches
        // indexes 0 to 3, so the second Sword can be drawn and Empty cannot.
        EXPECT_EQ(random.lastMax, 4);
    }
    EXPECT_EQ(drawn, (std::set<FaceType>{Sword, Shield, Star, Lightning}));

    std::vector<FaceType> alone{Star, Shield};
    // Once Star is dropped a single face remains, and it is returned although it is also the last
    // entry.
    EXPECT_EQ(FaceTypeExtensions::RandomExcept(Star, alone, random), Shield);
}

TEST(FaceTypes, ComparerKeysAnUnorderedMap) {
    // The one comparer type serves as both hash and equality, so the second increment must find
    // the entry made by the first.
    std::unordered_map<FaceType, int, FaceTypeComparer, FaceTypeComparer> counts;
    ++counts[Star];
    ++counts[Star];
    EXPECT_EQ(counts.at(Star), 2);
}

}  // namespace
}  // namespace Harrowdel
