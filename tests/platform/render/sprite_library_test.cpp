#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "platform/render/sprite_library.h"

namespace plat::render {
namespace {

// An art folder with a small tile and a backdrop large enough for a texture of its own.
class SpriteLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() / fmt::format("sprite_library_{}", ::getpid());
        const std::filesystem::path board = dataDir_ / "art" / "board";
        std::filesystem::create_directories(board);
        Image(16, 16, {10, 20, 30, 255}).SavePng((board / "tile.png").string());
        Image(520, 520, {200, 30, 30, 255}).SavePng((board / "backdrop.png").string());
        std::ofstream(board / "images.json") << R"({"images": [
            {"name": "tile", "file": "tile.png", "size": [16, 16]},
            {"name": "backdrop", "file": "backdrop.png", "size": [520, 520]}]})";
        library_ = std::make_unique<SpriteLibrary>(dataDir_, false);
    }
    void TearDown() override {
        library_.reset();
        std::filesystem::remove_all(dataDir_);
    }
    std::filesystem::path dataDir_;
    std::unique_ptr<SpriteLibrary> library_;
};

TEST_F(SpriteLibraryTest, ALargeImageIsKeptApartFromItsFolder) {
    SpriteRef tile = library_->Find("tile");
    SpriteRef backdrop = library_->Find("board/backdrop");
    ASSERT_TRUE(tile);
    ASSERT_TRUE(backdrop);
    EXPECT_FALSE(library_->IsLarge("tile"));
    EXPECT_TRUE(library_->IsLarge("backdrop"));
    EXPECT_NE(tile.atlas, backdrop.atlas);
    EXPECT_EQ(library_->Folder("board"), tile.atlas);
    EXPECT_FALSE(tile.atlas->Find("backdrop"));
    EXPECT_EQ(backdrop.atlas->Sprites().size(), 1u);
    EXPECT_EQ(library_->AtlasOf("backdrop"), backdrop.atlas);
    EXPECT_EQ(backdrop.sprite->PixelSize(), glm::vec2(520, 520));
    EXPECT_EQ(backdrop.atlas->SpriteImage(*backdrop.sprite).Pixel(260, 260), (Color32{200, 30, 30, 255}));
    EXPECT_EQ(library_->LoadedAtlasCount(), 2u);
}

TEST_F(SpriteLibraryTest, ReleaseLetsGoOnlyOfAtlasesNothingShows) {
    SpriteRef tile = library_->Find("tile");
    const TextureAtlas* built = tile.atlas.get();
    library_->Find("backdrop");
    EXPECT_EQ(library_->ReleaseUnused(), 1);  // the backdrop: nobody kept it
    EXPECT_EQ(library_->LoadedAtlasCount(), 1u);

    // A bare sprite handed on still holds the atlas it came from.
    SpriteRef bare(tile.sprite);
    tile = {};
    EXPECT_EQ(library_->ReleaseUnused(), 0);
    EXPECT_EQ(bare.atlas.get(), built);
    bare = {};
    EXPECT_EQ(library_->ReleaseUnused(), 1);
    EXPECT_EQ(library_->LoadedAtlasCount(), 0u);

    // Asked for again, it is built again.
    SpriteRef again = library_->Find("tile");
    ASSERT_TRUE(again);
    EXPECT_EQ(again.sprite->PixelSize(), glm::vec2(16, 16));
}

}  // namespace
}  // namespace plat::render
