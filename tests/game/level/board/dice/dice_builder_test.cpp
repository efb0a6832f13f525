// The builder's dice: faces placed around the body by the die's record, and unique dice built once.
#include <gtest/gtest.h>

#include "dice_fixture.h"

namespace Harrowdel::testing {
namespace {

TEST_F(DiceFixture, ADieGetsItsSixFacesAroundItsBodyAndAUniqueDieIsBuiltOnce) {
    DiceHandle handle("dice/Orc");
    resources->LoadPrefab(handle);
    handle.PrototypeObject()->GetComponent<IDiceView>()->Load(*resources, false, false, true, false);
    plat::Ref<IDiceView> orc = builder->Create(handle, 3, 2, true);
    ASSERT_TRUE(orc);
    EXPECT_GE(orc->Result()->Result(), 1);
    EXPECT_LE(orc->Result()->Result(), 6);

    // Faces 1 to 6 sit 1.01 from the centre at three-quarter scale, opposite faces adding up to seven, each of
    // the type the record gives it.
    std::vector<FaceType> expected{FaceType::Sword, FaceType::Sword,     FaceType::Shield,
                                   FaceType::Sword, FaceType::Lightning, FaceType::Star};
    for (int n = 1; n <= 6; ++n) {
        plat::Transform& face = orc->Face(n)->GameObject().Transform();
        EXPECT_NEAR(glm::length(face.LocalPosition()), 1.01f, 1e-4f) << n;
        EXPECT_NEAR(face.LocalScale().x, 0.75f, 1e-6f);
        glm::vec3 opposite = orc->Face(7 - n)->GameObject().Transform().LocalPosition();
        EXPECT_NEAR(glm::dot(face.LocalPosition(), opposite), -1.01f * 1.01f, 1e-3f) << n;
        EXPECT_EQ(orc->Face(n)->Type(), expected[n - 1]) << n;
    }

    plat::Ref<IDiceView> again = builder->Create(handle, 5, 4, true);
    EXPECT_TRUE(again == orc);
    EXPECT_EQ(orc->Level(), 5);
    EXPECT_EQ(orc->Evolution(), 4);
    EXPECT_EQ(builder->Dice().size(), 1u);
    EXPECT_FALSE(builder->Create(handle, 1, 1, false) == orc);  // without the cache, always a new one
}

}  // namespace
}  // namespace Harrowdel::testing
