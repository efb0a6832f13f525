// The built-in GLSL ES 3 programs and their uniform locations. Internal to the renderer.
#pragma once

#include "platform/render/material.h"

#include <array>
#include <cstdint>

namespace plat::render {

struct ProgramUniforms {
    std::uint32_t program = 0;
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
};

class ShaderPrograms {
  public:
    // Compiles and links all programs; throws GraphicsError with the compiler's log on failure.
    ShaderPrograms();
    ~ShaderPrograms();
    ShaderPrograms(const ShaderPrograms&) = delete;
    ShaderPrograms& operator=(const ShaderPrograms&) = delete;

    const ProgramUniforms& Get(ShaderKind kind) const { return programs_[std::size_t(kind)]; }

  private:
    std::array<ProgramUniforms, 4> programs_;
};

}  // namespace plat::render
