#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "platform/core/clock_waits.h"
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

// Uploads what is prepared until `count` atlases came up, or a few seconds went by.
std::vector<std::shared_ptr<const TextureAtlas>> UploadWhenReady(SpriteLibrary& library, std::size_t count) {
    std::vector<std::shared_ptr<const TextureAtlas>> uploaded;
    for (int i = 0; i < 500 && uploaded.size() < count; ++i) {
        for (auto& atlas : library.UploadPrepared(1)) uploaded.push_back(std::move(atlas));
        if (uploaded.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return uploaded;
}

TEST_F(SpriteLibraryTest, APreparedAtlasIsTheOneItsFirstUseFinds) {
    library_->Prepare("board");           // a folder
    library_->Prepare("board/backdrop");  // a large image of it
    library_->Prepare("tile");            // a sprite of the folder under way: nothing more
    library_->Prepare("nowhere");         // neither: nothing
    EXPECT_TRUE(library_->IsPrepared("tile"));
    EXPECT_TRUE(library_->IsPrepared("backdrop"));
    EXPECT_FALSE(library_->IsPrepared("nowhere"));
    EXPECT_EQ(library_->LoadedAtlasCount(), 0u);

    std::vector<std::shared_ptr<const TextureAtlas>> uploaded = UploadWhenReady(*library_, 2);
    ASSERT_EQ(uploaded.size(), 2u);
    EXPECT_EQ(library_->LoadedAtlasCount(), 2u);
    EXPECT_FALSE(library_->IsPrepared("tile"));
    SpriteRef tile = library_->Find("tile");
    SpriteRef backdrop = library_->Find("backdrop");
    ASSERT_TRUE(tile);
    ASSERT_TRUE(backdrop);
    EXPECT_TRUE(tile.atlas == uploaded[0] || tile.atlas == uploaded[1]);
    EXPECT_TRUE(backdrop.atlas == uploaded[0] || backdrop.atlas == uploaded[1]);
    EXPECT_EQ(tile.atlas->SpriteImage(*tile.sprite).Pixel(8, 8), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(backdrop.atlas->SpriteImage(*backdrop.sprite).Pixel(260, 260), (Color32{200, 30, 30, 255}));

    // Held already: preparing again does nothing.
    library_->Prepare("board");
    EXPECT_FALSE(library_->IsPrepared("board"));
}

// On a virtual clock that waits, an upload takes the preparations it is asked for whether the library's thread has
// finished them yet or not, so that a run uploads the same atlases in the same frames on any machine.
TEST_F(SpriteLibraryTest, OnAWaitingClockAnUploadWaitsForWhatItTakes) {
    SetClockWaits(true);
    struct Restore {
        ~Restore() { SetClockWaits(false); }
    } restore;
    library_->Prepare("board");
    library_->Prepare("board/backdrop");
    std::vector<std::shared_ptr<const TextureAtlas>> uploaded = library_->UploadPrepared(1);
    ASSERT_EQ(uploaded.size(), 1u);
    uploaded = library_->UploadPrepared(5);
    ASSERT_EQ(uploaded.size(), 1u);
    EXPECT_EQ(library_->LoadedAtlasCount(), 2u);
    EXPECT_FALSE(library_->IsPrepared("board"));
    EXPECT_FALSE(library_->IsPrepared("backdrop"));
}

TEST_F(SpriteLibraryTest, AFirstUseWaitsForItsPreparationAndAReleaseDropsTheUnused) {
    library_->Prepare("board");
    SpriteRef tile = library_->Find("tile");  // may still be under way: the use waits for it
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile.atlas->SpriteImage(*tile.sprite).Pixel(8, 8), (Color32{10, 20, 30, 255}));
    EXPECT_FALSE(library_->IsPrepared("board"));

    library_->Prepare("backdrop");
    library_->ReleaseUnused();
    EXPECT_FALSE(library_->IsPrepared("backdrop"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(library_->UploadPrepared(5).empty());
    EXPECT_EQ(library_->LoadedAtlasCount(), 1u);  // the tile's folder, still shown
}

TEST_F(SpriteLibraryTest, AFailedPreparationFailsTheFirstUseAsBuildingThereWould) {
    std::ofstream(dataDir_ / "art" / "board" / "tile.png") << "not a picture";
    library_->Prepare("board");
    EXPECT_THROW(library_->Find("tile"), std::runtime_error);
    // Dropped by the upload instead, it is built, and fails, on use.
    library_->Prepare("board");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(library_->UploadPrepared(5).empty());
    EXPECT_FALSE(library_->IsPrepared("board"));
    EXPECT_THROW(library_->Find("tile"), std::runtime_error);
}

}  // namespace
}  // namespace plat::render
