/*
 * Packs many images into a few pages and serves sprites, textures and alpha lookups from them.
 * Build sorts the images, lets AtlasPacker place them all, then copies the pixels and works out
 * texture coordinates. Upload turns the pages into textures and, unless told to keep the pixels,
 * drops them, leaving compact alpha planes or the source files to answer Alpha. It therefore needs
 * the pages that Build filled. Page rectangles count y from the top, texture coordinates from the
 * bottom.
 */
#include "platform/render/atlas.h"
#include "platform/core/log.h"
#include "platform/render/texture_residency.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace plat::render {

AtlasPacker::AtlasPacker(int pageWidth, int pageHeight, int padding)
    : width_(pageWidth), height_(pageHeight), padding_(padding) {
    if (pageWidth <= 0 || pageHeight <= 0 || padding < 0) throw std::invalid_argument("bad atlas page size");
}

// Finds the lowest (then leftmost) spot on the skyline where a w x h box fits.
bool AtlasPacker::Fit(const std::vector<Segment>& skyline, int w, int h, int& bestX, int& bestY,
                      std::size_t& index) const {
    bestY = std::numeric_limits<int>::max();
    bool found = false;
    for (std::size_t i = 0; i < skyline.size(); ++i) {
        int x = skyline[i].x;
        // Segments run from left to right, so once one starts too far right, all later ones do
        // too.
        if (x + w > width_) break;
        int y = 0, remaining = w;
        for (std::size_t j = i; j < skyline.size() && remaining > 0; ++j) {
            // The box rests on the highest segment beneath it. With segments of height 10 (x 0 to
            // 4) and 2 (x 4 to 10), a box 5 wide would rest at 10 from x = 0 but at 2 from x = 4,
            // so the second spot wins.
            y = std::max(y, skyline[j].y);
            remaining -= skyline[j].width;
        }
        if (remaining > 0 || y + h > height_) continue;
        if (y < bestY || (y == bestY && x < bestX)) {
            bestX = x;
            bestY = y;
            index = i;
            found = true;
        }
    }
    return found;
}

// Raises the skyline over the new box; x must be the start of the segment at index, as Fit returns
// it. Any gap left under the box is given up. Placing a 5 x 3 box at (4, 2) on the skyline of
// heights 10 (x 0 to 4) and 2 (x 4 to 10) leaves height 10 up to 4, 5 up to 9 and 2 up to 10.
void AtlasPacker::Place(std::vector<Segment>& skyline, std::size_t index, int x, int y, int w, int h) {
    Segment top{x, y + h, w};
    // Cut the segments that the new box covers.
    std::size_t end = index;
    int right = x + w;
    while (end < skyline.size() && skyline[end].x < right) {
        Segment& s = skyline[end];
        // The last segment sticks out to the right of the box, so it keeps that part and must not
        // be erased.
        if (s.x + s.width > right) {
            int cut = right - s.x;
            s.x = right;
            s.width -= cut;
            break;
        }
        ++end;
    }
    skyline.erase(skyline.begin() + std::ptrdiff_t(index), skyline.begin() + std::ptrdiff_t(end));
    skyline.insert(skyline.begin() + std::ptrdiff_t(index), top);
    // Merge neighbours of equal height.
    for (std::size_t i = 0; i + 1 < skyline.size();) {
        if (skyline[i].y == skyline[i + 1].y) {
            // The index stays put after a merge, so a run of several equal heights becomes one
            // segment.
            skyline[i].width += skyline[i + 1].width;
            skyline.erase(skyline.begin() + std::ptrdiff_t(i) + 1);
        } else {
            ++i;
        }
    }
}

// The box reserved includes padding on all sides, while the rectangle returned is the image alone:
// 30 x 30 with padding 1 takes 32 x 32 and, on an empty page, sits at (1, 1).
AtlasPacker::Placement AtlasPacker::Add(int width, int height) {
    int w = width + 2 * padding_, h = height + 2 * padding_;
    if (width <= 0 || height <= 0 || w > width_ || h > height_)
        throw std::invalid_argument(fmt::format("a {}x{} image does not fit a {}x{} atlas page with padding {}", width,
                                                height, width_, height_, padding_));
    // Earlier pages are tried first, so small images fill their gaps. The loop ends because a
    // fresh page takes any box that passed the size check above.
    for (std::size_t page = 0;; ++page) {
        if (page == pages_.size()) pages_.push_back({Segment{0, 0, width_}});
        int x = 0, y = 0;
        std::size_t index = 0;
        if (Fit(pages_[page], w, h, x, y, index)) {
            Place(pages_[page], index, x, y, w, h);
            return {int(page), PixelRect{x + padding_, y + padding_, width, height}};
        }
    }
}

namespace {

// Copies the image into the page and repeats its border pixels into the padding around it.
void BlitExtruded(Image& page, const Image& image, const PixelRect& at, int padding) {
    // Texture filtering at a sprite's edge also reads the pixels next to it; repeating the border
    // there keeps neighbouring sprites or empty space from bleeding in.
    page.Blit(image, at.x, at.y);
    for (int dy = -padding; dy < at.height + padding; ++dy) {
        for (int dx = -padding; dx < at.width + padding; ++dx) {
            if (dx >= 0 && dy >= 0 && dx < at.width && dy < at.height) continue;
            // Clamping picks the nearest border pixel: for an image 10 wide, dx = -2 reads column
            // 0 and dx = 11 reads column 9. Corners repeat the corner pixel.
            int sx = std::clamp(dx, 0, at.width - 1), sy = std::clamp(dy, 0, at.height - 1);
            page.SetPixel(at.x + dx, at.y + dy, image.Pixel(sx, sy));
        }
    }
}

// How a page is made again from the files of the images on it; empty when one of them has no file. The padding is
// what Build left to the right of the rightmost image.
std::function<Image()> PageRefill(int page, const PixelRect& size, const std::map<std::string, Sprite>& sprites,
                                  const std::map<std::string, std::string>& sources) {
    struct Piece {
        std::string file;
        PixelRect rect;
    };
    std::vector<Piece> pieces;
    int right = 0;
    for (const auto& [name, sprite] : sprites) {
        if (sprite.page != page) continue;
        auto source = sources.find(name);
        // One image without a file is enough to give up, since the page could only be rebuilt with
        // a hole in it.
        if (source == sources.end()) return {};
        pieces.push_back({source->second, sprite.rect});
        right = std::max(right, sprite.rect.x + sprite.rect.width);
    }
    if (pieces.empty()) return {};
    // The function owns copies of the file names and rectangles, so it does not need the atlas or
    // its maps when it runs.
    return [pieces = std::move(pieces), size, padding = size.width - right] {
        std::vector<std::string> files;
        for (const Piece& piece : pieces) files.push_back(piece.file);
        std::vector<Image> images = Image::LoadPngs(files);
        Image pixels(size.width, size.height);
        for (std::size_t i = 0; i < pieces.size(); ++i) BlitExtruded(pixels, images[i], pieces[i].rect, padding);
        return pixels;
    };
}

}  // namespace

std::shared_ptr<TextureAtlas> TextureAtlas::Build(std::vector<AtlasEntry> entries, int pageSize, int padding) {
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, then widest, packs a skyline more tightly. The index settles ties, so the
    // same entries in the same order always give the same layout.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Image &ia = entries[a].image, &ib = entries[b].image;
        if (ia.Height() != ib.Height()) return ia.Height() > ib.Height();
        if (ia.Width() != ib.Width()) return ia.Width() > ib.Width();
        return a < b;
    });
    auto atlas = std::make_shared<TextureAtlas>();
    // Place everything first, so that each page is made only as large as what it holds.
    AtlasPacker packer(pageSize, pageSize, padding);
    std::vector<AtlasPacker::Placement> placements(entries.size());
    std::vector<PixelRect>& sizes = atlas->pageSizes_;
    for (std::size_t i : order) {
        AtlasEntry& e = entries[i];
        // Sprites are found by name, so a second image of the same name could not be reached.
        if (atlas->sprites_.count(e.name))
            throw std::invalid_argument(fmt::format("atlas: two images named {}", e.name));
        AtlasPacker::Placement p;
        try {
            p = packer.Add(e.image.Width(), e.image.Height());
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument(fmt::format("atlas: {}: {}", e.name, error.what()));
        }
        placements[i] = p;
        while (int(sizes.size()) <= p.page) sizes.push_back({});
        PixelRect& used = sizes[std::size_t(p.page)];
        // The right and bottom padding count as used, so the extruded border fits; PageRefill
        // later reads the padding back from this margin.
        used.width = std::max(used.width, p.rect.x + p.rect.width + padding);
        used.height = std::max(used.height, p.rect.y + p.rect.height + padding);
        Sprite s;
        s.name = e.name;
        s.page = p.page;
        s.rect = p.rect;
        s.pivot = e.pivot;
        s.border = e.border;
        s.pixelsPerUnit = e.pixelsPerUnit;
        s.owner = atlas;
        atlas->sprites_.emplace(e.name, std::move(s));
        if (!e.source.empty()) atlas->sources_.emplace(e.name, e.source);
    }
    // Only now are the final page sizes known, which is why the pixels are copied in a second
    // pass.
    for (const PixelRect& used : sizes) atlas->pages_.emplace_back(used.width, used.height);
    for (std::size_t i : order) {
        AtlasEntry& e = entries[i];
        const AtlasPacker::Placement& p = placements[i];
        BlitExtruded(atlas->pages_[std::size_t(p.page)], e.image, p.rect, padding);
        // Emptied one by one, so that the images and the filled pages are not all held in memory
        // until the end.
        e.image = Image();  // the page has the pixels now
    }
    for (auto& [name, s] : atlas->sprites_) {
        const PixelRect& page = sizes[std::size_t(s.page)];
        float w = float(page.width), h = float(page.height);
        // Divided by the trimmed page size, not pageSize, with y flipped. A 30 x 30 sprite at (1,
        // 1) on a 32 x 32 page has its lower edge at 1 - 31/32 = 1/32 and a height of 30/32.
        s.uv = Rect{float(s.rect.x) / w, 1.0f - float(s.rect.y + s.rect.height) / h, float(s.rect.width) / w,
                    float(s.rect.height) / h};
    }
    return atlas;
}

void TextureAtlas::Upload(TextureFilter filter, bool keepPixels) {
    textures_.clear();
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        textures_.push_back(Texture::FromImage(pages_[page], filter));
        // A page gets a refill only when each of its images has a source file; the others go
        // without.
        if (auto refill = PageRefill(int(page), PageRect(int(page)), sprites_, sources_))
            SetTextureRefill(*textures_.back(), std::move(refill));
    }
    for (auto& [name, sprite] : sprites_) sprite.texture = textures_[std::size_t(sprite.page)];
    // With the pixels kept, Alpha and SpriteImage go on reading the pages, so no alpha planes are
    // needed.
    if (keepPixels || pages_.empty()) return;
    alpha_.clear();
    alphaFromFiles_.assign(pages_.size(), false);
    // First marks every page that holds a sprite, then the next loop clears those where any sprite
    // lacks a file.
    for (auto& [name, sprite] : sprites_) alphaFromFiles_[std::size_t(sprite.page)] = true;
    for (auto& [name, sprite] : sprites_)
        if (!sources_.count(name)) alphaFromFiles_[std::size_t(sprite.page)] = false;
    // Pages backed by files get an empty plane, which saves memory and keeps alpha_ indexed by
    // page number.
    for (std::size_t page = 0; page < pages_.size(); ++page)
        alpha_.push_back(alphaFromFiles_[page] ? AlphaPage{} : AlphaPage::Of(pages_[page]));
    pages_.clear();
    pages_.shrink_to_fit();
}

// The new atlas has its own sprite map, so adjust cannot change this one. The owner is set first,
// so adjust sees sprites that already belong to the copy. Alpha planes read from files are not
// carried over and are loaded again when asked for.
std::shared_ptr<TextureAtlas> TextureAtlas::WithSprites(const std::function<void(Sprite&)>& adjust) const {
    auto copy = std::make_shared<TextureAtlas>();
    copy->pageSizes_ = pageSizes_;
    copy->textures_ = textures_;
    copy->sources_ = sources_;
    copy->alpha_ = alpha_;
    copy->alphaFromFiles_ = alphaFromFiles_;
    copy->sprites_ = sprites_;
    for (auto& [name, sprite] : copy->sprites_) {
        sprite.owner = copy;
        adjust(sprite);
    }
    return copy;
}

PixelRect TextureAtlas::PageRect(int page) const {
    if (page < 0 || page >= int(pageSizes_.size())) return {};
    return pageSizes_[std::size_t(page)];
}

// Answers from the page pixels while they are held, then from the sprites' files, then from the
// compact planes. Anything outside a page gives 0, fully transparent.
std::uint8_t TextureAtlas::Alpha(int page, int x, int y) const {
    if (page < 0 || x < 0 || y < 0) return 0;
    if (std::size_t(page) < pages_.size()) {
        const Image& image = pages_[std::size_t(page)];
        return x < image.Width() && y < image.Height() ? image.Pixel(x, y).w : 0;
    }
    if (std::size_t(page) < alphaFromFiles_.size() && alphaFromFiles_[std::size_t(page)]) {
        for (const auto& [name, sprite] : sprites_) {
            const PixelRect& r = sprite.rect;
            if (sprite.page == page && x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height)
                return SpriteAlpha(sprite).At(x - r.x, y - r.y);
        }
        // Padding belongs to no sprite's rectangle, so here it reads as transparent, whereas held
        // pixels and planes give the repeated border.
        return 0;
    }
    if (std::size_t(page) < alpha_.size()) return alpha_[std::size_t(page)].At(x, y);
    return 0;
}

// Reads a sprite's file on the first question about it and keeps the plane by name, so later
// lookups do not touch the disk.
const TextureAtlas::AlphaPage& TextureAtlas::SpriteAlpha(const Sprite& sprite) const {
    auto known = spriteAlpha_.find(sprite.name);
    if (known != spriteAlpha_.end()) return known->second;
    Image image;
    try {
        image = Image::LoadPng(sources_.at(sprite.name));
        // A file that changed size since packing no longer matches the rectangle, so it is treated
        // like one that cannot be read.
        if (image.Width() != sprite.rect.width || image.Height() != sprite.rect.height)
            throw std::runtime_error(fmt::format("it is {}x{} now, {}x{} in the atlas", image.Width(), image.Height(),
                                                 sprite.rect.width, sprite.rect.height));
    } catch (const std::exception& error) {
        Log(LogLevel::Error, "atlas: the alpha of {} could not be read: {}", sprite.name, error.what());
        image = Image(sprite.rect.width, sprite.rect.height, {255, 255, 255, 255});
    }
    return spriteAlpha_.emplace(sprite.name, AlphaPage::Of(image)).first->second;
}

// Keeps only the alpha of an image, in square tiles: a tile of one value costs a single byte in
// uniform, and the rest store their pixels as whole blocks. Large clear or solid areas therefore
// take almost no room.
TextureAtlas::AlphaPage TextureAtlas::AlphaPage::Of(const Image& page) {
    AlphaPage plane;
    plane.width = page.Width();
    plane.height = page.Height();
    // Rounded up, so that a partial tile at the right edge gets its own entry.
    plane.tilesAcross = (plane.width + kTile - 1) / kTile;
    const int tilesDown = (plane.height + kTile - 1) / kTile;
    const std::size_t tiles = std::size_t(plane.tilesAcross) * std::size_t(tilesDown);
    plane.uniform.assign(tiles, 0);
    plane.mixed.assign(tiles, -1);
    const std::uint8_t* pixels = page.Data();
    const std::size_t stride = std::size_t(plane.width) * 4;
    std::array<std::uint8_t, kTile * kTile> block{};
    for (int ty = 0; ty < tilesDown; ++ty) {
        for (int tx = 0; tx < plane.tilesAcross; ++tx) {
            const int x0 = tx * kTile;
            const int y0 = ty * kTile;
            const int w = std::min(kTile, plane.width - x0);
            const int h = std::min(kTile, plane.height - y0);
            // Pixels are four bytes with alpha last, hence the offset of 3.
            const std::uint8_t first = pixels[std::size_t(y0) * stride + std::size_t(x0) * 4 + 3];
            bool same = true;
            // Tiles at the edge fill only part of the block. Clearing it removes the previous
            // tile's values, and the full block size keeps every block at a fixed offset.
            block.fill(0);
            for (int y = 0; y < h; ++y) {
                const std::uint8_t* row = pixels + std::size_t(y0 + y) * stride + std::size_t(x0) * 4 + 3;
                for (int x = 0; x < w; ++x) {
                    block[std::size_t(y) * kTile + std::size_t(x)] = row[std::size_t(x) * 4];
                    same = same && row[std::size_t(x) * 4] == first;
                }
            }
            const std::size_t tile = std::size_t(ty) * std::size_t(plane.tilesAcross) + std::size_t(tx);
            if (same) {
                plane.uniform[tile] = first;
                continue;
            }
            // Blocks are numbered in the order they are stored: with two already held, the next
            // one gets 2. The number is taken before the insert, while the size still counts only
            // the earlier blocks.
            plane.mixed[tile] = std::int32_t(plane.pixels.size() / block.size());
            plane.pixels.insert(plane.pixels.end(), block.begin(), block.end());
        }
    }
    plane.pixels.shrink_to_fit();
    return plane;
}

std::uint8_t TextureAtlas::AlphaPage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::size_t tile = std::size_t(y / kTile) * std::size_t(tilesAcross) + std::size_t(x / kTile);
    const std::int32_t block = mixed[tile];
    // A block number of -1 marks a tile of a single value.
    if (block < 0) return uniform[tile];
    return pixels[std::size_t(block) * kTile * kTile + std::size_t(y % kTile) * kTile + std::size_t(x % kTile)];
}

// Prefers the page, which needs no disk access, then the sprite's own file; it throws when neither
// is left.
Image TextureAtlas::SpriteImage(const Sprite& sprite) const {
    if (sprite.page >= 0 && std::size_t(sprite.page) < pages_.size())
        return pages_[std::size_t(sprite.page)].Crop(sprite.rect);
    if (auto source = sources_.find(sprite.name); source != sources_.end()) return Image::LoadPng(source->second);
    throw std::runtime_error(fmt::format("atlas: the pixels of {} are no longer at hand", sprite.name));
}

const Sprite* TextureAtlas::Find(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

// For names that must exist; Find returns null instead of throwing.
const Sprite& TextureAtlas::Get(const std::string& name) const {
    const Sprite* s = Find(name);
    if (!s) throw std::out_of_range(fmt::format("atlas has no sprite named {}", name));
    return *s;
}

}  // namespace plat::render
