#include "platform/render/renderer.h"

#include "platform/render/shader_programs.h"
#include "platform/render/texture_residency.h"

#include <GLES3/gl3.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

namespace plat::render {

SortingLayers::SortingLayers() {
    names_.push_back("Default");
}

int SortingLayers::Add(const std::string& name) {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it != names_.end()) return int(it - names_.begin());
    names_.push_back(name);
    return int(names_.size()) - 1;
}

int SortingLayers::Value(const std::string& name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) throw std::out_of_range(fmt::format("no sorting layer named {}", name));
    return int(it - names_.begin());
}

struct Renderer::Batch {
    const Material* material = nullptr;
    const Texture* texture = nullptr;
    int mask = -1;
    // A batch of default sprites, default text and plain rectangles (see BuildBatches): its coverage glyphs' atlas,
    // drawn from a second texture unit, and whether it holds rectangles that read no texture. While batching,
    // `texture` is null as long as the batch holds no sprite of a page.
    bool plain = false;
    bool rectangles = false;
    const Texture* glyphs = nullptr;
    bool mixed = false;  // drawn with the program of sprites, glyphs and rectangles
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // The batch's own run of the camera's vertices: its indices reach only these.
    std::uint32_t firstVertex = 0;
    std::uint32_t lastVertex = 0;
    // While batching: the batch's records in draw order, as a list through nextInBatch_, how many there are, and
    // the part of the view that they cover together (all of it once one of them has no known extent).
    std::uint32_t firstRecord = 0;
    std::uint32_t lastRecord = 0;
    int records = 0;
    glm::vec4 covers{0.0f};
    bool coversAll = false;
};

// One camera's pass over the screen, as drawn: what BuildBatches made of the items, with the masks it reads.
struct Renderer::Pass {
    Camera camera;
    std::vector<Batch> batches;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<MaskRecord> masks;
    std::vector<std::uint32_t> maskOffsets;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> maskVertices;
    bool prepare = false;
};

// What a pass looked like: one number for the camera, its light and masks, and one for each batch with the part of
// the screen that it covers, in pixels (x0, y0, x1, y1).
struct Renderer::PassLook {
    std::uint64_t view = 0;
    glm::ivec4 viewport{0};
    std::vector<std::uint64_t> batches;
    std::vector<glm::ivec4> parts;
};

namespace {

constexpr std::uint32_t kNoRecord = ~std::uint32_t(0);
// How many batches back an item looks for one that it may join, and how many of a batch's records it compares with
// itself one by one before taking the batch's whole extent: both bound the cost of a frame with many items.
constexpr int kBatchLookBack = 24;
constexpr int kRecordsCompared = 32;

// The part of the view that a box covers, as (x0, y0, x1, y1) in normalised device coordinates; false when some of
// it lies behind the camera.
bool ViewRect(const glm::mat4& viewProjection, const glm::vec3& min, const glm::vec3& max, glm::vec4& rect) {
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
        glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        if (clip.w <= 1e-6f) return false;
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    rect = {low.x, low.y, high.x, high.y};
    return true;
}

// Rectangles that touch count as overlapping: pixels on a shared edge may go to either by rounding.
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w;
}

glm::vec4 Union(const glm::vec4& a, const glm::vec4& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

}  // namespace

// The software driver revalidates and copies its whole shading state for a draw after any change, and even a call
// that changes nothing costs a trip through the driver, so each pass remembers what it set and sets only what differs.
// The pass starts from nothing known: uploads and other passes may have changed the context in between.
class Renderer::GlState {
  public:
    void Forget() {
        program_ = 0;
        blend_ = depthTest_ = depthWrite_ = cull_ = activeUnit_ = -1;
        bound_.fill(0);
        uniforms_.clear();
    }

    void UseProgram(std::uint32_t program) {
        if (program == program_) return;
        program_ = program;
        glUseProgram(program);
    }

    void Blend(BlendMode mode) {
        if (int(mode) == blend_) return;
        const bool wasOn = blend_ >= 0 && BlendMode(blend_) != BlendMode::Opaque;
        blend_ = int(mode);
        if (mode == BlendMode::Opaque) {
            glDisable(GL_BLEND);
            return;
        }
        if (!wasOn) glEnable(GL_BLEND);
        switch (mode) {
            case BlendMode::Additive:
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            case BlendMode::Premultiplied:
                glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            default:
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
        }
    }

    void DepthTest(bool on) {
        if (int(on) == depthTest_) return;
        depthTest_ = int(on);
        if (on) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }

    void DepthWrite(bool on) {
        if (int(on) == depthWrite_) return;
        depthWrite_ = int(on);
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }

    void Cull(CullMode mode) {
        if (int(mode) == cull_) return;
        const bool wasOn = cull_ > 0;
        cull_ = int(mode);
        if (mode == CullMode::Off) {
            glDisable(GL_CULL_FACE);
            return;
        }
        if (!wasOn) glEnable(GL_CULL_FACE);
        glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
    }

    // Binds a texture to a unit. UseTexture comes after the unit is made active, as bringing back released pixels
    // binds the texture to the active unit.
    void BindTexture(int unit, const Texture& texture) {
        if (unit != activeUnit_) {
            activeUnit_ = unit;
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        }
        const std::uint32_t handle = UseTexture(texture);
        if (std::size_t(unit) < bound_.size() && bound_[std::size_t(unit)] == handle) return;
        if (std::size_t(unit) < bound_.size()) bound_[std::size_t(unit)] = handle;
        glBindTexture(GL_TEXTURE_2D, handle);
    }

    // Uniforms of the current program; each is set only when its value differs from the one it was last given.
    void Uniform(int location, const glm::mat4& m) {
        if (Changed(location, &m[0][0], 16)) glUniformMatrix4fv(location, 1, GL_FALSE, &m[0][0]);
    }
    void Uniform(int location, const glm::vec4& v) {
        if (Changed(location, &v.x, 4)) glUniform4f(location, v.x, v.y, v.z, v.w);
    }
    void Uniform(int location, const glm::vec3& v) {
        if (Changed(location, &v.x, 3)) glUniform3f(location, v.x, v.y, v.z);
    }
    void Uniform(int location, const glm::vec2& v) {
        if (Changed(location, &v.x, 2)) glUniform2f(location, v.x, v.y);
    }
    void Uniform(int location, float v) {
        if (Changed(location, &v, 1)) glUniform1f(location, v);
    }
    void UniformInt(int location, int v) {
        float bits;
        std::memcpy(&bits, &v, sizeof bits);
        if (Changed(location, &bits, 1)) glUniform1i(location, v);
    }

  private:
    struct Value {
        std::uint32_t program = 0;
        int location = -1;
        int count = 0;
        std::array<float, 16> data{};
    };

    bool Changed(int location, const float* data, int count) {
        if (location < 0) return false;
        for (Value& v : uniforms_) {
            if (v.program != program_ || v.location != location) continue;
            if (v.count == count && std::memcmp(v.data.data(), data, std::size_t(count) * sizeof(float)) == 0)
                return false;
            v.count = count;
            std::memcpy(v.data.data(), data, std::size_t(count) * sizeof(float));
            return true;
        }
        Value& v = uniforms_.emplace_back();
        v.program = program_;
        v.location = location;
        v.count = count;
        std::memcpy(v.data.data(), data, std::size_t(count) * sizeof(float));
        return true;
    }

    std::uint32_t program_ = 0;
    int blend_ = -1, depthTest_ = -1, depthWrite_ = -1, cull_ = -1, activeUnit_ = -1;
    std::array<std::uint32_t, 8> bound_{};
    std::vector<Value> uniforms_;
};

Renderer::Renderer() : batches_(std::make_unique<std::vector<Batch>>()), gl_(std::make_unique<GlState>()) {
    programs_ = std::make_unique<ShaderPrograms>();
    for (ShaderKind kind :
         {ShaderKind::Sprite, ShaderKind::Text, ShaderKind::Lit, ShaderKind::Line, ShaderKind::Ribbon}) {
        defaults_[std::size_t(kind)] = Material::Make(kind, "default");
        items_.SetDefaultMaterial(kind, defaults_[std::size_t(kind)].get());
    }
    // Filtered like the art: a single texel reads the same either way, and the software driver compiles a program
    // for each sampler state it meets, so a plain rectangle then shares its program with the sprites around it.
    white_ = Texture::Create(1, 1, TextureFormat::Rgba8, TextureFilter::Linear);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_->Update(0, 0, 1, 1, white);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    SetDrawChangesOnly(false);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

void Renderer::BeginFrame(glm::ivec2 screenPixels) {
    screen_ = screenPixels;
    if (AdvanceTextureFrame() > 0) {
#if defined(__GLIBC__)
        malloc_trim(0);  // the driver's copies of the pixels were large blocks of the heap
#endif
    }
    items_.Clear();
    stats_ = {};
    keptPasses_ = 0;
}

void Renderer::ClearItems() {
    items_.Clear();
}

// Appends the vertices that the indices reach to the camera's vertices and their indices, renumbered, to the
// camera's indices. A vertex is copied once for each run (see copyStamp_), so items that share vertices (the
// sub-meshes of a mesh) share them again within a batch.
void Renderer::BeginCopyRun() {
    if (++copyStamp_ == 0) {  // wrapped round: forget every earlier run
        std::fill(copiedIn_.begin(), copiedIn_.end(), 0);
        copyStamp_ = 1;
    }
}

void Renderer::CopyVertices(std::span<const std::uint32_t> indices, std::span<const Vertex> vertices) {
    for (std::uint32_t index : indices) {
        if (copiedIn_[index] != copyStamp_) {
            copiedIn_[index] = copyStamp_;
            copiedTo_[index] = std::uint32_t(cameraVertices_.size());
            cameraVertices_.push_back(vertices[index]);
        }
        cameraIndices_.push_back(copiedTo_[index]);
    }
}

void Renderer::RenderCameras(std::span<Camera* const> cameras) {
    std::vector<std::pair<float, std::size_t>> sorted;
    for (std::size_t i = 0; i < cameras.size(); ++i)
        if (cameras[i] && cameras[i]->Enabled()) sorted.emplace_back(cameras[i]->Depth(), i);
    std::sort(sorted.begin(), sorted.end());
    for (auto [depth, i] : sorted) Render(*cameras[i]);
}

// Whether the default sprite and text materials give the same colour to what they share, so that a glyph drawn by
// the program of both colours its pixels as the text program would: the same blend and flags, no effect, equal
// colour terms and no outline.
bool Renderer::DefaultsDrawAlike() const {
    const Material& sprite = *defaults_[std::size_t(ShaderKind::Sprite)];
    const Material& text = *defaults_[std::size_t(ShaderKind::Text)];
    if (sprite.Shader() != ShaderKind::Sprite || text.Shader() != ShaderKind::Text) return false;
    if (sprite.Custom() || text.Custom()) return false;
    if (sprite.Blend() != text.Blend() || sprite.DepthTest() != text.DepthTest() ||
        sprite.DepthWrite() != text.DepthWrite() || sprite.Culling() != text.Culling())
        return false;
    for (const char* name : {"_Color", "_Tint", "_GlowColor"})
        if (sprite.GetColor(name) != text.GetColor(name)) return false;
    for (const char* name : {"_Alpha", "_Cutoff"})
        if (sprite.GetFloat(name) != text.GetFloat(name)) return false;
    return text.GetFloat("_OutlineWidth") <= 0.0f;
}

int Renderer::BuildBatches(Camera& camera) {
    if (!camera.Target()) camera.SetScreenSize(screen_);
    auto records = items_.Records();
    order_.clear();
    depth_.resize(records.size());
    Frustum frustum = camera.ViewFrustum();
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        const DrawRecord& r = records[i];
        if (r.indexCount == 0 || !camera.SeesLayer(r.layer)) continue;
        if (r.boundsRadius >= 0.0f && !frustum.IntersectsSphere(r.boundsCentre, r.boundsRadius)) continue;
        order_.push_back(i);
        depth_[i] = camera.SortDepth(r.sortPoint);
    }
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const DrawRecord &ra = records[a], &rb = records[b];
        if (ra.sortingLayer != rb.sortingLayer) return ra.sortingLayer < rb.sortingLayer;
        if (ra.orderInLayer != rb.orderInLayer) return ra.orderInLayer < rb.orderInLayer;
        if (depth_[a] != depth_[b]) return depth_[a] > depth_[b];
        return a < b;
    });

    // One index buffer per camera: the mask shapes first, then the items in draw order.
    // Each mask and each batch has a run of vertices of its own: the software driver shades every vertex between the
    // lowest and the highest index of a draw, so a batch of items far apart in the list would otherwise shade all the
    // items in between, whatever batch they belong to.
    auto indices = items_.Indices();
    auto vertices = items_.Vertices();
    auto masks = items_.Masks();
    cameraIndices_.clear();
    cameraVertices_.clear();
    maskOffsets_.clear();
    maskVertices_.clear();
    if (copiedIn_.size() < vertices.size()) {
        copiedIn_.assign(vertices.size(), 0);
        copiedTo_.resize(vertices.size());
    }
    // The range of vertices from `first` to the end of the camera's, as the lowest and highest index.
    auto run = [this](std::uint32_t first) {
        const auto end = std::uint32_t(cameraVertices_.size());
        return std::pair<std::uint32_t, std::uint32_t>(first, end > first ? end - 1 : first);
    };
    for (const MaskRecord& m : masks) {
        maskOffsets_.push_back(std::uint32_t(cameraIndices_.size()));
        const auto first = std::uint32_t(cameraVertices_.size());
        BeginCopyRun();
        CopyVertices(indices.subspan(m.firstIndex, m.indexCount), vertices);
        maskVertices_.push_back(run(first));
    }
    std::vector<Batch>& batches = *batches_;
    batches.clear();
    viewRects_.resize(records.size());
    nextInBatch_.resize(records.size());
    const glm::mat4 viewProjection = camera.ViewProjection();
    // Whether something of the batch covers part of a rectangle of the view.
    auto covers = [&](const Batch& batch, const glm::vec4& rect) {
        if (batch.coversAll) return true;
        if (!Overlap(batch.covers, rect)) return false;
        if (batch.records > kRecordsCompared) return true;
        for (std::uint32_t k = batch.firstRecord; k != kNoRecord; k = nextInBatch_[k])
            if (Overlap(viewRects_[k], rect)) return true;
        return false;
    };
    // Items of the default sprite material and coverage glyphs of the default text material draw alike but for the
    // texture they read, so they batch together: one program reads both a sprite page and a glyph atlas. A plain
    // rectangle (a default sprite of the white texture) needs neither, so it joins any such batch.
    const Material* plainSprite = defaults_[std::size_t(ShaderKind::Sprite)].get();
    const Material* plainText = defaults_[std::size_t(ShaderKind::Text)].get();
    const bool mergeText = DefaultsDrawAlike();
    for (std::uint32_t i : order_) {
        const DrawRecord& r = records[i];
        const Texture* texture = r.texture ? r.texture : white_.get();
        int mask = r.mask >= 0 && r.mask < int(masks.size()) ? r.mask : -1;
        const bool glyph = mergeText && r.material == plainText && texture->Format() == TextureFormat::Alpha8;
        const bool plain = glyph || (mergeText && r.material == plainSprite);
        const bool rectangle = plain && !glyph && texture == white_.get();
        glm::vec4& rect = viewRects_[i];
        const bool bounded = r.boundsRadius >= 0.0f && ViewRect(viewProjection, r.boundsMin, r.boundsMax, rect);
        nextInBatch_[i] = kNoRecord;
        Batch* join = nullptr;
        for (int b = int(batches.size()) - 1, looked = 0; b >= 0 && looked < kBatchLookBack; --b, ++looked) {
            Batch& batch = batches[std::size_t(b)];
            const bool fits = plain ? batch.plain && batch.mask == mask &&
                                          (rectangle || (glyph ? !batch.glyphs || batch.glyphs == texture
                                                               : !batch.texture || batch.texture == texture))
                                    : batch.material == r.material && batch.texture == texture && batch.mask == mask;
            if (fits) {
                join = &batch;
                break;
            }
            if (!bounded || covers(batch, rect)) break;
        }
        if (join) {
            if (rectangle) {
                join->rectangles = true;
            } else if (glyph) {
                join->glyphs = texture;
            } else if (plain) {
                join->texture = texture;
            }
            nextInBatch_[join->lastRecord] = i;
            join->lastRecord = i;
            ++join->records;
            if (bounded) {
                join->covers = Union(join->covers, rect);
            } else {
                join->coversAll = true;
            }
        } else {
            Batch batch{plain ? plainSprite : r.material, glyph || rectangle ? nullptr : texture, mask};
            batch.plain = plain;
            batch.rectangles = rectangle;
            batch.glyphs = glyph ? texture : nullptr;
            batch.firstRecord = batch.lastRecord = i;
            batch.records = 1;
            batch.covers = rect;
            batch.coversAll = !bounded;
            batches.push_back(batch);
        }
        stats_.vertices += int(r.vertexCount);
    }
    for (Batch& batch : batches) {
        if (batch.plain) {
            if (!batch.texture && !batch.glyphs) {
                // Only rectangles: the sprite program draws them with the white texture, as ever.
                batch.texture = white_.get();
            } else if (!batch.texture && !batch.rectangles) {
                // Only glyphs: the text program draws them.
                batch.material = plainText;
                batch.texture = batch.glyphs;
                batch.glyphs = nullptr;
            } else if (batch.glyphs || batch.rectangles) {
                batch.mixed = true;
                if (!batch.texture) batch.texture = white_.get();
                if (!batch.glyphs) batch.glyphs = white_.get();
            }
        }
        batch.firstIndex = std::uint32_t(cameraIndices_.size());
        const auto first = std::uint32_t(cameraVertices_.size());
        BeginCopyRun();
        for (std::uint32_t k = batch.firstRecord; k != kNoRecord; k = nextInBatch_[k]) {
            const DrawRecord& r = records[k];
            const std::size_t copiedFrom = cameraVertices_.size();
            CopyVertices(indices.subspan(r.firstIndex, r.indexCount), vertices);
            if (batch.mixed) {
                // The mark by which the mixed program tells what colours a vertex; it reads no normal otherwise.
                const bool rectangle = !r.texture || r.texture == white_.get();
                const float mark = r.material == plainText ? 2.0f : rectangle ? 3.0f : 0.0f;
                for (std::size_t v = copiedFrom; v < cameraVertices_.size(); ++v) cameraVertices_[v].normal.z = mark;
            }
        }
        std::tie(batch.firstVertex, batch.lastVertex) = run(first);
        batch.indexCount = std::uint32_t(cameraIndices_.size()) - batch.firstIndex;
    }
    stats_.items += int(order_.size());
    stats_.batches += int(batches.size());
    return int(batches.size());
}

void Renderer::Render(Camera& camera) {
    ++stats_.cameras;
    BuildBatches(camera);
    // Draws made ready on the screen's first camera with vertices: three indices of its first vertex after its own.
    const bool prepare = !draftKinds_.empty() && !camera.Target() && !cameraVertices_.empty();
    if (prepare) cameraIndices_.insert(cameraIndices_.end(), 3, 0u);
    if (changesOnly_ && !camera.Target()) {
        KeepPass(camera, prepare);
        return;
    }
    // A pass into a texture changes what the items that read it draw.
    if (camera.Target()) camera.Target()->ColorTexture()->MarkChanged();
    // Drawn at once: the camera's pass is the renderer's scratch, lent for the call.
    if (passes_.empty() || keptPasses_ == passes_.size()) passes_.push_back(std::make_unique<Pass>());
    Pass& lent = *passes_.back();
    lent.camera = camera;
    std::swap(lent.batches, *batches_);
    std::swap(lent.vertices, cameraVertices_);
    std::swap(lent.indices, cameraIndices_);
    std::swap(lent.maskOffsets, maskOffsets_);
    std::swap(lent.maskVertices, maskVertices_);
    auto masks = items_.Masks();
    lent.masks.assign(masks.begin(), masks.end());
    lent.prepare = prepare;
    DrawPass(lent, camera.Target() ? camera.Target()->Framebuffer() : 0, nullptr);
    std::swap(lent.batches, *batches_);
    std::swap(lent.vertices, cameraVertices_);
    std::swap(lent.indices, cameraIndices_);
    std::swap(lent.maskOffsets, maskOffsets_);
    std::swap(lent.maskVertices, maskVertices_);
}

// Keeps a screen pass for FinishFrame, in a pass of the pool whose storage it swaps with the scratch's.
void Renderer::KeepPass(const Camera& camera, bool prepare) {
    if (keptPasses_ == passes_.size()) passes_.push_back(std::make_unique<Pass>());
    Pass& kept = *passes_[keptPasses_++];
    kept.camera = camera;
    std::swap(kept.batches, *batches_);
    std::swap(kept.vertices, cameraVertices_);
    std::swap(kept.indices, cameraIndices_);
    std::swap(kept.maskOffsets, maskOffsets_);
    std::swap(kept.maskVertices, maskVertices_);
    auto masks = items_.Masks();
    kept.masks.assign(masks.begin(), masks.end());
    kept.prepare = prepare;
}

// Draws a pass into a framebuffer, all of its viewport or only the part given (pixels x0, y0, x1, y1).
void Renderer::DrawPass(const Pass& pass, std::uint32_t framebuffer, const glm::ivec4* part) {
    const Camera& camera = pass.camera;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    Rect px = camera.PixelViewport();
    GLint x = GLint(std::lround(px.x)), y = GLint(std::lround(px.y));
    GLsizei w = GLsizei(std::lround(px.width)), h = GLsizei(std::lround(px.height));
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    if (part) {
        const GLint x0 = std::max(x, part->x), y0 = std::max(y, part->y);
        const GLint x1 = std::min(x + w, part->z), y1 = std::min(y + h, part->w);
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
        glScissor(x, y, w, h);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);  // see CullMode
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    GLbitfield clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (camera.Clear() == ClearFlags::Color) {
        Color bg = camera.Background();
        glClearColor(bg.x, bg.y, bg.z, bg.w);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.Clear() != ClearFlags::Nothing) glClear(clear);

    glBindVertexArray(vertexArray_);
    // The buffers keep their size from camera to camera and grow when a camera needs more, so a pass writes into
    // storage the driver already has rather than having it allocate and clear new storage each time.
    auto upload = [](GLenum target, std::size_t& capacity, const void* data, std::size_t bytes) {
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity + capacity / 2);
            glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        }
        if (bytes > 0) glBufferSubData(target, 0, GLsizeiptr(bytes), data);
    };
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    upload(GL_ARRAY_BUFFER, vertexCapacity_, pass.vertices.data(), pass.vertices.size() * sizeof(Vertex));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    upload(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, pass.indices.data(), pass.indices.size() * sizeof(std::uint32_t));
    gl_->Forget();
    currentMask_ = -1;
    for (const Batch& batch : pass.batches) {
        if (batch.mask != currentMask_) ApplyMask(batch.mask, pass);
        DrawBatch(batch, camera);
    }
    if (pass.prepare) {
        if (currentMask_ >= 0) ApplyMask(-1, pass);
        DrawDrafts(std::uint32_t(pass.indices.size() - 3), camera);
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

// FNV-1a over bytes, then words of the same hash.
struct Look {
    std::uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& thing) {
        Bytes(&thing, sizeof thing);
    }
};

glm::ivec4 PixelPart(const glm::vec4& ndc, const Rect& viewport) {
    // A pixel or two of margin: a vertex stage that widens lines, and rounding at the edges.
    constexpr float margin = 2.0f;
    const float x0 = viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.width - margin;
    const float y0 = viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.height - margin;
    const float x1 = viewport.x + (ndc.z * 0.5f + 0.5f) * viewport.width + margin;
    const float y1 = viewport.y + (ndc.w * 0.5f + 0.5f) * viewport.height + margin;
    return {int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)), int(std::ceil(y1))};
}

void Grow(glm::ivec4& part, const glm::ivec4& more) {
    if (more.x >= more.z || more.y >= more.w) return;
    if (part.x >= part.z || part.y >= part.w) {
        part = more;
        return;
    }
    part = {std::min(part.x, more.x), std::min(part.y, more.y), std::max(part.z, more.z), std::max(part.w, more.w)};
}

}  // namespace

void Renderer::LookAt(const Pass& pass, PassLook& look) const {
    const Camera& camera = pass.camera;
    const Rect px = camera.PixelViewport();
    look.viewport = {int(std::lround(px.x)), int(std::lround(px.y)), int(std::lround(px.x + px.width)),
                     int(std::lround(px.y + px.height))};
    Look view;
    view.Add(camera.ViewProjection());
    view.Add(camera.Position());
    view.Add(look.viewport);
    view.Add(camera.Clear());
    view.Add(camera.Background());
    view.Add(light_);
    view.Add(pass.prepare);
    for (std::size_t m = 0; m < pass.masks.size(); ++m) {
        const MaskRecord& mask = pass.masks[m];
        view.Add(mask.texture ? mask.texture->Stamp() : 0);
        view.Add(mask.cutoff);
        view.Add(mask.parent);
        const auto [first, last] = pass.maskVertices[m];
        if (mask.indexCount > 0 && last >= first)
            view.Bytes(&pass.vertices[first], (last - first + 1) * sizeof(Vertex));
        for (std::uint32_t i = 0; i < mask.indexCount; ++i) view.Add(pass.indices[pass.maskOffsets[m] + i] - first);
    }
    look.view = view.value;
    look.batches.clear();
    look.parts.clear();
    for (const Batch& batch : pass.batches) {
        Look b;
        const Material& m = batch.material ? *batch.material : *defaults_[0];
        b.Add(m.Shader());
        b.Add(m.Custom().get());
        b.Add(m.Blend());
        b.Add(m.DepthTest());
        b.Add(m.DepthWrite());
        b.Add(m.Culling());
        for (const Material::Property& property : m.Properties()) {
            b.Bytes(property.name.data(), property.name.size());
            if (const auto* f = std::get_if<float>(&property.value)) b.Add(*f);
            if (const auto* c = std::get_if<Color>(&property.value)) b.Add(*c);
            if (const auto* t = std::get_if<std::shared_ptr<Texture>>(&property.value)) b.Add(*t ? (*t)->Stamp() : 0);
        }
        b.Add(batch.texture ? batch.texture->Stamp() : 0);
        b.Add(batch.glyphs ? batch.glyphs->Stamp() : 0);
        b.Add(batch.mixed);
        b.Add(batch.mask);
        if (batch.indexCount > 0 && batch.lastVertex >= batch.firstVertex)
            b.Bytes(&pass.vertices[batch.firstVertex], (batch.lastVertex - batch.firstVertex + 1) * sizeof(Vertex));
        for (std::uint32_t i = 0; i < batch.indexCount; ++i)
            b.Add(pass.indices[batch.firstIndex + i] - batch.firstVertex);
        look.batches.push_back(b.value);
        look.parts.push_back(batch.coversAll ? look.viewport : PixelPart(batch.covers, px));
    }
}

void Renderer::SetDrawChangesOnly(bool on) {
    if (on == changesOnly_) return;
    changesOnly_ = on;
    pictureWhole_ = false;
    lastLooks_.clear();
    if (!on && pictureFramebuffer_) {
        glDeleteFramebuffers(1, &pictureFramebuffer_);
        glDeleteRenderbuffers(1, &pictureColour_);
        glDeleteRenderbuffers(1, &pictureDepth_);
        pictureFramebuffer_ = pictureColour_ = pictureDepth_ = 0;
        pictureSize_ = {0, 0};
    }
}

bool Renderer::FinishFrame(bool mustShow) {
    lastDrawn_ = {0, 0, 0, 0};
    if (!changesOnly_) return true;
    const std::size_t kept = keptPasses_;
    keptPasses_ = 0;
    if (screen_.x <= 0 || screen_.y <= 0) return mustShow;
    if (!pictureFramebuffer_ || pictureSize_ != screen_) {
        if (!pictureFramebuffer_) {
            glGenFramebuffers(1, &pictureFramebuffer_);
            glGenRenderbuffers(1, &pictureColour_);
            glGenRenderbuffers(1, &pictureDepth_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, pictureColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, screen_.x, screen_.y);
        glBindRenderbuffer(GL_RENDERBUFFER, pictureDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, screen_.x, screen_.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, pictureColour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, pictureDepth_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        pictureSize_ = screen_;
        pictureWhole_ = false;
    }
    looks_.resize(kept);
    for (std::size_t i = 0; i < kept; ++i) LookAt(*passes_[i], looks_[i]);
    // The part that changed: all of it after a change of size or of the passes, else the parts of the batches that
    // differ from the same batch of the last frame, where they were and where they are.
    const glm::ivec4 whole{0, 0, screen_.x, screen_.y};
    glm::ivec4 changed{0, 0, 0, 0};
    if (!pictureWhole_ || looks_.size() != lastLooks_.size()) {
        changed = whole;
    } else {
        for (std::size_t i = 0; i < kept && changed != whole; ++i) {
            const PassLook& now = looks_[i];
            const PassLook& before = lastLooks_[i];
            if (now.view != before.view || now.batches.size() != before.batches.size()) {
                Grow(changed, now.viewport);
                Grow(changed, before.viewport);
                continue;
            }
            for (std::size_t b = 0; b < now.batches.size(); ++b) {
                if (now.batches[b] == before.batches[b] && now.parts[b] == before.parts[b]) continue;
                Grow(changed, now.parts[b]);
                Grow(changed, before.parts[b]);
            }
        }
        changed = {std::max(changed.x, 0), std::max(changed.y, 0), std::min(changed.z, screen_.x),
                   std::min(changed.w, screen_.y)};
    }
    std::swap(looks_, lastLooks_);
    const bool anything = changed.x < changed.z && changed.y < changed.w;
    if (anything) {
        for (std::size_t i = 0; i < kept; ++i) DrawPass(*passes_[i], pictureFramebuffer_, &changed);
        pictureWhole_ = true;
        lastDrawn_ = changed;
    }
    if (!anything && !mustShow) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen_.x, screen_.y, 0, 0, screen_.x, screen_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Draws the chain of masks into the stencil, outermost first, each only where the ones outside it passed.
void Renderer::ApplyMask(int mask, const Pass& pass) {
    const Camera& camera = pass.camera;
    currentMask_ = mask;
    if (mask < 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    std::span<const MaskRecord> masks = pass.masks;
    std::vector<int> chain;
    for (int m = mask; m >= 0; m = masks[std::size_t(m)].parent) chain.push_back(m);
    std::reverse(chain.begin(), chain.end());

    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl_->DepthTest(false);
    gl_->Cull(CullMode::Off);
    gl_->DepthWrite(false);
    const ProgramUniforms& p = programs_->Get(ShaderKind::Sprite);
    gl_->UseProgram(p.program);
    gl_->Uniform(p.viewProjection, camera.ViewProjection());
    gl_->Uniform(p.color, Color(1.0f));
    gl_->Uniform(p.tint, Color(1.0f));
    gl_->Uniform(p.glow, Color(0.0f));
    gl_->Uniform(p.alpha, 1.0f);
    gl_->UniformInt(p.premultiplied, 0);
    for (std::size_t level = 0; level < chain.size(); ++level) {
        const MaskRecord& m = masks[std::size_t(chain[level])];
        gl_->Uniform(p.cutoff, std::max(m.cutoff, 0.001f));
        gl_->BindTexture(0, *(m.texture ? m.texture : white_.get()));
        glStencilFunc(GL_EQUAL, GLint(level), 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        const auto [firstVertex, lastVertex] = pass.maskVertices[std::size_t(chain[level])];
        glDrawRangeElements(GL_TRIANGLES, firstVertex, lastVertex, GLsizei(m.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(std::uintptr_t(pass.maskOffsets[std::size_t(chain[level])]) * 4));
        ++stats_.drawCalls;
        ++stats_.maskDraws;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, GLint(chain.size()), 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void Renderer::PrepareDraws(std::initializer_list<ShaderKind> kinds) {
    for (ShaderKind kind : kinds) {
        programs_->Get(kind);
        if (std::find(draftKinds_.begin(), draftKinds_.end(), kind) == draftKinds_.end()) draftKinds_.push_back(kind);
    }
}

// Draws a triangle of no area, which colours no pixel, with each kind's default material over one texture of each
// sampler state alive: the driver builds its program for the pair then, rather than at the first item that needs it.
void Renderer::DrawDrafts(std::uint32_t firstIndex, const Camera& camera) {
    std::vector<const Texture*> textures{white_.get()};
    for (const Texture* texture : SamplerStateSamples())
        if (texture != white_.get()) textures.push_back(texture);
    for (ShaderKind kind : draftKinds_)
        for (const Texture* texture : textures) {
            // Text reads either coverage or colour pages; the other kinds draw colour.
            if (kind != ShaderKind::Text && texture->Format() != TextureFormat::Rgba8) continue;
            Batch draft;
            draft.material = defaults_[std::size_t(kind)].get();
            draft.texture = texture;
            draft.firstIndex = firstIndex;
            draft.indexCount = 3;
            DrawBatch(draft, camera);
            --stats_.drawCalls;
        }
    draftKinds_.clear();
}

std::shared_ptr<const CustomShader> Renderer::CompileShader(const std::string& name, ShaderKind base,
                                                            const std::string& effect) {
    return std::make_shared<const CustomShader>(name, base, effect);
}

// Sets an effect's own uniforms from the material; textures go to units 1 and up.
void Renderer::SetEffectUniforms(const ProgramUniforms& p, const Material& m) {
    int unit = 1;
    for (const ProgramUniforms::Extra& extra : p.extras) {
        const MaterialValue* value = m.Value(extra.name);
        switch (extra.type) {
            case ProgramUniforms::Extra::Type::Float:
                gl_->Uniform(extra.location,
                             value && std::holds_alternative<float>(*value) ? std::get<float>(*value) : 0.0f);
                break;
            case ProgramUniforms::Extra::Type::Color:
                gl_->Uniform(extra.location,
                             value && std::holds_alternative<Color>(*value) ? std::get<Color>(*value) : Color(0.0f));
                break;
            case ProgramUniforms::Extra::Type::Texture: {
                const Texture* t = nullptr;
                if (value && std::holds_alternative<std::shared_ptr<Texture>>(*value))
                    t = std::get<std::shared_ptr<Texture>>(*value).get();
                gl_->BindTexture(unit, *(t ? t : white_.get()));
                gl_->UniformInt(extra.location, unit++);
                break;
            }
        }
    }
}

void Renderer::DrawBatch(const Batch& batch, const Camera& camera) {
    const Material& m = batch.material ? *batch.material : *defaults_[0];
    const ProgramUniforms& p = batch.mixed  ? programs_->SpritesAndGlyphs()
                               : m.Custom() ? m.Custom()->Program()
                                            : programs_->Get(m.Shader());
    GlState& gl = *gl_;
    gl.UseProgram(p.program);
    if (p.viewport >= 0) {
        Rect v = camera.PixelViewport();
        gl.Uniform(p.viewport, glm::vec4(v.x, v.y, v.width, v.height));
    }
    if (!p.extras.empty()) SetEffectUniforms(p, m);
    gl.Uniform(p.viewProjection, camera.ViewProjection());
    if (p.color >= 0) gl.Uniform(p.color, m.GetColor("_Color"));
    if (p.tint >= 0) gl.Uniform(p.tint, m.GetColor("_Tint"));
    if (p.glow >= 0) gl.Uniform(p.glow, m.GetColor("_GlowColor"));
    if (p.alpha >= 0) gl.Uniform(p.alpha, m.GetFloat("_Alpha"));
    if (p.cutoff >= 0) gl.Uniform(p.cutoff, m.GetFloat("_Cutoff"));
    gl.UniformInt(p.premultiplied, m.Blend() == BlendMode::Premultiplied ? 1 : 0);
    if (m.Shader() == ShaderKind::Text) {
        gl.UniformInt(p.alphaTexture, batch.texture->Format() == TextureFormat::Alpha8 ? 1 : 0);
        if (p.outlineColor >= 0) gl.Uniform(p.outlineColor, m.GetColor("_OutlineColor"));
        if (p.outlineWidth >= 0) gl.Uniform(p.outlineWidth, m.GetFloat("_OutlineWidth"));
        gl.Uniform(p.texelSize, glm::vec2(1.0f / float(batch.texture->Width()), 1.0f / float(batch.texture->Height())));
    } else if (m.Shader() == ShaderKind::Line || m.Shader() == ShaderKind::Ribbon) {
        if (p.lineThickness >= 0) gl.Uniform(p.lineThickness, m.GetFloat("_LineThickness"));
    } else if (m.Shader() == ShaderKind::Lit) {
        gl.Uniform(p.lightDirection, glm::normalize(light_.direction));
        gl.Uniform(p.lightColor, glm::vec3(light_.color));
        gl.Uniform(p.ambient, glm::vec3(light_.ambient));
        gl.Uniform(p.cameraPosition, camera.Position());
        if (p.shininess >= 0) gl.Uniform(p.shininess, m.GetFloat("_Shininess"));
        if (p.specular >= 0) gl.Uniform(p.specular, m.GetFloat("_Specular"));
    }
    gl.Blend(m.Blend());
    gl.DepthTest(m.DepthTest());
    gl.DepthWrite(m.DepthWrite());
    gl.Cull(m.Culling());
    if (batch.mixed) gl.BindTexture(kGlyphUnit, *batch.glyphs);
    gl.BindTexture(0, *batch.texture);
    glDrawRangeElements(GL_TRIANGLES, batch.firstVertex, batch.lastVertex, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(std::uintptr_t(batch.firstIndex) * 4));
    ++stats_.drawCalls;
}

}  // namespace plat::render
