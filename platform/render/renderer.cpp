#include "platform/render/renderer.h"

#include "platform/render/shader_programs.h"
#include "platform/render/texture_residency.h"

#include <GLES3/gl3.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstddef>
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

Renderer::Renderer() : batches_(std::make_unique<std::vector<Batch>>()) {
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
    for (std::uint32_t i : order_) {
        const DrawRecord& r = records[i];
        const Texture* texture = r.texture ? r.texture : white_.get();
        int mask = r.mask >= 0 && r.mask < int(masks.size()) ? r.mask : -1;
        glm::vec4& rect = viewRects_[i];
        const bool bounded = r.boundsRadius >= 0.0f && ViewRect(viewProjection, r.boundsMin, r.boundsMax, rect);
        nextInBatch_[i] = kNoRecord;
        Batch* join = nullptr;
        for (int b = int(batches.size()) - 1, looked = 0; b >= 0 && looked < kBatchLookBack; --b, ++looked) {
            Batch& batch = batches[std::size_t(b)];
            if (batch.material == r.material && batch.texture == texture && batch.mask == mask) {
                join = &batch;
                break;
            }
            if (!bounded || covers(batch, rect)) break;
        }
        if (join) {
            nextInBatch_[join->lastRecord] = i;
            join->lastRecord = i;
            ++join->records;
            if (bounded) {
                join->covers = Union(join->covers, rect);
            } else {
                join->coversAll = true;
            }
        } else {
            Batch batch{r.material, texture, mask};
            batch.firstRecord = batch.lastRecord = i;
            batch.records = 1;
            batch.covers = rect;
            batch.coversAll = !bounded;
            batches.push_back(batch);
        }
        stats_.vertices += int(r.vertexCount);
    }
    for (Batch& batch : batches) {
        batch.firstIndex = std::uint32_t(cameraIndices_.size());
        const auto first = std::uint32_t(cameraVertices_.size());
        BeginCopyRun();
        for (std::uint32_t k = batch.firstRecord; k != kNoRecord; k = nextInBatch_[k]) {
            const DrawRecord& r = records[k];
            CopyVertices(indices.subspan(r.firstIndex, r.indexCount), vertices);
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

    glBindFramebuffer(GL_FRAMEBUFFER, camera.Target() ? camera.Target()->Framebuffer() : 0);
    Rect px = camera.PixelViewport();
    GLint x = GLint(std::lround(px.x)), y = GLint(std::lround(px.y));
    GLsizei w = GLsizei(std::lround(px.width)), h = GLsizei(std::lround(px.height));
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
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
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cameraVertices_.size() * sizeof(Vertex)), cameraVertices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cameraIndices_.size() * sizeof(std::uint32_t)),
                 cameraIndices_.data(), GL_STREAM_DRAW);
    currentMask_ = -1;
    for (const Batch& batch : *batches_) {
        if (batch.mask != currentMask_) ApplyMask(batch.mask, camera);
        DrawBatch(batch, camera);
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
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

void SetColor(int location, const Color& c) {
    if (location >= 0) glUniform4f(location, c.x, c.y, c.z, c.w);
}

void SetFloat(int location, float v) {
    if (location >= 0) glUniform1f(location, v);
}

}  // namespace

// Draws the chain of masks into the stencil, outermost first, each only where the ones outside it passed.
void Renderer::ApplyMask(int mask, const Camera& camera) {
    currentMask_ = mask;
    if (mask < 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    auto masks = items_.Masks();
    std::vector<int> chain;
    for (int m = mask; m >= 0; m = masks[std::size_t(m)].parent) chain.push_back(m);
    std::reverse(chain.begin(), chain.end());

    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    const ProgramUniforms& p = programs_->Get(ShaderKind::Sprite);
    glUseProgram(p.program);
    glm::mat4 vp = camera.ViewProjection();
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &vp[0][0]);
    SetColor(p.color, Color(1.0f));
    SetColor(p.tint, Color(1.0f));
    SetColor(p.glow, Color(0.0f));
    SetFloat(p.alpha, 1.0f);
    glUniform1i(p.premultiplied, 0);
    for (std::size_t level = 0; level < chain.size(); ++level) {
        const MaskRecord& m = masks[std::size_t(chain[level])];
        SetFloat(p.cutoff, std::max(m.cutoff, 0.001f));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, UseTexture(*(m.texture ? m.texture : white_.get())));
        glStencilFunc(GL_EQUAL, GLint(level), 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        const auto [firstVertex, lastVertex] = maskVertices_[std::size_t(chain[level])];
        glDrawRangeElements(GL_TRIANGLES, firstVertex, lastVertex, GLsizei(m.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(std::uintptr_t(maskOffsets_[std::size_t(chain[level])]) * 4));
        ++stats_.drawCalls;
        ++stats_.maskDraws;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, GLint(chain.size()), 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

std::shared_ptr<const CustomShader> Renderer::CompileShader(const std::string& name, ShaderKind base,
                                                            const std::string& effect) {
    return std::make_shared<const CustomShader>(name, base, effect);
}

// Sets an effect's own uniforms from the material; textures go to units 1 and up.
void Renderer::SetEffectUniforms(const ProgramUniforms& p, const Material& m) {
    GLint unit = 1;
    for (const ProgramUniforms::Extra& extra : p.extras) {
        const MaterialValue* value = m.Value(extra.name);
        switch (extra.type) {
            case ProgramUniforms::Extra::Type::Float:
                glUniform1f(extra.location,
                            value && std::holds_alternative<float>(*value) ? std::get<float>(*value) : 0.0f);
                break;
            case ProgramUniforms::Extra::Type::Color: {
                Color c = value && std::holds_alternative<Color>(*value) ? std::get<Color>(*value) : Color(0.0f);
                glUniform4f(extra.location, c.x, c.y, c.z, c.w);
                break;
            }
            case ProgramUniforms::Extra::Type::Texture: {
                const Texture* t = nullptr;
                if (value && std::holds_alternative<std::shared_ptr<Texture>>(*value))
                    t = std::get<std::shared_ptr<Texture>>(*value).get();
                glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D, UseTexture(*(t ? t : white_.get())));
                glUniform1i(extra.location, unit++);
                break;
            }
        }
    }
}

void Renderer::DrawBatch(const Batch& batch, const Camera& camera) {
    const Material& m = batch.material ? *batch.material : *defaults_[0];
    const ProgramUniforms& p = m.Custom() ? m.Custom()->Program() : programs_->Get(m.Shader());
    glUseProgram(p.program);
    if (p.viewport >= 0) {
        Rect v = camera.PixelViewport();
        glUniform4f(p.viewport, v.x, v.y, v.width, v.height);
    }
    if (!p.extras.empty()) SetEffectUniforms(p, m);
    glm::mat4 vp = camera.ViewProjection();
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &vp[0][0]);
    SetColor(p.color, m.GetColor("_Color"));
    SetColor(p.tint, m.GetColor("_Tint"));
    SetColor(p.glow, m.GetColor("_GlowColor"));
    SetFloat(p.alpha, m.GetFloat("_Alpha"));
    SetFloat(p.cutoff, m.GetFloat("_Cutoff"));
    glUniform1i(p.premultiplied, m.Blend() == BlendMode::Premultiplied ? 1 : 0);
    if (m.Shader() == ShaderKind::Text) {
        glUniform1i(p.alphaTexture, batch.texture->Format() == TextureFormat::Alpha8 ? 1 : 0);
        SetColor(p.outlineColor, m.GetColor("_OutlineColor"));
        SetFloat(p.outlineWidth, m.GetFloat("_OutlineWidth"));
        glUniform2f(p.texelSize, 1.0f / float(batch.texture->Width()), 1.0f / float(batch.texture->Height()));
    } else if (m.Shader() == ShaderKind::Line || m.Shader() == ShaderKind::Ribbon) {
        SetFloat(p.lineThickness, m.GetFloat("_LineThickness"));
    } else if (m.Shader() == ShaderKind::Lit) {
        glm::vec3 d = glm::normalize(light_.direction);
        glUniform3f(p.lightDirection, d.x, d.y, d.z);
        glUniform3f(p.lightColor, light_.color.x, light_.color.y, light_.color.z);
        glUniform3f(p.ambient, light_.ambient.x, light_.ambient.y, light_.ambient.z);
        glm::vec3 eye = camera.Position();
        glUniform3f(p.cameraPosition, eye.x, eye.y, eye.z);
        SetFloat(p.shininess, m.GetFloat("_Shininess"));
        SetFloat(p.specular, m.GetFloat("_Specular"));
    }
    SetBlend(m.Blend());
    if (m.DepthTest()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(m.DepthWrite() ? GL_TRUE : GL_FALSE);
    if (m.Culling() == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(m.Culling() == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, UseTexture(*batch.texture));
    glDrawRangeElements(GL_TRIANGLES, batch.firstVertex, batch.lastVertex, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(std::uintptr_t(batch.firstIndex) * 4));
    ++stats_.drawCalls;
}

}  // namespace plat::render
