// Faces opened from their files against the same bytes handed over in memory.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text/font_library.h"
#include "tests/platform/text/font_fixture.h"

namespace plat {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector, not an exception.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The coverage of a rasterised glyph, row by row.
std::vector<std::uint8_t> Coverage(FontLibrary& library, const GlyphImage& image) {
    std::vector<std::uint8_t> pixels;
    // A negative page means the glyph has no place in the atlas; two such glyphs compare equal as
    // empty coverage.
    if (image.page < 0) return pixels;
    const AtlasPage& page = library.Atlas().Pages().at(std::size_t(image.page));
    // The rectangle is cut out of the page, one byte a pixel, so glyphs can be compared even when
    // two atlases placed them differently.
    for (int y = image.rect.y; y < image.rect.y + image.rect.height; ++y)
        for (int x = image.rect.x; x < image.rect.x + image.rect.width; ++x)
            pixels.push_back(page.pixels[std::size_t(y) * std::size_t(page.width) + std::size_t(x)]);
    return pixels;
}

// A face read from its file (outlines read as rasterising asks, of a collection's face too) shapes and rasterises
// exactly as the same font from memory: plain, outlined and emboldened, Latin and CJK.
TEST(FontLibraryFiles, FaceFromItsFileRasterisesAsFromMemory) {
    struct Case {
        std::string path;
        int index;
        std::string text;
    };
    const std::vector<Case> cases = {{test::kLatinFont, 0, "Harrowdel, fine dice!"},
                                     {test::kChineseFont, 0, "芦苇沼泽经验骰子盒"},
                                     {test::kFallbackFont, 0, "命运签活动"}};
    for (const Case& c : cases) {
        // Two separate libraries, so neither can answer from glyphs the other has already
        // rasterised.
        FontLibrary fromFile(1024);
        FontLibrary fromMemory(1024);
        const FaceId file = fromFile.LoadFace(c.path, c.index);
        const FaceId memory = fromMemory.LoadFace(FileBytes(c.path), c.path, c.index);
        const std::string_view script = c.path == test::kLatinFont ? "Latn" : "Hani";
        const std::vector<ShapedGlyph> shaped =
            fromFile.Shape(file, 40, c.text, 0, c.text.size(), script, false, "", false);
        const std::vector<ShapedGlyph> again =
            fromMemory.Shape(memory, 40, c.text, 0, c.text.size(), script, false, "", false);
        // The loop below indexes both lists with one counter, so unequal lengths must stop the
        // test here.
        ASSERT_EQ(shaped.size(), again.size()) << c.path;
        // Differences are counted, not reported one by one: each glyph adds at most one for its
        // shaping and one for each of the three keys.
        int differing = 0;
        for (std::size_t i = 0; i < shaped.size(); ++i) {
            differing += shaped[i].glyph != again[i].glyph || shaped[i].advance != again[i].advance;
            for (GlyphKey key : {GlyphKey{.glyph = shaped[i].glyph, .pixelSize = 40},
                                 GlyphKey{.glyph = shaped[i].glyph, .pixelSize = 23, .outline = 2.0f},
                                 GlyphKey{.glyph = shaped[i].glyph, .pixelSize = 31, .embolden = true}}) {
                // A face id belongs to the library that gave it, so the same key is copied and
                // completed once for each side.
                GlyphKey inFile = key, inMemory = key;
                inFile.face = file;
                inMemory.face = memory;
                const GlyphImage& a = fromFile.Glyph(inFile);
                const GlyphImage& b = fromMemory.Glyph(inMemory);
                differing += a.rect.width != b.rect.width || a.rect.height != b.rect.height || a.left != b.left ||
                             a.top != b.top || Coverage(fromFile, a) != Coverage(fromMemory, b);
            }
        }
        EXPECT_EQ(differing, 0) << c.path;
        // With no glyphs the loop would compare nothing and the count above would pass at zero.
        EXPECT_FALSE(shaped.empty());
    }
}

}  // namespace
}  // namespace plat
