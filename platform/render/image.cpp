/*
 * Holds a picture as one tightly packed block of four bytes per pixel, rows in order with no
 * padding, and moves it to and from PNG through libpng's simplified API. Drawing calls clip to the
 * picture, whereas reading a pixel outside it throws. Both single-picture loaders only open their
 * source and then share one decoding step; the batch loader runs the file loader on several
 * threads. PNG failures surface as std::runtime_error carrying libpng's message.
 */
#include "platform/render/image.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>

namespace plat::render {

Image::Image(int width, int height, Color32 fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height) * 4) {
    if (width < 0 || height < 0) throw std::invalid_argument("image size must not be negative");
    // The pixels start cleared; only another fill is written (a decode or a packed page overwrites them anyway).
    if (fill == Color32{0, 0, 0, 0}) return;
    // Copies the colour as raw bytes, so its memory layout must match the channel order that Pixel
    // reads back.
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], &fill, 4);
}

Color32 Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside the image");
    const std::uint8_t* p = &pixels_[(std::size_t(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Points outside are ignored rather than reported, and Fill relies on this for rectangles that
// hang over an edge.
void Image::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::memcpy(&pixels_[(std::size_t(y) * width_ + x) * 4], &c, 4);
}

void Image::Fill(const PixelRect& rect, Color32 c) {
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x) SetPixel(x, y, c);
}

// Overwrites without blending, alpha included. The columns are clipped once and the rows by the
// loop bounds: a source 4 wide placed at x = -1 in an image 10 wide gives x0 = 0 and x1 = 3, so
// each row copies 3 pixels starting at source column 1.
void Image::Blit(const Image& source, int x, int y) {
    int x0 = std::max(0, x), x1 = std::min(width_, x + source.width_);
    if (x1 <= x0) return;
    for (int row = std::max(0, y); row < std::min(height_, y + source.height_); ++row) {
        std::memcpy(&pixels_[(std::size_t(row) * width_ + x0) * 4],
                    &source.pixels_[(std::size_t(row - y) * source.width_ + (x0 - x)) * 4], std::size_t(x1 - x0) * 4);
    }
}

// The result always has the rectangle's size. Where the rectangle reaches past this image the
// pixels stay cleared: with rect.x = -2 the copy lands at x = 2, leaving two empty columns on the
// left.
Image Image::Crop(const PixelRect& rect) const {
    Image out(rect.width, rect.height);
    out.Blit(*this, -rect.x, -rect.y);
    return out;
}

void Image::FlipVertically() {
    std::size_t stride = std::size_t(width_) * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from the outside in; with an odd height the middle one stays put (height 5 swaps
    // two pairs).
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = &pixels_[std::size_t(y) * stride];
        std::uint8_t* b = &pixels_[std::size_t(height_ - 1 - y) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

namespace {

// libpng reports errors through longjmp unless told otherwise; its simplified API returns them instead.
Image FinishRead(png_image& png, const std::string& what) {
    // Must be set between the begin and finish calls: begin reports the file's own format, and
    // this asks libpng to convert to the four bytes per pixel that the buffer is sized for.
    png.format = PNG_FORMAT_RGBA;
    Image image(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, image.Data(), 0, nullptr)) {
        std::string message = png.message;
        png_image_free(&png);
        throw std::runtime_error(fmt::format("{}: cannot decode PNG: {}", what, message));
    }
    return image;
}

}  // namespace

Image Image::LoadPng(const std::string& path) {
    png_image png{};
    // libpng refuses the struct unless the version is set before the begin call.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        throw std::runtime_error(fmt::format("{}: cannot read PNG: {}", path, png.message));
    return FinishRead(png, path);
}

Image Image::DecodePng(const std::uint8_t* data, std::size_t size) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size))
        throw std::runtime_error(fmt::format("PNG data: cannot read: {}", png.message));
    return FinishRead(png, "PNG data");
}

void Image::SavePng(const std::string& path) const {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width_);
    png.height = png_uint_32(height_);
    png.format = PNG_FORMAT_RGBA;
    // These files are screenshots and test pictures, read by people and tests, never shipped: written fast, they are
    // some quarter larger, where the best compression was most of a screenshot's cost.
    png.flags = PNG_IMAGE_FLAG_FAST;
    if (!png_image_write_to_file(&png, path.c_str(), 0, pixels_.data(), 0, nullptr)) {
        std::string message = png.message;
        png_image_free(&png);
        throw std::runtime_error(fmt::format("{}: cannot write PNG: {}", path, message));
    }
}

std::vector<Image> Image::LoadPngs(const std::vector<std::string>& paths) {
    std::vector<Image> images(paths.size());
    std::vector<std::exception_ptr> errors(paths.size());
    // Decoding is most of a folder's load; the files are independent, so each worker takes the next one.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands out each index once, so workers write to different slots and
        // need no lock.
        for (std::size_t i = next++; i < paths.size(); i = next++) {
            try {
                images[i] = LoadPng(paths[i]);
            } catch (...) {
                // An exception leaving a thread's function would end the process, so it is kept
                // for the caller.
                errors[i] = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0, hence the floor of one. The calling thread is one of the
    // workers: 3 paths on 16 cores start 2 threads.
    const std::size_t workers =
        std::min<std::size_t>({paths.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    // Runs only after every join, when the slots are final. The earliest failing path in the list
    // wins, whichever failed first in time.
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
    return images;
}

}  // namespace plat::render
