// The renderer: a per-frame draw list, sorted and batched for each camera, drawn with OpenGL ES 3.
//
// Using it, once a frame:
//
//     auto device = GraphicsDevice::Create({.offscreen = true, .pixelSize = {540, 960}});
//     Renderer renderer;                                // needs the device's context current
//     renderer.BeginFrame(device->DrawableSize());      // empties the draw list
//     SpriteItem s;  s.SetSprite(atlas->Get("coin"));  s.transform = ...;
//     renderer.Items().AddSprite(s);                    // also AddNineSlice, AddFilled, AddMesh, AddLine, AddText
//     renderer.RenderCameras({&boardCamera, &diceCamera, &uiCamera});   // by depth; or Render(camera)
//     device->Present();                                // or device->Screenshot() first
//
// The scene walks its objects and adds one item per renderer; items name their material (shared, or a copy
// from MaterialSlot::Instance()), sorting layer, order in layer, culling layer (0..31) and mask. Each camera
// draws the items whose layer is in its culling mask and whose bounds touch its view, sorted by sorting layer, then
// order in layer, then distance from the camera (far first), then the order they were added. Consecutive items with the
// same material, texture and mask become one draw call. Masks (DrawList::AddMask) are stencil shapes, nested through
// their parent. A camera with a RenderTexture target draws into it; its ColorTexture() can then be drawn as any
// texture, or read back with ReadPixels(). Game effects (reveals, tints, full-screen masks) are a built-in program
// plus a small effect function (CompileShader) whose uniforms come from material properties of the same names.
//
// The parts: Image (PNG), Texture and RenderTexture, TextureAtlas and Sprite, Material and MaterialSlot,
// Mesh, Camera (projections, screen and world conversion, rays, frustum), DrawList (the items), and
// GraphicsDevice (the window or off-screen surface). No GL or SDL type appears in these headers; all GL calls
// live in graphics_device.cpp, texture.cpp, shader_programs.cpp and renderer.cpp.
#pragma once

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace plat::render {

class ShaderPrograms;
class CustomShader;
struct ProgramUniforms;

// What the last frame cost.
struct FrameStats {
    int cameras = 0;
    int items = 0;      // records drawn, summed over cameras
    int batches = 0;    // merged groups of items
    int drawCalls = 0;  // every draw, mask shapes included
    int vertices = 0;   // vertices of the drawn items, summed over cameras
    int maskDraws = 0;
};

// The one light of lit materials: a direction it shines along, its colour, and the ambient term.
struct DirectionalLight {
    glm::vec3 direction = glm::normalize(glm::vec3(0.45f, -0.6f, 0.65f));  // from the upper left, into the scene
    Color color{0.85f, 0.82f, 0.75f, 1.0f};
    Color ambient{0.35f, 0.35f, 0.4f, 1.0f};
};

// Sorting layers by name; items carry the layer's value, and lower values draw first.
class SortingLayers {
  public:
    SortingLayers();
    // Appends a layer above the existing ones, or returns the value of an existing one.
    int Add(const std::string& name);
    // The value of a named layer; throws std::out_of_range naming it when unknown.
    int Value(const std::string& name) const;
    const std::vector<std::string>& Names() const { return names_; }

  private:
    std::vector<std::string> names_;
};

class Renderer {
  public:
    // Compiles the built-in programs; needs a current GL context. Throws GraphicsError on failure.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a frame for a screen of this many pixels: empties the draw list and the stats.
    void BeginFrame(glm::ivec2 screenPixels);
    DrawList& Items() { return items_; }
    // Empties the draw list in the middle of a frame, so that a later pass (the UI overlay) draws only what it adds.
    void ClearItems();
    // The screen size given to BeginFrame.
    glm::ivec2 ScreenSize() const { return screen_; }
    // Draws one camera's view of the current items.
    void Render(Camera& camera);
    // Draws the enabled cameras in increasing depth.
    void RenderCameras(std::span<Camera* const> cameras);
    void RenderCameras(std::initializer_list<Camera*> cameras) {
        RenderCameras(std::span<Camera* const>(cameras.begin(), cameras.size()));
    }

    // The processor's share of Render without any GL call: choosing, sorting and batching one camera's items.
    // Render calls it; it is public so that its cost can be measured apart from the driver's. Returns the batches.
    //
    // Items draw in sorted order, except that an item joins an earlier batch of its material, texture and mask when
    // nothing drawn in between covers any of the same part of the view: then the order of the two cannot show, and
    // a label over each of a row of buttons draws as one batch of buttons and one of labels. Items of the default
    // sprite material and coverage glyphs of the default text material count as one material of two textures, so the
    // labels join the buttons: one batch.
    int BuildBatches(Camera& camera);

    const FrameStats& Stats() const { return stats_; }
    SortingLayers& Layers() { return layers_; }
    const DirectionalLight& Light() const { return light_; }
    void SetLight(const DirectionalLight& light) { light_ = light; }
    // The material that items of a kind use when they name none.
    const std::shared_ptr<Material>& DefaultMaterial(ShaderKind kind) const { return defaults_[std::size_t(kind)]; }
    // Makes a program from a built-in one and an effect: GLSL ES 3 source that defines
    //     vec4 Effect(vec4 colour, vec2 uv)
    // and may declare uniforms of type float, vec4 and sampler2D; the built-in program's colour (alpha applied)
    // goes through it before the cutoff test. Each uniform is set from the material property of the same name
    // (uniform float _Mod; uniform sampler2D _Mask;). `u_viewport` (x, y, width, height in pixels) gives screen
    // positions: (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw. Throws GraphicsError with the compiler's log.
    std::shared_ptr<const CustomShader> CompileShader(const std::string& name, ShaderKind base,
                                                      const std::string& effect);
    // Compiles the programs of these kinds now, and on the next camera drawn to the screen has the driver make ready
    // what it needs to draw each with its default material over every sampler state of the live textures, drawing
    // nothing: the software driver builds a program for each pair it first meets, a stall of its own in the frame
    // that first shows one. A screen calls it once its art is up, ahead of play.
    void PrepareDraws(std::initializer_list<ShaderKind> kinds);
    // A 1x1 white texture, drawn where an item has no texture.
    const std::shared_ptr<Texture>& WhiteTexture() const { return white_; }

    // Drawing only what changed, for a window whose screen often stands still. The cameras that draw to the screen
    // then draw into a picture of the renderer's own, and only at FinishFrame: each batch is compared with the same
    // batch of the frame before (its vertices, material, textures and mask, the camera's view), and only the part of
    // the screen that the changed ones covered, then or now, is drawn again, then the picture is copied to the screen.
    // The picture is the same to the pixel as one drawn whole. Cameras with a target draw at once, as ever.
    void SetDrawChangesOnly(bool on);
    bool DrawsChangesOnly() const { return changesOnly_; }
    // Ends a frame begun with BeginFrame. Drawing only what changed, it draws the changed part and returns whether the
    // screen must show a new picture: false when nothing changed and `mustShow` is false, and then the last picture
    // on screen is still right and nothing needs presenting. Otherwise it returns true.
    bool FinishFrame(bool mustShow);
    // The screen's part that the last FinishFrame drew, (x0, y0, x1, y1) in pixels from the lower left; empty (x0 >=
    // x1) when none.
    glm::ivec4 LastDrawnPart() const { return lastDrawn_; }

  private:
    struct Batch;
    struct Pass;
    struct PassLook;
    class GlState;
    void DrawPass(const Pass& pass, std::uint32_t framebuffer, const glm::ivec4* part);
    void KeepPass(const Camera& camera, bool prepare);
    void LookAt(const Pass& pass, PassLook& look) const;
    void BeginCopyRun();
    void CopyVertices(std::span<const std::uint32_t> indices, std::span<const Vertex> vertices);
    void DrawBatch(const Batch& batch, const Camera& camera);
    void DrawDrafts(std::uint32_t firstIndex, const Camera& camera);
    bool DefaultsDrawAlike() const;
    void SetEffectUniforms(const ProgramUniforms& program, const Material& material);
    void ApplyMask(int mask, const Pass& pass);

    DrawList items_;
    FrameStats stats_;
    SortingLayers layers_;
    DirectionalLight light_;
    std::unique_ptr<ShaderPrograms> programs_;
    std::vector<ShaderKind> draftKinds_;  // see PrepareDraws
    std::array<std::shared_ptr<Material>, kShaderKindCount> defaults_;
    std::shared_ptr<Texture> white_;
    glm::ivec2 screen_{0, 0};
    std::uint32_t vertexArray_ = 0;
    std::uint32_t vertexBuffer_ = 0;
    std::uint32_t indexBuffer_ = 0;
    std::vector<std::uint32_t> order_;          // scratch: record indices of one camera, sorted
    std::vector<float> depth_;                  // scratch: view depth per record
    std::vector<std::uint32_t> cameraIndices_;  // scratch: one camera's indices in draw order
    std::vector<std::uint32_t> maskOffsets_;    // scratch: where each mask's indices start in cameraIndices_
    std::vector<Vertex> cameraVertices_;        // scratch: one camera's vertices, a run for each batch and mask
    std::vector<std::pair<std::uint32_t, std::uint32_t>> maskVertices_;  // scratch: each mask's run, first to last
    std::vector<std::uint32_t> copiedIn_;          // scratch: per vertex of the list, the run it was last copied in
    std::vector<std::uint32_t> copiedTo_;          // scratch: per vertex of the list, its place in cameraVertices_ then
    std::uint32_t copyStamp_ = 0;                  // the current run
    std::vector<glm::vec4> viewRects_;             // scratch: per record, what it covers of the view (x0, y0, x1, y1)
    std::vector<std::uint32_t> nextInBatch_;       // scratch: per record, the next record of its batch
    std::unique_ptr<std::vector<Batch>> batches_;  // scratch: one camera's batches
    std::unique_ptr<GlState> gl_;                  // what the context was last set to in this camera's pass
    std::size_t vertexCapacity_ = 0;               // bytes allocated for the vertex buffer
    std::size_t indexCapacity_ = 0;                // bytes allocated for the index buffer
    int currentMask_ = -1;
    // Drawing only what changed (SetDrawChangesOnly): the frame's screen passes, kept until FinishFrame (a pool:
    // the first keptPasses_ are this frame's), what the last frame's looked like, and the picture they draw into.
    bool changesOnly_ = false;
    std::vector<std::unique_ptr<Pass>> passes_;
    std::size_t keptPasses_ = 0;
    std::vector<PassLook> lastLooks_;
    std::vector<PassLook> looks_;
    std::uint32_t pictureFramebuffer_ = 0;
    std::uint32_t pictureColour_ = 0;
    std::uint32_t pictureDepth_ = 0;
    glm::ivec2 pictureSize_{0, 0};
    bool pictureWhole_ = false;  // the picture holds the last frame's whole picture
    glm::ivec4 lastDrawn_{0, 0, 0, 0};
};

}  // namespace plat::render
