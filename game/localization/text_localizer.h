// Components the designers put beside a UI text or image so that it shows the current language: the text of a key
// with a case mode, the same with bold turned into a highlight colour, and the picture of the language.
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "framework/engine/component.h"
#include "game/localization/lang.h"
#include "platform/inject/injection_binder.h"

namespace plat {
class Text;
class Image;
}  // namespace plat

namespace Harrowdel {

class ITextLocalizer {
  public:
    virtual ~ITextLocalizer() = default;
    virtual std::string Key() const = 0;
    virtual void SetKey(std::string key) = 0;
};

// Shows the text of its key on the UI text of its object, once injected, and again whenever the key is set.
class TextLocalizer : public kestrel::engine::EngineComponent, public ITextLocalizer, public plat::IPostConstruct {
  public:
    enum class Mode { AsIs = 0, AllUpper = 1, AllLower = 2, FirstUpper = 3 };

    plat::InjectOptional<ILang> Lang;
    std::string key;
    Mode mode = Mode::AsIs;
    plat::Ref<plat::Text> label;

    // The forced key, else the designer's key, else the object's name.
    std::string Key() const override;
    // Forces a key (empty gives the designer's key back) and localizes again.
    void SetKey(std::string value) override;
    const kestrel::TextParams& Parameters() const { return parameters_; }
    bool Localized() const { return localized_; }

    // Looks the key up with the parameters and shows it; without a lookup, the label keeps its text.
    virtual void Localize(const kestrel::TextParams& parameters = {});
    void PostConstruct() override;
    bool RequiresContext() const override { return false; }

    // The case mode applied to a text.
    static std::string Transform(const std::string& text, Mode mode);

  protected:
    plat::Ref<plat::Text> Label();

  private:
    std::string forceKey_;
    bool localized_ = false;
    kestrel::TextParams parameters_;
};

// A text localizer that shows bold words in its highlight colour.
class HighlightLocalizer : public TextLocalizer {
  public:
    glm::vec4 color{1, 1, 1, 1};
    std::string hex;

    void Localize(const kestrel::TextParams& parameters = {}) override;

    // "#RRGGBB" of a colour, each channel clamped, scaled to 255 and rounded half to even; alpha is ignored.
    static std::string HexOf(glm::vec4 colour);
};

// Shows the picture of the current language on the image of its object; once, after injection.
class ImageLocalizer : public kestrel::engine::EngineComponent, public plat::IPostConstruct {
  public:
    struct Entry {
        std::string language;
        std::string sprite;
    };

    plat::InjectOptional<ILang> Lang;
    std::vector<Entry> entries;

    void PostConstruct() override;
    bool RequiresContext() const override { return false; }
    bool Localized() const { return localized_; }
    // The sprite of the first entry for the language, or empty.
    static std::string SpriteFor(const std::vector<Entry>& entries, const std::string& language);

  private:
    void Localize();
    bool localized_ = false;
};

}  // namespace Harrowdel
