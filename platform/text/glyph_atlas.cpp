// Shelf packing of glyph bitmaps into atlas pages.
#include "platform/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace plat {

// Packs coverage bitmaps onto shelves, horizontal strips filled from left to right, in square
// pages. Add pads the size, asks Place for room on the last page, opens a new page if there is
// none, then copies the rows and grows that page's dirty rectangle. Earlier pages are not tried
// again, and room comes back only by clearing everything. pages_ and states_ run in parallel, one
// packing state for each page, so they must grow and empty together.
PixelRect PixelRect::United(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    int x0 = std::min(x, o.x);
    int y0 = std::min(y, o.y);
    int x1 = std::max(x + width, o.x + o.width);
    int y1 = std::max(y + height, o.y + o.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

GlyphAtlas::GlyphAtlas(int pageSize, int padding) : pageSize_(std::max(pageSize, 16)), padding_(std::max(padding, 0)) {}

void GlyphAtlas::Clear() {
    pages_.clear();
    states_.clear();
}

void GlyphAtlas::AddPage() {
    AtlasPage page;
    page.width = pageSize_;
    page.height = pageSize_;
    page.pixels.assign(static_cast<std::size_t>(pageSize_) * pageSize_, 0);
    pages_.push_back(std::move(page));
    states_.emplace_back();
}

// Puts the box on the best fitting shelf, or opens a new shelf; shelves are a little taller than asked so
// that glyphs of nearby heights share them.
std::optional<PixelRect> GlyphAtlas::Place(PageState& state, int w, int h) {
    Shelf* best = nullptr;
    for (Shelf& shelf : state.shelves) {
        if (shelf.height >= h && shelf.x + w <= pageSize_ && (!best || shelf.height < best->height)) best = &shelf;
    }
    // A shelf much taller than the box is passed over at first: for h = 20 the tallest accepted is
    // 20 + 5 + 2 = 27. A taller one is still used below, once no new shelf fits.
    if (best && best->height <= h + h / 4 + 2) {
        PixelRect r{best->x, best->y, w, h};
        best->x += w;
        return r;
    }
    int shelfHeight = h + h / 8;
    if (state.nextY + shelfHeight > pageSize_) shelfHeight = h;
    if (state.nextY + shelfHeight <= pageSize_) {
        state.shelves.push_back({state.nextY, shelfHeight, w});
        state.nextY += shelfHeight;
        return PixelRect{0, state.shelves.back().y, w, h};
    }
    if (best) {
        PixelRect r{best->x, best->y, w, h};
        best->x += w;
        return r;
    }
    return std::nullopt;
}

std::optional<AtlasSlot> GlyphAtlas::Add(int width, int height, const std::uint8_t* pixels, int pitch) {
    int w = width + padding_;
    int h = height + padding_;
    // Padding counts towards the limit: with 1024 pixel pages and a padding of 1, the longest side
    // accepted is 1023.
    if (w > pageSize_ || h > pageSize_) return std::nullopt;
    if (pages_.empty()) AddPage();
    std::optional<PixelRect> place = Place(states_.back(), w, h);
    if (!place) {
        AddPage();
        place = Place(states_.back(), w, h);
        if (!place) return std::nullopt;
    }
    int pageIndex = static_cast<int>(pages_.size()) - 1;
    AtlasPage& page = pages_[pageIndex];
    // The slot leaves out the padding, which stays zero to the right of the bitmap and below it.
    PixelRect rect{place->x, place->y, width, height};
    for (int row = 0; row < height; ++row) {
        std::memcpy(&page.pixels[static_cast<std::size_t>(rect.y + row) * page.width + rect.x],
                    pixels + static_cast<std::ptrdiff_t>(row) * pitch, width);
    }
    page.dirty = page.dirty.United(rect);
    return AtlasSlot{pageIndex, rect};
}

}  // namespace plat
