// CPU atlas pages for glyph coverage bitmaps; the renderer uploads each page's dirty rectangle.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

// A rectangle in whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The smallest rectangle holding both.
    PixelRect United(const PixelRect& other) const;
};

// One single-channel (coverage, 8 bits a pixel) page. Rows are tightly packed, top row first.
struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // What changed since the renderer last called ClearDirty; empty when nothing did.
    PixelRect dirty;

    void ClearDirty() { dirty = {}; }
};

// Where a bitmap went.
struct AtlasSlot {
    int page = 0;
    PixelRect rect;
};

// Packs small bitmaps into pages by shelves; a new page is added when the last one is full.
class GlyphAtlas {
  public:
    explicit GlyphAtlas(int pageSize = 1024, int padding = 1);

    // Copies a coverage bitmap (`pitch` bytes a row) into a free place. Fails only if it is larger than a page.
    std::optional<AtlasSlot> Add(int width, int height, const std::uint8_t* pixels, int pitch);

    const std::vector<AtlasPage>& Pages() const { return pages_; }
    AtlasPage& Page(int index) { return pages_.at(index); }
    int PageSize() const { return pageSize_; }
    // Frees every page, for a full rebuild; slots handed out before are no longer valid.
    void Clear();

  private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct PageState {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };

    std::optional<PixelRect> Place(PageState& state, int width, int height);
    void AddPage();

    int pageSize_;
    int padding_;
    std::vector<AtlasPage> pages_;
    std::vector<PageState> states_;
};

}  // namespace plat
