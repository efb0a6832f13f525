// Font faces, fallback families and the rasterised glyph cache that feeds the atlas.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/glyph_atlas.h"

namespace plat {

// A face loaded into a FontLibrary; valid only for that library.
using FaceId = int;
constexpr FaceId kNoFace = -1;

// An ordered fallback chain: text takes the first member that has its characters.
struct FontFamily {
    struct Member {
        FaceId regular = kNoFace;
        // The bold face; without one, bold text is drawn by emboldening the regular outlines.
        FaceId bold = kNoFace;
    };
    std::string name;
    std::vector<Member> members;

    bool Empty() const { return members.empty(); }
};

// Line metrics of a face at a pixel size, in pixels; ascender up and descender down are both positive.
struct FaceMetrics {
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0;  // baseline to baseline
};

// A glyph as HarfBuzz placed it, in pixels; `cluster` is the byte offset of its characters in the shaped text.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    float advance = 0;
    float xOffset = 0;
    float yOffset = 0;  // up is positive
    std::uint32_t cluster = 0;
};

// What to rasterise: one glyph of one face at a whole pixel size, plain or as its outline.
struct GlyphKey {
    FaceId face = kNoFace;
    std::uint32_t glyph = 0;
    int pixelSize = 0;
    float outline = 0;  // stroke radius in pixels; 0 is the filled glyph
    bool embolden = false;

    std::uint64_t Packed() const;
};

// A rasterised glyph: where it sits in the atlas and how it is placed from the pen position
// (`left` to the right, `top` up from the baseline). Blank glyphs have page -1.
struct GlyphImage {
    int page = -1;
    PixelRect rect;
    int left = 0;
    int top = 0;
};

// Owns FreeType and HarfBuzz state for all faces and the one glyph atlas they share. Not thread-safe.
class FontLibrary {
  public:
    explicit FontLibrary(int atlasPageSize = 1024);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Loads a face from a font file (`index` picks a face in a collection); throws std::runtime_error on failure.
    // Loading the same file and index twice gives the same id.
    FaceId LoadFace(const std::string& path, int index = 0);
    // Loads a face from font file bytes, e.g. read from a bundle.
    FaceId LoadFace(std::vector<std::uint8_t> bytes, const std::string& name, int index = 0);

    // Makes a family from font files; an empty bold path means synthetic bold for that member.
    FontFamily MakeFamily(const std::string& name, std::span<const std::string> regularPaths,
                          std::span<const std::string> boldPaths = {});
    // Families by name, for components that name their font in content.
    void AddFamily(const FontFamily& family);
    // "" finds the first family added.
    const FontFamily* FindFamily(std::string_view name) const;

    // The face's name as found in the file (family and style).
    std::string FaceName(FaceId face) const;
    bool HasCharacter(FaceId face, char32_t codePoint) const;
    FaceMetrics Metrics(FaceId face, float pixelSize) const;
    // How far synthetic bold widens each glyph at a size, in pixels.
    static float EmboldenStrength(int pixelSize);

    // Shapes bytes [start, end) of the UTF-8 text with one face; the rest of the text is context.
    // `script` is an ISO 15924 code such as "Latn" or "Hani".
    std::vector<ShapedGlyph> Shape(FaceId face, int pixelSize, std::string_view text, std::size_t start,
                                   std::size_t end, std::string_view script, bool rightToLeft,
                                   std::string_view language, bool embolden) const;

    // The cached image of a glyph, rasterised into the atlas on first use.
    const GlyphImage& Glyph(const GlyphKey& key);
    // Rasterises every glyph the text needs at a size, so that showing it later costs no rasterising.
    void Precache(const FontFamily& family, std::string_view text, int pixelSize, bool bold = false, float outline = 0,
                  std::string_view language = {});

    GlyphAtlas& Atlas();
    const GlyphAtlas& Atlas() const;
    std::size_t CachedGlyphCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
