/*
 * Assembles GLSL programs from one vertex and one fragment source, which preprocessor switches
 * turn into the sprite, text, lit, line, ribbon and mixed variants. LinkProgram puts the version
 * line and a switch in front of both sources, appends an optional effect to the fragment stage,
 * links, and records the uniform locations in a ProgramUniforms. ShaderPrograms does this lazily,
 * when a program is first asked for, while CustomShader does it in its constructor. Both own the
 * GL program ids and give them up through DeleteProgram in their destructors, so everything here
 * needs a current GL context.
 */
#include "platform/render/shader_programs.h"

#include <GLES3/gl3.h>

#include <string>

namespace plat::render {

namespace {

// Has no version line of its own, since LinkProgram's header must come first. With LINE, a
// thickness of 1 leaves a vertex where it is and 3 moves it by twice its normal. With RIBBON, the
// normal holds the strip's direction and a_uv.y picks the side: at thickness 4, a y of 0 moves by
// -2 and a y of 1 by +2. A strip pointing straight at the viewer has no across direction, so it is
// left unwidened rather than divided by zero.
const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_normal;
uniform mat4 u_viewProjection;
uniform float u_lineThickness;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_normal;
out vec3 v_world;
#ifdef MIXED
flat out float v_source;
#endif
void main() {
    vec3 p = a_position;
#ifdef LINE
    // Lines keep their half-width extrusion in the normal; the thickness scales it.
    p += a_normal * (u_lineThickness - 1.0);
#endif
#ifdef RIBBON
    // The view direction in world space is the gradient of clip depth, for orthographic and perspective views
    // alike; the strip widens across its own direction within the plane facing the viewer.
    vec3 forward = vec3(u_viewProjection[0][2], u_viewProjection[1][2], u_viewProjection[2][2]);
    vec3 across = cross(a_normal, forward);
    float acrossLength = length(across);
    if (acrossLength > 1e-6) p += across / acrossLength * (a_uv.y - 0.5) * u_lineThickness;
#endif
    v_uv = a_uv;
    v_color = a_color;
    v_normal = a_normal;
    v_world = p;
#ifdef MIXED
    // The normal's z says what colours a vertex (see Renderer::BuildBatches): 0 the page, 2 a glyph's coverage, 3
    // nothing but the tint (a plain rectangle).
    v_source = a_normal.z > 2.5 ? 2.0 : a_normal.z > 1.5 ? 1.0 : 0.0;
#endif
    gl_Position = u_viewProjection * vec4(p, 1.0);
}
)";

// Each branch leaves the tint's alpha out of c, because the line after them applies it once
// together with u_alpha. An effect then sees the tinted colour before cutoff, light and glow, so
// its alpha decides what is discarded. The text outline takes the strongest of eight samples on a
// ring: coverage 0.2 with 0.9 nearby and an opaque outline gives alpha 0.9 and a colour one fifth
// tint. Effect is only declared ahead of main, as its body is appended after this source.
const char* kFragment = R"(
precision highp float;
uniform sampler2D u_mainTex;
uniform vec4 u_color;
uniform vec4 u_tint;
uniform float u_alpha;
uniform float u_cutoff;
uniform vec4 u_glow;
uniform int u_premultiplied;
#ifdef TEXT
uniform int u_alphaTexture;
uniform vec4 u_outlineColor;
uniform float u_outlineWidth;
uniform vec2 u_texelSize;
#endif
#ifdef LIT
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform float u_shininess;
uniform float u_specular;
#endif
#ifdef MIXED
uniform sampler2D u_glyphTex;
flat in float v_source;
#endif
uniform vec4 u_viewport;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;
in vec3 v_world;
out vec4 o_color;
#ifdef EFFECT
vec4 Effect(vec4 colour, vec2 uv);
#endif
void main() {
    vec4 tint = v_color * u_color * u_tint;
    float alpha = tint.a * u_alpha;
    vec4 c;
#ifdef TEXT
    if (u_alphaTexture == 1) {
        float coverage = texture(u_mainTex, v_uv).r;
        c = vec4(tint.rgb, coverage);
        if (u_outlineWidth > 0.0) {
            float around = coverage;
            vec2 step = u_texelSize * u_outlineWidth;
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * 0.78539816;
                around = max(around, texture(u_mainTex, v_uv + vec2(cos(a), sin(a)) * step).r);
            }
            c = vec4(mix(u_outlineColor.rgb, tint.rgb, coverage), max(coverage, around * u_outlineColor.a));
        }
    } else {
        c = texture(u_mainTex, v_uv);
    }
#elif defined(MIXED)
    // Sprites, coverage glyphs and plain rectangles in one draw: each vertex says what colours it, and each computes
    // its colour as its own program does (a plain rectangle as a sprite of the white texture, whose texels are 1).
    // Both textures are sampled outside the choice, where the sampling is well defined.
    vec4 page = texture(u_mainTex, v_uv);
    float coverage = texture(u_glyphTex, v_uv).r;
    c = v_source > 1.5 ? vec4(tint.rgb, 1.0) : v_source > 0.5 ? vec4(tint.rgb, coverage) : page * vec4(tint.rgb, 1.0);
#else
    c = texture(u_mainTex, v_uv) * vec4(tint.rgb, 1.0);
#endif
    if (u_premultiplied == 1) c *= alpha; else c.a *= alpha;
#ifdef EFFECT
    c = Effect(c, v_uv);
#endif
    if (c.a < u_cutoff) discard;
#ifdef LIT
    vec3 n = normalize(v_normal);
    vec3 l = normalize(-u_lightDirection);
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = normalize(l + normalize(u_cameraPosition - v_world));
    float spec = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), u_shininess) * u_specular : 0.0;
    c.rgb = c.rgb * (u_ambient + u_lightColor * diffuse) + u_lightColor * spec;
#endif
    c.rgb += u_glow.rgb * u_glow.a * (u_premultiplied == 1 ? c.a : 1.0);
    o_color = c;
}
)";

// Returns a shader the caller must delete. On failure the log is read before the shader is
// deleted, since the log goes with it; a log longer than the buffer is cut short.
GLuint Compile(GLenum type, const std::string& source, const char* what) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw GraphicsError(fmt::format("the {} shader does not compile: {}", what, log));
    }
    return shader;
}

// The switch that selects a kind's branches in both sources. No branch tests SPRITE: it stands for
// the plain path that remains when the others are off. LINE and RIBBON change only the vertex
// stage, TEXT and LIT only the fragment stage.
const char* Define(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Text:
            return "TEXT";
        case ShaderKind::Lit:
            return "LIT";
        case ShaderKind::Line:
            return "LINE";
        case ShaderKind::Ribbon:
            return "RIBBON";
        default:
            return "SPRITE";
    }
}

}  // namespace

// Both stages get the same header, so that their in and out variables agree, as with v_source
// under MIXED. A define that is given replaces the kind's switch altogether, and the kind then has
// no influence on the result.
ProgramUniforms LinkProgram(ShaderKind kind, const std::string& effect, const std::string& what, const char* define) {
    std::string header = fmt::format("#version 300 es\n#define {}\n", define ? define : Define(kind));
    if (!effect.empty()) header += "#define EFFECT\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, header + kVertex, what.c_str());
    // The line directive restarts the numbering, so that a compile error inside an effect is
    // reported at the effect's own line rather than at its place in the joined source.
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + kFragment + "\n#line 1\n" + effect, what.c_str());
    ProgramUniforms u;
    u.program = glCreateProgram();
    glAttachShader(u.program, vs);
    glAttachShader(u.program, fs);
    glLinkProgram(u.program);
    // Deleting an attached shader only marks it: GL frees it when the program goes, so nothing has
    // to keep vs and fs.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(u.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(u.program, sizeof log, nullptr, log);
        throw GraphicsError(fmt::format("the {} program does not link: {}", what, log));
    }
    // A uniform that this variant does not declare or use gets -1, which GL's uniform setters
    // ignore. The sprite program, for instance, has -1 for u_outlineColor, and u_viewport has a
    // location only when an effect reads it.
    auto at = [&](const char* name) { return glGetUniformLocation(u.program, name); };
    u.viewport = at("u_viewport");
    u.viewProjection = at("u_viewProjection");
    u.mainTex = at("u_mainTex");
    u.color = at("u_color");
    u.tint = at("u_tint");
    u.alpha = at("u_alpha");
    u.cutoff = at("u_cutoff");
    u.glow = at("u_glow");
    u.premultiplied = at("u_premultiplied");
    u.alphaTexture = at("u_alphaTexture");
    u.outlineColor = at("u_outlineColor");
    u.outlineWidth = at("u_outlineWidth");
    u.texelSize = at("u_texelSize");
    u.lineThickness = at("u_lineThickness");
    u.lightDirection = at("u_lightDirection");
    u.lightColor = at("u_lightColor");
    u.ambient = at("u_ambient");
    u.cameraPosition = at("u_cameraPosition");
    u.shininess = at("u_shininess");
    u.specular = at("u_specular");
    u.glyphTex = at("u_glyphTex");
    // Sampler units are program state and glUniform1i writes to the program in use, so this one
    // must be made current first. It stays current after the return, which matters to a caller
    // that remembers what was bound.
    glUseProgram(u.program);
    glUniform1i(u.mainTex, 0);
    if (u.glyphTex >= 0) glUniform1i(u.glyphTex, kGlyphUnit);

    // The effect's own uniforms: everything not named u_*.
    GLint count = 0;
    // Lists active uniforms only: one that an effect declares but never uses may be dropped by the
    // linker, and then has no entry in extras.
    glGetProgramiv(u.program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(u.program, GLuint(i), sizeof name, nullptr, &size, &type, name);
        // The prefix is what separates the built-in uniforms from an effect's own, so an effect
        // uniform named u_something would not reach extras.
        if (std::string_view(name).starts_with("u_")) continue;
        ProgramUniforms::Extra extra;
        extra.name = name;
        extra.location = at(name);
        if (type == GL_FLOAT) {
            extra.type = ProgramUniforms::Extra::Type::Float;
        } else if (type == GL_FLOAT_VEC4) {
            extra.type = ProgramUniforms::Extra::Type::Color;
        } else if (type == GL_SAMPLER_2D) {
            extra.type = ProgramUniforms::Extra::Type::Texture;
        } else {
            // ProgramUniforms does not delete its program when it goes out of scope, so it is
            // deleted by hand before the throw.
            glDeleteProgram(u.program);
            throw GraphicsError(
                fmt::format("the {} shader: uniform {} must be a float, vec4 or sampler2D", what, name));
        }
        u.extras.push_back(std::move(extra));
    }
    return u;
}

// An id of 0 means never linked. The struct is copyable and keeps its id after this call, so just
// one holder may delete it.
void DeleteProgram(const ProgramUniforms& program) {
    if (program.program) glDeleteProgram(program.program);
}

// Members are initialised in the order they are declared, so name_ is already filled when
// LinkProgram reads it for its messages; program_ must stay declared after it.
CustomShader::CustomShader(std::string name, ShaderKind base, const std::string& effect)
    : name_(std::move(name)), base_(base), program_(LinkProgram(base, effect, name_)) {}

CustomShader::~CustomShader() {
    DeleteProgram(program_);
}

bool CustomShader::HasUniform(const std::string& name) const {
    for (const auto& e : program_.extras)
        if (e.name == name) return true;
    return false;
}

// The names serve error messages and are indexed by the enum's value, so they must follow the
// order of ShaderKind. When linking throws, the slot keeps its id of 0 and the next call tries
// again. The returned reference stays good for the life of this object, as the array never moves
// its elements.
const ProgramUniforms& ShaderPrograms::Get(ShaderKind kind) {
    static constexpr std::array<const char*, kShaderKindCount> kNames = {"sprite", "text", "lit", "line", "ribbon"};
    ProgramUniforms& program = programs_.at(std::size_t(kind));
    if (!program.program) program = LinkProgram(kind, {}, kNames[std::size_t(kind)]);
    return program;
}

// The Sprite kind passed here only fills the parameter, since MIXED takes the place of its switch.
// The result has a glyphTex location, which LinkProgram ties to kGlyphUnit.
const ProgramUniforms& ShaderPrograms::SpritesAndGlyphs() {
    if (!mixed_.program) mixed_ = LinkProgram(ShaderKind::Sprite, {}, "sprite and glyph", "MIXED");
    return mixed_;
}

// Kinds never asked for still hold 0 and are passed over.
ShaderPrograms::~ShaderPrograms() {
    for (const ProgramUniforms& p : programs_) DeleteProgram(p);
    DeleteProgram(mixed_);
}

}  // namespace plat::render
