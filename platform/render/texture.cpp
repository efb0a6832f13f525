/*
 * Makes, fills and frees GL textures and render targets, and tracks the live textures in one
 * process-wide registry guarded by a mutex. Creating a texture enters it there and destroying it
 * takes it out; SetTextureRefill adds a residency record. AdvanceTextureFrame counts frames and
 * may drop the storage of textures with a record that were not drawn, and UseTexture fills them
 * again before it returns the GL name, so drawing goes through it rather than through Handle().
 * Images hold their top row first and GL its bottom row first, so uploads and ReadPixels flip the
 * rows.
 */
#include "platform/render/texture.h"
#include "platform/render/texture_census.h"
#include "platform/render/texture_residency.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace plat::render {

namespace {

// Must agree with PixelFormat and BytesPerPixel: GL ES accepts only certain pairs of internal and
// pixel format, and the upload buffers are sized from the byte count. An Alpha8 value lands in the
// red channel.
GLenum InternalFormat(TextureFormat f) {
    return f == TextureFormat::Alpha8 ? GL_R8 : GL_RGBA8;
}
GLenum PixelFormat(TextureFormat f) {
    return f == TextureFormat::Alpha8 ? GL_RED : GL_RGBA;
}
int BytesPerPixel(TextureFormat f) {
    return f == TextureFormat::Alpha8 ? 1 : 4;
}

GLint WrapMode(TextureWrap w) {
    switch (w) {
        case TextureWrap::Repeat:
            return GL_REPEAT;
        case TextureWrap::Mirror:
            return GL_MIRRORED_REPEAT;
        default:
            return GL_CLAMP_TO_EDGE;
    }
}

// A texture that can make its pixels again.
struct Residency {
    // Runs with the registry mutex held, and that mutex is not recursive, so a refill must not
    // create, destroy, update or count textures.
    std::function<Image()> refill;
    std::uint64_t uploadedAt = 0;  // the frame count at the upload
    // Set by UseTexture and not cleared again, so one draw exempts the texture from release for
    // the rest of its life.
    bool drawn = false;
    // While this is true level 0 is a single pixel, though Width() and Height() still give the
    // full size.
    bool released = false;
};

// The keys are plain pointers that own nothing. They stay valid because ~Texture erases them under
// the same mutex, which also keeps a new texture at a reused address from inheriting an old
// record.
struct LiveTextures {
    std::mutex mutex;
    std::unordered_set<const Texture*> textures;
    std::unordered_map<const Texture*, Residency> residency;
    std::uint64_t frames = 0;  // frames drawn
    int releaseHolders = 0;    // screens that want undrawn textures let go
};

LiveTextures& Live() {
    static LiveTextures* live = new LiveTextures();  // outlives textures freed at exit
    return *live;
}

}  // namespace

std::size_t TextureBytes(const Texture& texture) {
    std::size_t top =
        std::size_t(texture.Width()) * std::size_t(texture.Height()) * std::size_t(BytesPerPixel(texture.Format()));
    // The levels below the top add 1/4 + 1/16 + ... of it, close to a third. A 512 x 512 Rgba8
    // texture is 1,048,576 bytes, or 1,398,101 with mipmaps.
    return texture.Filter() == TextureFilter::Mipmapped ? top + top / 3 : top;
}

TextureCensus CensusTextures() {
    TextureCensus census;
    LiveTextures& live = Live();
    std::lock_guard lock(live.mutex);
    for (const Texture* texture : live.textures) {
        const std::size_t bytes = TextureBytes(*texture);
        // A released texture adds the bytes it would take once filled again, and is left out of
        // the count, bytes and large totals.
        if (auto found = live.residency.find(texture); found != live.residency.end() && found->second.released) {
            ++census.released;
            census.releasedBytes += bytes;
            continue;
        }
        ++census.count;
        census.bytes += bytes;
        // The area decides, not the sides: 1024 x 256 counts as large too.
        if (texture->Width() * texture->Height() >= 512 * 512) {
            ++census.large;
            census.largeBytes += bytes;
        }
    }
    return census;
}

namespace {

// Gives the texture the pixels (rows top first), or a single pixel in place of its storage when there are none.
void Respecify(const Texture& texture, const std::uint8_t* pixels) {
    // The texture stays bound afterwards, and Restore relies on that when it generates mipmaps.
    glBindTexture(GL_TEXTURE_2D, texture.Handle());
    // GL's default alignment of 4 would expect padded rows: a 5 pixel wide Alpha8 row would be
    // read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint format = GLint(InternalFormat(texture.Format()));
    if (!pixels) {
        const std::uint8_t none[4] = {0, 0, 0, 0};
        // Specifying level 0 again at 1 x 1 keeps the GL name and its sampling parameters. An
        // Alpha8 texture reads just the first of the four bytes.
        glTexImage2D(GL_TEXTURE_2D, 0, format, 1, 1, 0, PixelFormat(texture.Format()), GL_UNSIGNED_BYTE, none);
        return;
    }
    const std::size_t stride = std::size_t(texture.Width()) * std::size_t(BytesPerPixel(texture.Format()));
    const std::size_t rows = std::size_t(texture.Height());
    std::vector<std::uint8_t> flipped(stride * rows);
    for (std::size_t row = 0; row < rows; ++row)
        std::copy_n(pixels + stride * (rows - 1 - row), stride, flipped.data() + stride * row);
    glTexImage2D(GL_TEXTURE_2D, 0, format, texture.Width(), texture.Height(), 0, PixelFormat(texture.Format()),
                 GL_UNSIGNED_BYTE, flipped.data());
}

// Brings the pixels back when they were let go; the caller holds the lock.
void Restore(const Texture& texture, Residency& residency) {
    if (!residency.released) return;
    // If the refill throws or gives the wrong size, released stays true, so the next use tries
    // again.
    const Image pixels = residency.refill();
    if (pixels.Width() != texture.Width() || pixels.Height() != texture.Height())
        throw GraphicsError(fmt::format("a {}x{} texture was filled again with {}x{} pixels", texture.Width(),
                                        texture.Height(), pixels.Width(), pixels.Height()));
    Respecify(texture, pixels.Data());
    // The upload fills level 0 only, so the smaller levels have to be made again from it.
    if (texture.Filter() == TextureFilter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    residency.released = false;
}

}  // namespace

// The undrawn age counts from this call. Calling it again replaces the refill and restarts the
// age, but leaves drawn and released as they are.
void SetTextureRefill(const Texture& texture, std::function<Image()> refill) {
    LiveTextures& live = Live();
    std::lock_guard lock(live.mutex);
    Residency& residency = live.residency[&texture];
    residency.refill = std::move(refill);
    residency.uploadedAt = live.frames;
}

// A texture without a residency record just gives its name. When a refill is needed, the texture
// is left bound on the active texture unit, and whatever the refill throws reaches the caller.
std::uint32_t UseTexture(const Texture& texture) {
    LiveTextures& live = Live();
    std::lock_guard lock(live.mutex);
    if (auto found = live.residency.find(&texture); found != live.residency.end()) {
        found->second.drawn = true;
        Restore(texture, found->second);
    }
    return texture.Handle();
}

std::vector<const Texture*> SamplerStateSamples() {
    LiveTextures& live = Live();
    std::lock_guard lock(live.mutex);
    // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 & 299 is
    // 296.
    auto power = [](int side) { return side > 0 && (side & (side - 1)) == 0; };
    std::map<std::tuple<TextureFormat, TextureFilter, TextureWrap, bool, bool>, std::pair<const Texture*, bool>> found;
    for (const Texture* texture : live.textures) {
        auto residency = live.residency.find(texture);
        const bool held = residency == live.residency.end() || !residency->second.released;
        if (!held) continue;
        // A texture without a record has no draw history, so it is taken as drawn.
        const bool drawn = residency == live.residency.end() || residency->second.drawn;
        auto key = std::make_tuple(texture->Format(), texture->Filter(), texture->Wrap(), power(texture->Width()),
                                   power(texture->Height()));
        auto [at, added] = found.try_emplace(key, texture, drawn);
        // The first texture found for a key stays unless it is undrawn and a drawn one turns up.
        // The set has no fixed order, so which of several equals is chosen may vary.
        if (!added && drawn && !at->second.second) at->second = {texture, drawn};
    }
    std::vector<const Texture*> samples;
    for (const auto& [key, sample] : found) samples.push_back(sample.first);
    // The lock ends here, so the pointers are good only as long as the caller knows the textures
    // are alive.
    return samples;
}

bool TextureResident(const Texture& texture) {
    LiveTextures& live = Live();
    std::lock_guard lock(live.mutex);
    auto found = live.residency.find(&texture);
    return found == live.residency.end() || !found->second.released;
}

int ReleaseUndrawnTextures(std::uint64_t frames) {
    LiveTextures& live = Live();
    std::lock_guard lock(live.mutex);
    int released = 0;
    for (auto& [texture, residency] : live.residency) {
        // The unsigned subtraction cannot wrap, since uploadedAt is a copy of a counter that only
        // grows. With frames at 300, a texture stamped at 100 is skipped at 399 and goes at 400.
        if (residency.drawn || residency.released || live.frames - residency.uploadedAt < frames) continue;
        Respecify(*texture, nullptr);
        residency.released = true;
        ++released;
    }
    return released;
}

int AdvanceTextureFrame() {
    constexpr std::uint64_t kCheckEvery = 30;
    constexpr std::uint64_t kUndrawnFrames = 300;
    bool check = false;
    {
        LiveTextures& live = Live();
        std::lock_guard lock(live.mutex);
        // The counter advances even when nobody holds the release on, so textures age meanwhile.
        // Checks fall on multiples of 30: a texture stamped at 100 is too young at 390 (290
        // frames) and goes at 420.
        check = ++live.frames % kCheckEvery == 0 && live.releaseHolders > 0;
    }
    // The block above has let the mutex go by now; ReleaseUndrawnTextures locks it itself and
    // would deadlock otherwise.
    return check ? ReleaseUndrawnTextures(kUndrawnFrames) : 0;
}

void HoldUndrawnTextureRelease(bool hold) {
    LiveTextures& live = Live();
    std::lock_guard lock(live.mutex);
    // Stopping at zero keeps an unmatched false from cancelling a later hold. Ending the last hold
    // does not bring released pixels back; that waits for UseTexture.
    live.releaseHolders = std::max(0, live.releaseHolders + (hold ? 1 : -1));
}

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format, TextureFilter filter) {
    if (width <= 0 || height <= 0) throw GraphicsError(fmt::format("bad texture size {}x{}", width, height));
    std::shared_ptr<Texture> t(new Texture());
    t->MarkChanged();
    t->width_ = width;
    t->height_ = height;
    t->format_ = format;
    t->filter_ = filter;
    glGenTextures(1, &t->handle_);
    // On this throw the destructor still runs, and copes with a texture that is not registered and
    // has handle 0.
    if (!t->handle_) throw GraphicsError("cannot make a texture: no GL context is current");
    {
        LiveTextures& live = Live();
        std::lock_guard lock(live.mutex);
        // Registered after the size, format and filter are set, because CensusTextures may read
        // them from then on.
        live.textures.insert(t.get());
    }
    glBindTexture(GL_TEXTURE_2D, t->handle_);
    // Passing null to glTexImage2D would leave the contents undefined, so real zeros are uploaded.
    std::vector<std::uint8_t> zeros(std::size_t(width) * height * BytesPerPixel(format));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(InternalFormat(format)), width, height, 0, PixelFormat(format),
                 GL_UNSIGNED_BYTE, zeros.data());
    // Comes after the upload because a mipmapped texture builds its levels from level 0.
    t->ApplySampling();
    return t;
}

// The pixels go to the driver once, as the texture's storage is made, rather than as zeros that they then replace.
std::shared_ptr<Texture> Texture::FromImage(const Image& image, TextureFilter filter) {
    if (image.Width() <= 0 || image.Height() <= 0)
        throw GraphicsError(fmt::format("bad texture size {}x{}", image.Width(), image.Height()));
    std::shared_ptr<Texture> t(new Texture());
    t->MarkChanged();
    t->width_ = image.Width();
    t->height_ = image.Height();
    t->format_ = TextureFormat::Rgba8;
    t->filter_ = filter;
    glGenTextures(1, &t->handle_);
    if (!t->handle_) throw GraphicsError("cannot make a texture: no GL context is current");
    {
        LiveTextures& live = Live();
        std::lock_guard lock(live.mutex);
        live.textures.insert(t.get());
    }
    Respecify(*t, image.Data());
    t->ApplySampling();
    return t;
}

// The registry entries go first, so no walk over the live textures can meet a half-destroyed one.
Texture::~Texture() {
    {
        LiveTextures& live = Live();
        std::lock_guard lock(live.mutex);
        live.textures.erase(this);
        live.residency.erase(this);
    }
    if (handle_) glDeleteTextures(1, &handle_);
}

void Texture::ApplySampling() {
    glBindTexture(GL_TEXTURE_2D, handle_);
    GLint mag = filter_ == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    // GL's default minifying filter needs mipmaps, and a texture without them would be incomplete,
    // so this is set for the plain filters too.
    GLint min = filter_ == TextureFilter::Nearest  ? GL_NEAREST
                : filter_ == TextureFilter::Linear ? GL_LINEAR
                                                   : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(wrap_));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(wrap_));
    if (filter_ == TextureFilter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
}

// Switching to Mipmapped builds the levels at once. On a released texture they come from the
// single pixel, and Restore builds them again after the refill.
void Texture::SetFilter(TextureFilter filter) {
    filter_ = filter;
    ApplySampling();
    MarkChanged();
}

void Texture::SetWrap(TextureWrap wrap) {
    wrap_ = wrap;
    ApplySampling();
    MarkChanged();
}

void Texture::MarkChanged() {
    static std::atomic<std::uint64_t> stamps{0};
    // One counter serves all textures, so no two share a stamp. The first is 1, which leaves 0 for
    // a texture not yet marked.
    stamp_ = ++stamps;
}

void Texture::Update(int x, int y, const Image& image) {
    if (format_ == TextureFormat::Rgba8) {
        Update(x, y, image.Width(), image.Height(), image.Data());
        return;
    }
    std::vector<std::uint8_t> alpha(std::size_t(image.Width()) * image.Height());
    // Alpha is the last of four bytes: pixel 2 takes byte 11.
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = image.Data()[i * 4 + 3];
    Update(x, y, image.Width(), image.Height(), alpha.data());
}

// Rows arrive top first, but GL's row 0 is the bottom, so the region is flipped on the way in.
void Texture::Update(int x, int y, int width, int height, const std::uint8_t* pixels, int pitch) {
    if (x < 0 || y < 0 || x + width > width_ || y + height > height_)
        throw std::out_of_range(fmt::format("texture update {}x{} at {},{} leaves the {}x{} texture", width, height, x,
                                            y, width_, height_));
    if (width == 0 || height == 0) return;
    MarkChanged();
    // Pixels changed after the upload are not what a refill makes: the texture keeps them from now on.
    UseTexture(*this);
    std::size_t stride = std::size_t(width) * BytesPerPixel(format_);
    std::size_t sourceStride = pitch > 0 ? std::size_t(pitch) : stride;
    std::vector<std::uint8_t> flipped(stride * height);
    for (int row = 0; row < height; ++row)
        std::copy_n(pixels + sourceStride * std::size_t(height - 1 - row), stride, flipped.data() + stride * row);
    glBindTexture(GL_TEXTURE_2D, handle_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL counts y from the bottom: in a texture 256 high, a region 20 high at y 10 starts at GL
    // row 226.
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, height_ - y - height, width, height, PixelFormat(format_), GL_UNSIGNED_BYTE,
                    flipped.data());
    if (filter_ == TextureFilter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    std::shared_ptr<RenderTexture> rt(new RenderTexture());
    rt->color_ = Texture::Create(width, height, TextureFormat::Rgba8, TextureFilter::Linear);
    glGenRenderbuffers(1, &rt->depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, rt->depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &rt->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, rt->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt->color_->Handle(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rt->depthStencil_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbinding before the status test keeps a failed framebuffer from staying bound. On success
    // too, framebuffer 0 is bound afterwards, whatever was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw GraphicsError(fmt::format("cannot make a {}x{} render texture (status 0x{:x})", width, height, status));
    return rt;
}

// The colour texture is shared, so it can outlive the framebuffer that drew it.
RenderTexture::~RenderTexture() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
}

// Waits for the GPU to finish drawing into the target, and puts the caller's framebuffer binding
// back.
Image RenderTexture::ReadPixels() const {
    Image image(Width(), Height());
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    image.FlipVertically();
    return image;
}

}  // namespace plat::render
