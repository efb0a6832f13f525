// Atlas packing: no overlaps, padding kept, pixels copied, errors named.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/atlas.h"
#include "platform/render/texture_census.h"
#include "platform/render/texture_residency.h"

#include <filesystem>
#include <random>

#include "tests/platform/render/render_fixture.h"

namespace plat::render {
namespace {

TEST(AtlasPacker, ManyRectanglesNeverOverlapAndKeepTheirPadding) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(1, 90);
    const int padding = 2;
    AtlasPacker packer(256, 256, padding);
    std::vector<AtlasPacker::Placement> placed;
    for (int i = 0; i < 300; ++i) placed.push_back(packer.Add(side(random), side(random)));
    EXPECT_GT(packer.PageCount(), 1);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PixelRect& a = placed[i].rect;
        ASSERT_GE(a.x, padding);
        ASSERT_GE(a.y, padding);
        ASSERT_LE(a.x + a.width + padding, 256);
        ASSERT_LE(a.y + a.height + padding, 256);
        PixelRect grown{a.x - 2 * padding, a.y - 2 * padding, a.width + 4 * padding, a.height + 4 * padding};
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            if (placed[j].page != placed[i].page) continue;
            // Grown by twice the padding, rectangles may touch but not overlap.
            PixelRect b = placed[j].rect;
            PixelRect shrunk{grown.x + 1, grown.y + 1, grown.width - 2, grown.height - 2};
            ASSERT_FALSE(shrunk.Overlaps(b)) << i << " and " << j;
        }
    }
}

TEST(AtlasPacker, FillsAPageBeforeOpeningAnother) {
    AtlasPacker packer(64, 64, 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(packer.Add(16, 16).page, 0);
    EXPECT_EQ(packer.Add(16, 16).page, 1);
}

TEST(TextureAtlas, CopiesPixelsExtrudesEdgesAndNamesSprites) {
    std::vector<AtlasEntry> entries;
    for (int i = 0; i < 20; ++i) {
        Image image(10 + i, 5 + i % 7, Color32(std::uint8_t(i * 10), 0, 255, 255));
        image.SetPixel(0, 0, {255, 255, 255, 255});
        entries.push_back({fmt::format("s{}", i), image, {0.5f, 0.0f}, {1, 2, 3, 4}, 50.0f});
    }
    auto atlas = TextureAtlas::Build(entries, 128, 2);
    ASSERT_EQ(atlas->Sprites().size(), 20u);
    for (int i = 0; i < 20; ++i) {
        const Sprite& s = atlas->Get(fmt::format("s{}", i));
        const Image& page = atlas->Pages()[std::size_t(s.page)];
        EXPECT_EQ(page.Crop(s.rect).Pixel(3, 3), entries[std::size_t(i)].image.Pixel(3, 3));
        EXPECT_EQ(page.Pixel(s.rect.x, s.rect.y), Color32(255, 255, 255, 255));
        EXPECT_EQ(page.Pixel(s.rect.x - 2, s.rect.y - 1), Color32(255, 255, 255, 255)) << "corner extruded";
        EXPECT_EQ(s.pivot, glm::vec2(0.5f, 0.0f));
        EXPECT_EQ(s.border, glm::vec4(1, 2, 3, 4));
        EXPECT_EQ(atlas->PageRect(s.page), (PixelRect{0, 0, page.Width(), page.Height()}));
        EXPECT_FLOAT_EQ(s.uv.x, float(s.rect.x) / float(page.Width()));
        EXPECT_FLOAT_EQ(s.uv.width, float(s.rect.width) / float(page.Width()));
        EXPECT_FLOAT_EQ(s.uv.YMax(), 1.0f - float(s.rect.y) / float(page.Height()));  // v runs up
        EXPECT_EQ(s.WorldSize(), glm::vec2(s.rect.width, s.rect.height) / 50.0f);
    }
    EXPECT_EQ(atlas->Find("missing"), nullptr);
    EXPECT_THROW(atlas->Get("missing"), std::out_of_range);
}

TEST(TextureAtlas, PagesAreCutToWhatTheyHold) {
    // Two full pages' worth of 60 x 60 images on 128 pages, then one small image alone on the last page.
    std::vector<AtlasEntry> entries;
    for (int i = 0; i < 8; ++i) entries.push_back({fmt::format("big{}", i), Image(60, 60, {1, 2, 3, 255})});
    entries.push_back({"small", Image(10, 6, {4, 5, 6, 255})});
    auto atlas = TextureAtlas::Build(entries, 128, 2);
    ASSERT_EQ(atlas->Pages().size(), 3u);
    EXPECT_EQ(atlas->Pages()[0].Width(), 128);
    const Sprite& small = atlas->Get("small");
    ASSERT_EQ(small.page, 2);
    const Image& last = atlas->Pages()[2];
    EXPECT_EQ(small.rect, (PixelRect{2, 2, 10, 6}));
    EXPECT_EQ(last.Width(), 14);
    EXPECT_EQ(last.Height(), 10);
    EXPECT_FLOAT_EQ(small.uv.x, 2.0f / 14.0f);
    EXPECT_FLOAT_EQ(small.uv.y, 0.2f);
    EXPECT_FLOAT_EQ(small.uv.width, 10.0f / 14.0f);
    EXPECT_FLOAT_EQ(small.uv.height, 0.6f);
    EXPECT_EQ(last.Pixel(last.Width() - 1, last.Height() - 1), Color32(4, 5, 6, 255)) << "padding extruded";
}

// Many files decode on several threads at once, each in its place; a file that cannot be read fails the whole call with
// the error the first such file in the list gives, whichever thread met it.
TEST(Image, LoadPngsKeepsTheOrderAndThrowsTheFirstFailure) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "load_pngs_test";
    std::filesystem::create_directories(dir);
    std::vector<std::string> paths;
    for (int i = 0; i < 20; ++i) {
        const std::string path = (dir / fmt::format("{}.png", i)).string();
        Image(i + 1, 2, {std::uint8_t(i), 0, 0, 255}).SavePng(path);
        paths.push_back(path);
    }
    std::vector<Image> images = Image::LoadPngs(paths);
    ASSERT_EQ(images.size(), paths.size());
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(images[std::size_t(i)].Width(), i + 1);
        EXPECT_EQ(images[std::size_t(i)].Pixel(0, 0), Color32(std::uint8_t(i), 0, 0, 255));
    }
    EXPECT_TRUE(Image::LoadPngs({}).empty());

    std::vector<std::string> broken = paths;
    broken[15] = (dir / "missing-late.png").string();
    broken[4] = (dir / "missing-early.png").string();
    try {
        Image::LoadPngs(broken);
        ADD_FAILURE() << "a missing file was read";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("missing-early"), std::string::npos) << error.what();
    }
    std::filesystem::remove_all(dir);
}

using TextureAtlasUpload = testing::RenderTest;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;

TEST_F(TextureAtlasUpload, LetsTheColourPagesGoAndKeepsAlphaAndSources) {
    Image framed(8, 8, {0, 0, 255, 255});
    framed.Fill({2, 2, 4, 4}, {255, 0, 0, 0});  // a see-through middle
    std::filesystem::path source = std::filesystem::temp_directory_path() / "atlas_upload_framed.png";
    framed.SavePng(source.string());
    std::vector<AtlasEntry> entries = {{"framed", framed}, {"plain", Image(4, 4, kGreen)}};
    entries[0].source = source.string();
    auto atlas = TextureAtlas::Build(entries, 2048, 2);
    atlas->Upload(TextureFilter::Nearest);
    EXPECT_TRUE(atlas->Pages().empty());
    ASSERT_EQ(atlas->Textures().size(), 1u);

    const Sprite& s = atlas->Get("framed");
    EXPECT_EQ(atlas->Alpha(s.page, s.rect.x, s.rect.y), 255);
    EXPECT_EQ(atlas->Alpha(s.page, s.rect.x + 3, s.rect.y + 3), 0);
    EXPECT_EQ(atlas->Alpha(s.page, 5000, 0), 0);
    EXPECT_EQ(atlas->Alpha(7, 0, 0), 0);
    Image again = atlas->SpriteImage(s);
    ASSERT_EQ(again.Width(), 8);
    EXPECT_EQ(again.Pixel(0, 0), framed.Pixel(0, 0));
    EXPECT_EQ(again.Pixel(3, 3), framed.Pixel(3, 3));
    EXPECT_THROW(atlas->SpriteImage(atlas->Get("plain")), std::runtime_error);

    // The cut page still maps each sprite to its own pixels.
    SpriteItem item = Square({0, 0}, 40, {1, 1, 1, 1});
    item.SetSprite(atlas->Get("plain"));
    item.size = {40, 40};
    renderer->Items().AddSprite(item);
    EXPECT_EQ(At(Draw(), 50, 50), kGreen);

    // A page without a see-through pixel keeps no alpha plane, yet answers as opaque inside and clear outside.
    std::vector<AtlasEntry> solid = {{"backdrop", Image(6, 5, kGreen)}};
    auto opaque = TextureAtlas::Build(solid, 2048, 2);
    opaque->Upload(TextureFilter::Nearest);
    const PixelRect page = opaque->PageRect(0);
    EXPECT_EQ(opaque->Alpha(0, 0, 0), 255);
    EXPECT_EQ(opaque->Alpha(0, page.width - 1, page.height - 1), 255);
    EXPECT_EQ(opaque->Alpha(0, page.width, 0), 0);
    EXPECT_EQ(opaque->Alpha(0, 0, page.height), 0);

    std::vector<AtlasEntry> kept = {{"plain", Image(4, 4, kGreen)}};
    auto keeping = TextureAtlas::Build(kept, 2048, 2);
    keeping->Upload(TextureFilter::Nearest, true);
    EXPECT_EQ(keeping->Pages().size(), 1u);
    std::filesystem::remove(source);
}

// A page whose images all have files keeps no alpha: each sprite's is read from its file when first asked for, and
// answers as the page did inside the sprite, in an atlas made over the same pages too. A file gone by then is an error
// and its sprite answers as opaque.
TEST_F(TextureAtlasUpload, AlphaOfSpritesWithFilesIsReadWhenFirstAsked) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "atlas_alpha_from_files";
    std::filesystem::create_directories(dir);
    Image ring(20, 18, {0, 0, 255, 255});
    ring.Fill({4, 4, 12, 10}, {0, 0, 0, 0});
    for (int x = 0; x < 20; ++x) ring.SetPixel(x, 17, {1, 2, 3, std::uint8_t(x * 12)});
    Image dot(6, 6, {0, 0, 0, 0});
    dot.SetPixel(2, 3, {9, 9, 9, 200});
    std::vector<AtlasEntry> entries = {{"ring", ring}, {"dot", dot}, {"gone", Image(5, 5, {0, 0, 0, 0})}};
    for (AtlasEntry& entry : entries) {
        entry.source = (dir / (entry.name + ".png")).string();
        entry.image.SavePng(entry.source);
    }
    auto keeping = TextureAtlas::Build(entries, 2048, 2);
    keeping->Upload(TextureFilter::Nearest, true);
    auto cut = TextureAtlas::Build(entries, 2048, 2);
    cut->Upload(TextureFilter::Nearest);
    auto adjusted = cut->WithSprites([](Sprite& sprite) { sprite.pixelsPerUnit = 50.0f; });
    std::filesystem::remove(dir / "gone.png");

    for (const char* name : {"ring", "dot"}) {
        const Sprite& s = cut->Get(name);
        int differing = 0;
        for (int y = s.rect.y; y < s.rect.y + s.rect.height; ++y)
            for (int x = s.rect.x; x < s.rect.x + s.rect.width; ++x)
                differing += (keeping->Alpha(s.page, x, y) != cut->Alpha(s.page, x, y)) +
                             (keeping->Alpha(s.page, x, y) != adjusted->Alpha(s.page, x, y));
        EXPECT_EQ(differing, 0) << name;
    }
    const Sprite& dotSprite = cut->Get("dot");
    EXPECT_EQ(cut->Alpha(dotSprite.page, dotSprite.rect.x + 2, dotSprite.rect.y + 3), 200);
    EXPECT_EQ(cut->Alpha(0, cut->PageRect(0).width - 1, cut->PageRect(0).height - 1), 0);  // no sprite there

    const Sprite& gone = cut->Get("gone");
    ExpectLoggedError expected("atlas: the alpha of gone could not be read");
    EXPECT_EQ(cut->Alpha(gone.page, gone.rect.x + 1, gone.rect.y + 1), 255);
    EXPECT_EQ(cut->Alpha(gone.page, gone.rect.x + 2, gone.rect.y + 2), 255);
    EXPECT_EQ(expected.Seen(), 1);
    std::filesystem::remove_all(dir);
}

// The alpha kept after the upload answers every pixel as the page did: tiles of one alpha, tiles of several, and the
// part tiles along the right and bottom edges.
TEST_F(TextureAtlasUpload, KeptAlphaMatchesThePageAtEveryPixel) {
    Image mixed(37, 21, {0, 0, 0, 0});
    mixed.Fill({0, 0, 16, 21}, {255, 255, 255, 255});  // an opaque band
    for (int y = 0; y < 21; ++y)
        for (int x = 20; x < 37; ++x) mixed.SetPixel(x, y, {9, 9, 9, std::uint8_t((x * 7 + y * 13) % 256)});
    std::vector<AtlasEntry> entries = {{"mixed", mixed}, {"clear", Image(5, 40, {0, 0, 0, 0})}};
    auto keeping = TextureAtlas::Build(entries, 2048, 2);
    keeping->Upload(TextureFilter::Nearest, true);
    auto cut = TextureAtlas::Build(entries, 2048, 2);
    cut->Upload(TextureFilter::Nearest);
    ASSERT_TRUE(cut->Pages().empty());
    const PixelRect page = keeping->PageRect(0);
    int differing = 0;
    for (int y = -1; y <= page.height; ++y)
        for (int x = -1; x <= page.width; ++x) differing += keeping->Alpha(0, x, y) != cut->Alpha(0, x, y);
    EXPECT_EQ(differing, 0);
    const Sprite& s = cut->Get("mixed");
    EXPECT_EQ(cut->Alpha(s.page, s.rect.x + 21, s.rect.y + 2), (21 * 7 + 2 * 13) % 256);
}

// A page read from files gives the driver's copy back while it has never been drawn, and its first draw fills it
// again with the same pixels, the padding between its images included; once drawn it keeps them. A page with an
// image that has no file keeps its pixels throughout.
TEST_F(TextureAtlasUpload, AnUndrawnPageLetsItsPixelsGoAndItsFirstDrawReadsThemAgain) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "atlas_refill";
    std::filesystem::create_directories(dir);
    Image split(10, 6, {255, 0, 0, 255});
    split.Fill({5, 0, 5, 6}, {0, 0, 255, 255});
    Image ring(7, 7, {0, 255, 0, 255});
    ring.Fill({2, 2, 3, 3}, {0, 0, 0, 0});
    std::vector<AtlasEntry> entries = {{"split", split}, {"ring", ring}};
    for (AtlasEntry& entry : entries) {
        entry.source = (dir / (entry.name + ".png")).string();
        entry.image.SavePng(entry.source);
    }
    auto atlas = TextureAtlas::Build(entries, 2048, 2);
    atlas->Upload();  // filtered, so that the padding shows at the images' edges
    const Texture& page = *atlas->Textures().at(0);
    std::vector<AtlasEntry> inMemory = {{"plain", Image(4, 4, kGreen)}};
    auto kept = TextureAtlas::Build(inMemory, 2048, 2);
    kept->Upload();

    auto draw = [&] {
        renderer->BeginFrame(device->DrawableSize());
        for (const auto& [name, x] : {std::pair{"split", -25.0f}, std::pair{"ring", 25.0f}}) {
            SpriteItem item = Square({x, 0}, 40, {1, 1, 1, 1});
            item.SetSprite(atlas->Get(name));
            item.size = {45, 30};
            renderer->Items().AddSprite(item);
        }
        return Draw();
    };

    EXPECT_EQ(ReleaseUndrawnTextures(1000000), 0) << "a new upload is not old enough";
    const TextureCensus before = CensusTextures();
    EXPECT_GE(ReleaseUndrawnTextures(0), 1);
    EXPECT_FALSE(TextureResident(page));
    EXPECT_TRUE(TextureResident(*kept->Textures().at(0))) << "pixels that no file holds are kept";
    const TextureCensus after = CensusTextures();
    EXPECT_EQ(after.bytes + TextureBytes(page), before.bytes);
    EXPECT_GE(after.releasedBytes, TextureBytes(page));

    const Image refilled = draw();
    EXPECT_TRUE(TextureResident(page));
    EXPECT_EQ(ReleaseUndrawnTextures(0), 0) << "a drawn page keeps its pixels";

    // The same pixels as an upload that never let them go.
    auto fresh = TextureAtlas::Build(entries, 2048, 2);
    fresh->Upload();
    atlas = fresh;
    const Image expected = draw();
    ASSERT_EQ(refilled.Width(), expected.Width());
    int differing = 0;
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x) differing += refilled.Pixel(x, y) != expected.Pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(At(expected, 50 - 25 - 10, 50), kRed);
    EXPECT_EQ(At(expected, 50 - 25 + 10, 50), kBlue);
    std::filesystem::remove_all(dir);
}

// While a screen holds the release on, the renderer lets go of what no frame drew in its first ten seconds of frames,
// and not before; without a holder it keeps everything.
TEST_F(TextureAtlasUpload, TheRendererLetsGoOfWhatTenSecondsOfFramesDidNotDrawWhileAScreenAsks) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "atlas_refill_frames.png";
    Image(6, 6, kBlue).SavePng(file.string());
    std::vector<AtlasEntry> entries = {{"blue", Image(6, 6, kBlue)}};
    entries[0].source = file.string();
    auto atlas = TextureAtlas::Build(entries, 2048, 2);
    atlas->Upload(TextureFilter::Nearest);
    const Texture& page = *atlas->Textures().at(0);
    for (int frame = 0; frame < 400; ++frame) renderer->BeginFrame(device->DrawableSize());
    EXPECT_TRUE(TextureResident(page)) << "no screen asked";

    auto again = TextureAtlas::Build(entries, 2048, 2);
    again->Upload(TextureFilter::Nearest);
    atlas = again;
    const Texture& held = *atlas->Textures().at(0);
    HoldUndrawnTextureRelease(true);
    for (int frame = 0; frame < 240; ++frame) renderer->BeginFrame(device->DrawableSize());
    EXPECT_TRUE(TextureResident(held));
    for (int frame = 0; frame < 90; ++frame) renderer->BeginFrame(device->DrawableSize());
    HoldUndrawnTextureRelease(false);
    EXPECT_FALSE(TextureResident(held));
    SpriteItem item = Square({0, 0}, 40, {1, 1, 1, 1});
    item.SetSprite(atlas->Get("blue"));
    item.size = {40, 40};
    renderer->Items().AddSprite(item);
    EXPECT_EQ(At(Draw(), 50, 50), kBlue);
    std::filesystem::remove(file);
}

TEST(TextureAtlas, RejectsImagesTooLargeAndDuplicateNames) {
    std::vector<AtlasEntry> big = {{"huge", Image(200, 10)}};
    try {
        TextureAtlas::Build(big, 128, 2);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("huge"), std::string::npos) << e.what();
    }
    std::vector<AtlasEntry> twice = {{"a", Image(4, 4)}, {"a", Image(4, 4)}};
    EXPECT_THROW(TextureAtlas::Build(twice, 128, 2), std::invalid_argument);
}

}  // namespace
}  // namespace plat::render
