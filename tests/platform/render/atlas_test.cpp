// Atlas packing: no overlaps, padding kept, pixels copied, errors named.
#include <gtest/gtest.h>

#include "platform/render/atlas.h"

#include <random>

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
        EXPECT_FLOAT_EQ(s.uv.width, float(s.rect.width) / 128.0f);
        EXPECT_FLOAT_EQ(s.uv.YMax(), 1.0f - float(s.rect.y) / 128.0f);  // v runs up
        EXPECT_EQ(s.WorldSize(), glm::vec2(s.rect.width, s.rect.height) / 50.0f);
    }
    EXPECT_EQ(atlas->Find("missing"), nullptr);
    EXPECT_THROW(atlas->Get("missing"), std::out_of_range);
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
