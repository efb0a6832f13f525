// GPU textures and render targets. Every method needs the device's context current.
#pragma once

#include "platform/render/image.h"

#include <cstdint>
#include <memory>

namespace plat::render {

enum class TextureFormat { Rgba8, Alpha8 };
enum class TextureFilter { Nearest, Linear, Mipmapped };
enum class TextureWrap { Clamp, Repeat, Mirror };

// A 2D texture. The v coordinate runs up: uv (0, 0) is the lower left corner of the uploaded image.
class Texture {
  public:
    // Uploads an image.
    static std::shared_ptr<Texture> FromImage(const Image& image, TextureFilter filter = TextureFilter::Linear);
    // Makes an empty (zeroed) texture, for glyph atlases and render targets.
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format = TextureFormat::Rgba8,
                                           TextureFilter filter = TextureFilter::Linear);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    TextureFilter Filter() const { return filter_; }
    TextureWrap Wrap() const { return wrap_; }
    void SetFilter(TextureFilter filter);
    void SetWrap(TextureWrap wrap);

    // Replaces a region, x, y from the top left. For Alpha8 only the image's alpha channel is used.
    void Update(int x, int y, const Image& image);
    // Replaces a region from rows (top row first) of 1 (Alpha8) or 4 (Rgba8) bytes a pixel. `pitch` is the bytes
    // from one row to the next, 0 for tightly packed; a glyph page passes its own width to upload a dirty part.
    void Update(int x, int y, int width, int height, const std::uint8_t* pixels, int pitch = 0);

    // The GL name; for the renderer only.
    std::uint32_t Handle() const { return handle_; }
    // Changes whenever the pixels or the sampling may have changed, and is never the same for two textures, so that
    // a picture drawn from the texture can tell whether it would look the same drawn again.
    std::uint64_t Stamp() const { return stamp_; }
    // For the renderer, when a camera has drawn into the texture.
    void MarkChanged();

  private:
    Texture() = default;
    void ApplySampling();
    friend class RenderTexture;
    std::uint32_t handle_ = 0;
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::Rgba8;
    TextureFilter filter_ = TextureFilter::Linear;
    TextureWrap wrap_ = TextureWrap::Clamp;
    std::uint64_t stamp_ = 0;
};

// A colour texture with depth and stencil that a camera can draw into; its texture can then be drawn.
class RenderTexture {
  public:
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return color_->Width(); }
    int Height() const { return color_->Height(); }
    const std::shared_ptr<Texture>& ColorTexture() const { return color_; }
    // Reads the pixels back, top row first.
    Image ReadPixels() const;

    std::uint32_t Framebuffer() const { return framebuffer_; }

  private:
    RenderTexture() = default;
    std::shared_ptr<Texture> color_;
    std::uint32_t framebuffer_ = 0;
    std::uint32_t depthStencil_ = 0;
};

}  // namespace plat::render
