// Materials: a built-in shader, a blend mode and named properties (floats, colours, textures).
#pragma once

#include "platform/render/render_types.h"
#include "platform/render/texture.h"

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace plat::render {

// The built-in programs.
//  Sprite: texture x vertex colour x _Color x _Tint; alpha x _Alpha; discard below _Cutoff; plus _GlowColor.
//  Text:   like Sprite; an Alpha8 texture gives coverage, an Rgba8 one colour glyphs; _OutlineColor and
//          _OutlineWidth (in texels) draw an outline around alpha glyphs.
//  Lit:    Sprite's terms lit by the renderer's one directional light and ambient colour; depth tested.
//  Line:   Sprite's terms; the ribbon is widened in the vertex stage by _LineThickness.
//  Ribbon: Sprite's terms for meshes of zero-width strips: each vertex pair sits on one point, the normal holds the
//          strip's direction and uv.y its side (0 or 1); the vertex stage pushes the pair apart across the direction,
//          in the view plane, to _LineThickness world units.
// Each can be extended with an effect function (Renderer::CompileShader).
enum class ShaderKind { Sprite, Text, Lit, Line, Ribbon };
inline constexpr std::size_t kShaderKindCount = 5;

// Alpha: source over; Additive: adds source x alpha; Premultiplied: colours already carry their alpha;
// Opaque: writes colour as is.
enum class BlendMode { Alpha, Additive, Premultiplied, Opaque };

// Which faces of a closed mesh are skipped: Back the ones turned away from the camera, Front the ones turned towards
// it. A face is turned towards the camera when its corners run counter-clockwise on the screen, as those of a mesh
// seen from outside do (Mesh::Cube, the dice).
enum class CullMode { Off, Back, Front };

using MaterialValue = std::variant<float, Color, std::shared_ptr<Texture>>;

class CustomShader;

// A material is shared by every item that draws with it. Items that need their own values use a copy (see
// MaterialSlot); a copy never batches with its original.
class Material {
  public:
    explicit Material(ShaderKind shader = ShaderKind::Sprite, std::string name = {});
    static std::shared_ptr<Material> Make(ShaderKind shader, std::string name = {}) {
        return std::make_shared<Material>(shader, std::move(name));
    }
    // A new material with the same shader, blend, flags and property values.
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    ShaderKind Shader() const { return shader_; }
    // Swapping the shader keeps the properties; a new shader may read them differently.
    void SetShader(ShaderKind shader);
    // A program made by Renderer::CompileShader, used in place of the built-in one; null for the built-in one.
    const std::shared_ptr<const CustomShader>& Custom() const { return custom_; }
    void SetCustom(std::shared_ptr<const CustomShader> shader);
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; }
    bool DepthTest() const { return depthTest_; }
    void SetDepthTest(bool on) { depthTest_ = on; }
    bool DepthWrite() const { return depthWrite_; }
    void SetDepthWrite(bool on) { depthWrite_ = on; }
    // Off by default: sprites and text are drawn from either side.
    CullMode Culling() const { return culling_; }
    void SetCulling(CullMode culling) { culling_ = culling; }

    // True when the shader (or its effect) reads the property, or a value was set under that name.
    bool HasProperty(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { Set(name, value); }
    void SetColor(const std::string& name, const Color& value) { Set(name, value); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> value) { Set(name, std::move(value)); }
    // The value, the shader's default when unset, else 0 / transparent black / null.
    float GetFloat(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    // The value set under a name, else the shader's default, else null.
    const MaterialValue* Value(const std::string& name) const { return Find(name); }
    // The main texture, used when an item brings none of its own.
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }

    struct Property {
        std::string name;
        MaterialValue value;
    };
    const std::vector<Property>& Properties() const { return properties_; }
    // Counts changes, so that the renderer uploads uniforms only when something changed.
    std::uint64_t Version() const { return version_; }

    // The properties that a built-in shader reads, with their defaults.
    static const std::vector<Property>& ShaderProperties(ShaderKind shader);

  private:
    void Set(const std::string& name, MaterialValue value);
    const MaterialValue* Find(const std::string& name) const;
    std::string name_;
    ShaderKind shader_;
    std::shared_ptr<const CustomShader> custom_;
    BlendMode blend_ = BlendMode::Alpha;
    bool depthTest_ = false;
    bool depthWrite_ = false;
    CullMode culling_ = CullMode::Off;
    std::vector<Property> properties_;
    std::uint64_t version_ = 0;
};

// A renderer's material: the shared one until someone asks to change it, then a private copy.
class MaterialSlot {
  public:
    MaterialSlot() = default;
    explicit MaterialSlot(std::shared_ptr<Material> shared) : shared_(std::move(shared)) {}

    // The material shared with other renderers.
    const std::shared_ptr<Material>& Shared() const { return shared_; }
    // Sets the shared material and drops any private copy.
    void SetShared(std::shared_ptr<Material> shared) {
        shared_ = std::move(shared);
        instance_.reset();
    }
    // This renderer's own copy, made on first call.
    const std::shared_ptr<Material>& Instance();
    bool HasInstance() const { return instance_ != nullptr; }
    // What draws: the copy if there is one, else the shared material.
    const std::shared_ptr<Material>& Current() const { return instance_ ? instance_ : shared_; }

  private:
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> instance_;
};

}  // namespace plat::render
