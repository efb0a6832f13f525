// Small images laid over key strings of a text (":gold:" becomes a coin), placed exactly over the key's characters,
// which can be collapsed so that only the image shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite_library.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_text.h"

namespace plat::render {
class Material;
}  // namespace plat::render

namespace kestrel::ui {

// One key and the image that stands for it.
struct TextIconDef {
    std::string key;  // matched exactly, case and all
    plat::render::SpriteRef icon;
    glm::vec2 scale{1.0f, 1.0f};  // of the key's width and height
    glm::vec2 pivot{0.5f, 0.5f};
    bool skipTextColoring = false;  // always drawn white

    const std::string& Key() const { return key; }
    const plat::render::SpriteRef& Icon() const { return icon; }
    glm::vec2 Scale() const { return scale; }
    glm::vec2 Pivot() const { return pivot; }
    bool SkipTextColoring() const { return skipTextColoring; }
};

// The keys of a text's icons, applied in list order.
struct TextIconDefinitions {
    std::vector<TextIconDef> definitions;

    auto begin() const { return definitions.begin(); }
    auto end() const { return definitions.end(); }
};

class TextIcons : public plat::Component, public plat::ITextMeshModifier {
  public:
    struct TextIconReplacement {
        plat::render::SpriteRef icon;
        glm::vec2 pos{0.0f};  // in the text's own space
        glm::vec2 size{0.0f};
        glm::vec2 pivot{0.5f};
        glm::vec4 color{1.0f};
    };

    std::shared_ptr<TextIconDefinitions> definitions;
    bool hideKeyFromText = true;
    bool useTextColor = false;
    // The colour of an image is that of its key's first character (a rich-text colour) rather than the text's.
    bool useRichTextColorTags = false;
    std::shared_ptr<plat::render::Material> customMaterial;

    void SetDefinitions(std::shared_ptr<TextIconDefinitions> value);

    // Finds the keys in the text's glyph quads, notes an image for each and, when asked, collapses the key's quads.
    void ModifyMesh(const plat::Text& text, std::vector<plat::TextVertex>& vertices) override;
    // Rebuilds the images from the last modification, when it found something new.
    void setupIcons();

    const std::vector<TextIconReplacement>& Replacements() const { return replacements_; }
    const std::vector<plat::Ref<plat::GameObject>>& Icons() const { return icons_; }

  protected:
    void Awake() override;
    // The images follow the mesh a frame later, out of the drawing pass.
    void Update() override;
    void OnDestroy() override;

  private:
    plat::Ref<plat::Text> text_;
    std::vector<plat::Ref<plat::GameObject>> icons_;
    std::vector<plat::Ref<plat::GameObject>> pool_;  // image objects waiting for reuse
    std::vector<TextIconReplacement> replacements_;
    bool iconsChanged_ = false;
};

}  // namespace kestrel::ui
