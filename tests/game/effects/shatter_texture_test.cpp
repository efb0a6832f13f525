// A shatter cuts its pieces from the picture that its owner (a frame, a health bar) names by sprite, and leaves
// them the material's own texture when none is named or the name is not a sprite.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/effects/fracture_creator.h"
#include "platform/render/texture.h"
#include "platform/world/sprite_library.h"
#include "tests/game/effects/host_stage.h"

namespace Harrowdel {
namespace {

class ShatterTextureTest : public testing::HostStageTest {
  protected:
    ShatterTextureTest() {
        plat::SpriteLibrary::SetSharedRoot(std::filesystem::path(HARROWDEL_DATA_DIR) / "art");
        Open("board", [] {});
    }
};

TEST_F(ShatterTextureTest, ANamedPictureGivesItsTextureAndNoNameGivesNone) {
    const plat::render::Sprite* spark = plat::SpriteLibrary::Shared().Find("fx/hit_spark");
    ASSERT_NE(spark, nullptr);
    ASSERT_TRUE(spark->texture);
    EXPECT_EQ(ShatterTexture("fx/hit_spark"), spark->texture);
    EXPECT_EQ(ShatterTexture(""), nullptr);
}

}  // namespace
}  // namespace Harrowdel
