// What the player sees on a rolled die is what the rules read: for every die of the catalogue, random rolls and
// decided ones leave the result's face towards the player, its picture upright.
#include <gtest/gtest.h>

#include <cctype>

#include "dice_fixture.h"
#include "game/dice/dice_mesh.h"

namespace Harrowdel::testing {
namespace {

class ShownFaceTest : public DiceFixture {
  protected:
    void SetUp() override {
        DiceFixture::SetUp();
        binder->Bind<BatchSwipeRoller>().ToSingleton();
        roller = binder->GetInstance<BatchSwipeRoller>();
    }

    // Every die template of the content, the parts of a die left out.
    std::vector<std::string> Catalogue() const {
        std::vector<std::string> names;
        for (const std::string& path : assets.Paths()) {
            if (!path.starts_with("dice/")) continue;
            std::string name = path.substr(5);
            if (!name.empty() && name.find('/') == std::string::npos &&
                std::isupper(static_cast<unsigned char>(name[0])))
                names.push_back(name);
        }
        return names;
    }

    void RollAndLand() {
        auto landed = roller->Roll(false);
        ASSERT_TRUE(FramesUntil([&] { return landed->IsResolved(); }));
    }

    void ExpectEachShowsItsResult(const std::string& roll) {
        for (const auto& die : *dice) {
            const std::string& name = die->GameObject().Name();
            int result = die->Result()->Result();
            ASSERT_EQ(FaceUp(*die), result) << name << ", " << roll;
            plat::Ref<IFaceView> face = die->ResultFace();
            ASSERT_TRUE(face) << name;
            EXPECT_EQ(face, die->Face(result)) << name << ": the rules read another face than the one on top";
            // The settling turn spins a die by at most 25 degrees about the axis it is seen along.
            glm::quat rotation = die->GameObject().Transform().Rotation();
            glm::vec3 normal = NearestDiceAxis(face->GameObject().Transform().LocalPosition());
            glm::vec3 pictureUp = rotation * DicePictureUp(normal);
            EXPECT_GT(glm::dot(pictureUp, kDiceScreenUp), std::cos(glm::radians(26.0f))) << name << ", " << roll;
        }
    }

    plat::Ref<BatchSwipeRoller> roller;
};

TEST_F(ShownFaceTest, EveryDieOfTheCatalogueShowsTheFaceItRolled) {
    std::vector<std::string> names = Catalogue();
    ASSERT_GE(names.size(), 28u);
    for (std::size_t first = 0; first < names.size(); first += 6) {
        dice->clear();
        MakeDice({names.begin() + static_cast<std::ptrdiff_t>(first),
                  names.begin() + static_cast<std::ptrdiff_t>(std::min(first + 6, names.size()))});
        for (int roll = 1; roll <= 3; ++roll) {
            RollAndLand();
            ExpectEachShowsItsResult("random roll " + std::to_string(roll));
        }
        // Decided results, as scripts and skills give them, for each of the six faces.
        for (int number = 1; number <= 6; ++number) {
            for (const auto& die : *dice) {
                die->RevertResult();
                die->SetResult(plat::New<DecidedDiceResult>(number, die->Result()));
            }
            RollAndLand();
            ExpectEachShowsItsResult("face " + std::to_string(number) + " decided");
        }
    }
}

}  // namespace
}  // namespace Harrowdel::testing
