// Packing many small images into a few texture pages, and the named sprites that point into them.
#pragma once

#include "platform/render/image.h"
#include "platform/render/render_types.h"
#include "platform/render/texture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat::render {

class TextureAtlas;

// A region of a texture with the data that a sprite draw needs: where it is, its pivot and nine-slice borders.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    int page = 0;
    PixelRect rect;                // in the page, from its top left
    Rect uv;                       // the same rectangle in texture coordinates (v up)
    glm::vec2 pivot{0.5f, 0.5f};   // 0..1 of the rectangle, from its lower left; may lie outside
    glm::vec4 border{0.0f};        // nine-slice insets in pixels: left, bottom, right, top
    float pixelsPerUnit = 100.0f;  // pixels of the image in one world unit
    // The atlas this sprite was cut from, so that whoever is handed a bare sprite can keep its atlas alive.
    std::weak_ptr<const TextureAtlas> owner;

    glm::vec2 PixelSize() const { return {float(rect.width), float(rect.height)}; }
    // The size in world units at the sprite's pixels per unit.
    glm::vec2 WorldSize() const { return PixelSize() / pixelsPerUnit; }
    bool HasBorder() const { return border != glm::vec4(0.0f); }
};

// A skyline packer: places rectangles bottom-left first into pages of a fixed size, opening pages as needed.
class AtlasPacker {
  public:
    AtlasPacker(int pageWidth, int pageHeight, int padding = 2);

    struct Placement {
        int page = 0;
        PixelRect rect;  // the image's own pixels, padding excluded
    };
    // Places one rectangle; throws std::invalid_argument when it cannot fit an empty page.
    Placement Add(int width, int height);
    int PageCount() const { return int(pages_.size()); }
    int PageWidth() const { return width_; }
    int PageHeight() const { return height_; }

  private:
    struct Segment {
        int x, y, width;
    };
    bool Fit(const std::vector<Segment>& skyline, int w, int h, int& bestX, int& bestY, std::size_t& index) const;
    void Place(std::vector<Segment>& skyline, std::size_t index, int x, int y, int w, int h);
    int width_, height_, padding_;
    std::vector<std::vector<Segment>> pages_;
};

// Input to an atlas build: one image under a name.
struct AtlasEntry {
    std::string name;
    Image image;
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec4 border{0.0f};
    float pixelsPerUnit = 100.0f;
    // The file the image was read from, so that its pixels can be read again once the atlas has let its own go.
    std::string source;
};

// Pages of packed images and the sprites in them. Build on the CPU, then Upload() to make the textures.
class TextureAtlas {
  public:
    // Packs the entries, largest first so that pages fill well. Padding is filled by stretching each image's edge
    // pixels outwards, so that filtering near an edge does not pick up a neighbour. A page is cut down to the part
    // its images use, so a folder of a few small images does not cost a whole page.
    static std::shared_ptr<TextureAtlas> Build(std::vector<AtlasEntry> entries, int pageSize = 2048, int padding = 2);

    // Makes one texture per page; the sprites then point at them. Needs the GL context. Once the textures hold the
    // pixels the colour pages are let go (the graphics driver keeps its own copy). A page whose images all have a
    // source file keeps no alpha either: a sprite's alpha is read from its file when a hit test first asks for it,
    // as few sprites are ever hit-tested by their alpha. The other pages keep their alpha, and not even that when no
    // pixel is see-through (a backdrop, a map page). Pass keepPixels to keep the pages.
    void Upload(TextureFilter filter = TextureFilter::Linear, bool keepPixels = false);

    // Another set of sprites over the same pages and textures, each copied and passed to `adjust` (a library with
    // its own pivots or pixels per unit); no pixels are copied. The copy keeps no pages, only the textures.
    std::shared_ptr<TextureAtlas> WithSprites(const std::function<void(Sprite&)>& adjust) const;

    // The colour pages; empty after an upload that let them go.
    const std::vector<Image>& Pages() const { return pages_; }
    // The size of a page in pixels.
    PixelRect PageRect(int page) const;
    // The alpha of a page's pixel, x, y from the top left; 0 outside the page. On a page that kept no alpha, 0
    // outside its sprites; the first ask inside a sprite reads the sprite's file (an unreadable one is logged as an
    // error and answers as opaque).
    std::uint8_t Alpha(int page, int x, int y) const;
    // A sprite's own pixels: from its page while the atlas has it, else read again from the image's source file.
    // Throws std::runtime_error when neither is at hand.
    Image SpriteImage(const Sprite& sprite) const;
    const std::vector<std::shared_ptr<Texture>>& Textures() const { return textures_; }
    // The sprite by name, or null.
    const Sprite* Find(const std::string& name) const;
    // The sprite by name; throws std::out_of_range naming it when absent.
    const Sprite& Get(const std::string& name) const;
    const std::map<std::string, Sprite>& Sprites() const { return sprites_; }

  private:
    // A page's alpha in square tiles: a tile of one alpha throughout (the clear space between sprites, the inside
    // of an opaque one) keeps only that value, the others their pixels, so a page costs a fraction of a byte a pixel.
    struct AlphaPage {
        static constexpr int kTile = 16;
        int width = 0;
        int height = 0;
        int tilesAcross = 0;
        std::vector<std::uint8_t> uniform;  // per tile, left to right from the top: the tile's alpha when it has one
        std::vector<std::int32_t> mixed;    // per tile: its block in `pixels`, or -1 when it has one alpha
        std::vector<std::uint8_t> pixels;   // the mixed tiles' alpha, kTile rows of kTile bytes each

        static AlphaPage Of(const Image& page);
        std::uint8_t At(int x, int y) const;
    };
    // The alpha of a sprite on a page that kept none, read from its file when first asked for.
    const AlphaPage& SpriteAlpha(const Sprite& sprite) const;

    std::vector<Image> pages_;
    std::vector<AlphaPage> alpha_;  // kept in place of pages_ once those are let go; empty for pages in alphaFromFiles_
    std::vector<bool> alphaFromFiles_;  // per page: its sprites' alpha is read from their files when first asked
    mutable std::map<std::string, AlphaPage> spriteAlpha_;  // by sprite name
    std::vector<PixelRect> pageSizes_;
    std::vector<std::shared_ptr<Texture>> textures_;
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, std::string> sources_;
};

}  // namespace plat::render
