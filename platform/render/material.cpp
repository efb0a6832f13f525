/*
 * Keeps a material's values by name over defaults fixed for each built-in shader. Set writes the
 * material's own list; the getters and HasProperty go through Find, which looks there first and
 * then in ShaderProperties. Set, SetShader and SetCustom raise the version, by which a user of the
 * material can notice the change. MaterialSlot::Instance gets its private copy from Clone.
 */
#include "platform/render/material.h"

#include "platform/render/shader_programs.h"

namespace plat::render {

Material::Material(ShaderKind shader, std::string name) : name_(std::move(name)), shader_(shader) {
    SetShader(shader);
}

void Material::SetShader(ShaderKind shader) {
    shader_ = shader;
    // Only Lit turns depth testing and writing on; other kinds turn both off. Earlier SetDepthTest
    // and SetDepthWrite calls are overwritten, so make them after choosing the shader.
    depthTest_ = depthWrite_ = shader == ShaderKind::Lit;
    ++version_;
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->version_ = 0;
    return copy;
}

const std::vector<Material::Property>& Material::ShaderProperties(ShaderKind shader) {
    using P = Property;
    auto common = [](std::vector<P> extra) {
        std::vector<P> list = {P{"_MainTex", std::shared_ptr<Texture>()},
                               P{"_Color", Color(1.0f)},
                               P{"_Tint", Color(1.0f)},
                               P{"_Alpha", 1.0f},
                               P{"_Cutoff", 0.0f},
                               P{"_GlowColor", Color(0.0f)}};
        list.insert(list.end(), extra.begin(), extra.end());
        return list;
    };
    // Built once and never changed, so pointers that Find returns into these lists stay valid.
    static const std::vector<P> sprite = common({});
    static const std::vector<P> text = common({P{"_OutlineColor", Color(0, 0, 0, 1)}, P{"_OutlineWidth", 0.0f}});
    static const std::vector<P> lit = common({P{"_Shininess", 24.0f}, P{"_Specular", 0.25f}});
    static const std::vector<P> line = common({P{"_LineThickness", 1.0f}});
    static const std::vector<P> ribbon = common({P{"_LineThickness", 0.02f}});
    switch (shader) {
        case ShaderKind::Text:
            return text;
        case ShaderKind::Lit:
            return lit;
        case ShaderKind::Line:
            return line;
        case ShaderKind::Ribbon:
            return ribbon;
        default:
            return sprite;
    }
}

const MaterialValue* Material::Find(const std::string& name) const {
    for (const Property& p : properties_)
        if (p.name == name) return &p.value;
    for (const Property& p : ShaderProperties(shader_))
        if (p.name == name) return &p.value;
    return nullptr;
}

bool Material::HasProperty(const std::string& name) const {
    return Find(name) != nullptr || (custom_ && custom_->HasUniform(name));
}

void Material::Set(const std::string& name, MaterialValue value) {
    ++version_;
    for (Property& p : properties_) {
        if (p.name == name) {
            p.value = std::move(value);
            return;
        }
    }
    // May move the list's storage, so a pointer got from Value must not be kept across a Set.
    properties_.push_back({name, std::move(value)});
}

float Material::GetFloat(const std::string& name) const {
    const MaterialValue* v = Find(name);
    // A value set with another type still hides the default: after SetColor on "_Alpha" this gives
    // 0, not the default 1.
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : 0.0f;
}

Color Material::GetColor(const std::string& name) const {
    const MaterialValue* v = Find(name);
    return v && std::holds_alternative<Color>(*v) ? std::get<Color>(*v) : Color(0.0f);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    const MaterialValue* v = Find(name);
    return v && std::holds_alternative<std::shared_ptr<Texture>>(*v) ? std::get<std::shared_ptr<Texture>>(*v) : nullptr;
}

void Material::SetCustom(std::shared_ptr<const CustomShader> shader) {
    // Resets the depth flags to those of the base kind. Null only drops the effect; shader kind
    // and flags stay.
    if (shader) SetShader(shader->Base());
    custom_ = std::move(shader);
    ++version_;
}

const std::shared_ptr<Material>& MaterialSlot::Instance() {
    // Copied once, so later changes to the shared material don't reach the copy. Without a shared
    // material the result is null.
    if (!instance_ && shared_) instance_ = shared_->Clone();
    return instance_;
}

}  // namespace plat::render
