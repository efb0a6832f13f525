// A CPU-side RGBA8 picture, with PNG reading and writing.
#pragma once

#include "platform/render/render_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat::render {

// Rows run from the top of the picture down; each pixel is four bytes, R, G, B, A, not premultiplied.
class Image {
  public:
    Image() = default;
    Image(int width, int height, Color32 fill = {0, 0, 0, 0});

    // Reads a PNG file of any colour type; throws std::runtime_error naming the file on failure.
    static Image LoadPng(const std::string& path);
    // Reads several PNG files at once on a few threads, in the order given; throws the first file's error in that
    // order, as LoadPng would have one after another.
    static std::vector<Image> LoadPngs(const std::vector<std::string>& paths);
    // Decodes a PNG held in memory.
    static Image DecodePng(const std::uint8_t* data, std::size_t size);
    // Writes the picture as an 8-bit RGBA PNG; throws std::runtime_error on failure.
    void SavePng(const std::string& path) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    std::uint8_t* Data() { return pixels_.data(); }
    const std::uint8_t* Data() const { return pixels_.data(); }

    Color32 Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void Fill(const PixelRect& rect, Color32 c);
    // Copies the whole of another image with its top left corner at x, y; parts outside are dropped.
    void Blit(const Image& source, int x, int y);
    // Returns a copy of a region.
    Image Crop(const PixelRect& rect) const;
    // Turns the picture upside down; GL reads and uploads bottom row first.
    void FlipVertically();

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace plat::render
