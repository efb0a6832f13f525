// The built-in GLSL ES 3 programs and their uniform locations. Internal to the renderer.
#pragma once

#include "platform/render/material.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::render {

struct ProgramUniforms {
    // A uniform of an effect, set from the material property of the same name.
    struct Extra {
        std::string name;
        int location = -1;
        enum class Type { Float, Color, Texture } type = Type::Float;
    };
    std::uint32_t program = 0;
    int viewport = -1;
    int viewProjection = -1;
    int mainTex = -1;
    int color = -1;
    int tint = -1;
    int alpha = -1;
    int cutoff = -1;
    int glow = -1;
    int premultiplied = -1;
    int alphaTexture = -1;
    int outlineColor = -1;
    int outlineWidth = -1;
    int texelSize = -1;
    int lineThickness = -1;
    int lightDirection = -1;
    int lightColor = -1;
    int ambient = -1;
    int cameraPosition = -1;
    int shininess = -1;
    int specular = -1;
    int glyphTex = -1;
    std::vector<Extra> extras;
};

// The texture unit of the glyph atlas in the program that draws sprites and glyphs together.
inline constexpr int kGlyphUnit = 1;

// Compiles a built-in program, with an effect function when `effect` is not empty. `define` replaces the kind's own
// switch of the shared source.
ProgramUniforms LinkProgram(ShaderKind kind, const std::string& effect, const std::string& what,
                            const char* define = nullptr);
void DeleteProgram(const ProgramUniforms& program);

class ShaderPrograms {
  public:
    ShaderPrograms() = default;
    ~ShaderPrograms();
    ShaderPrograms(const ShaderPrograms&) = delete;
    ShaderPrograms& operator=(const ShaderPrograms&) = delete;

    // The program of a kind, compiled and linked when first asked for: a screen that never draws lit meshes or
    // lines holds none of the driver's code for them. Throws GraphicsError with the compiler's log on failure.
    const ProgramUniforms& Get(ShaderKind kind);
    // The sprite program that also reads coverage glyphs from a second texture (kGlyphUnit), for a batch of default
    // sprites, default text and plain rectangles: each vertex whose normal has a z of 2 is a glyph's, and is coloured
    // as the text program colours it; one of 3 is a plain rectangle's, coloured by its tint alone; one of 0 a sprite's.
    const ProgramUniforms& SpritesAndGlyphs();

  private:
    std::array<ProgramUniforms, kShaderKindCount> programs_;
    ProgramUniforms mixed_;
};

}  // namespace plat::render

namespace plat::render {

// A built-in program with an effect function added; see Renderer::CompileShader.
class CustomShader {
  public:
    // Compiles; throws GraphicsError with the compiler's log, naming the shader, on failure.
    CustomShader(std::string name, ShaderKind base, const std::string& effect);
    ~CustomShader();
    CustomShader(const CustomShader&) = delete;
    CustomShader& operator=(const CustomShader&) = delete;

    const std::string& Name() const { return name_; }
    ShaderKind Base() const { return base_; }
    const ProgramUniforms& Program() const { return program_; }
    // True when the effect declares a uniform of that name.
    bool HasUniform(const std::string& name) const;

  private:
    std::string name_;
    ShaderKind base_;
    ProgramUniforms program_;
};

}  // namespace plat::render
