// Small text helpers: Roman numerals for level buttons and features, glyph lists by language, and the styling
// records of a text colour with its shadow and outline.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/engine/component.h"
#include "platform/core/color.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

struct RomanNumeral {
    // "I" to "X"; the empty string outside 1..10.
    static std::string GetRomanNumeralOneToTen(int number);
};

class LanguageGlyphs : public plat::Object {
  public:
    std::vector<std::string> languages;
    std::vector<std::string> glyphs;  // parallel to languages

    // The glyphs listed with a language code, none when the code is not listed; an empty code is an argument error.
    std::optional<std::string> GetGlyphs(std::string_view language) const;
};

// A text beside an image, read and written through its string.
struct TextImage {
    plat::Ref<plat::Text> text;
    plat::Ref<plat::Image> image;

    std::string Text() const { return text ? text->Content() : std::string(); }
    void SetText(std::string value) {
        if (text) text->SetText(std::move(value));
    }
};

// The parts of a nickname editor; its mediator gives them their behaviour.
class PlayerNicknameField : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::InputField> inputField;
    plat::Ref<plat::Button> removeButton;
    bool saveOnEdit = false;
};

}  // namespace Harrowdel

namespace kestrel::engine {

class ITextEffect {
  public:
    virtual ~ITextEffect() = default;
    virtual bool Enabled() const = 0;
    virtual glm::vec2 Distance() const = 0;
    virtual plat::Color Color() const = 0;
    virtual bool UseGraphicAlpha() const = 0;
};

struct TextEffect : ITextEffect {
    bool enabled = false;
    glm::vec2 distance{1.0f, -1.0f};
    plat::Color color{0.0f, 0.0f, 0.0f, 0.5f};
    bool useGraphicAlpha = true;

    bool Enabled() const override { return enabled; }
    glm::vec2 Distance() const override { return distance; }
    plat::Color Color() const override { return color; }
    bool UseGraphicAlpha() const override { return useGraphicAlpha; }
};

class ITextColor {
  public:
    virtual ~ITextColor() = default;
    virtual plat::Color Color() const = 0;
    virtual const ITextEffect& Shadow() const = 0;
    virtual const ITextEffect& Outline() const = 0;
};

struct TextColor : ITextColor {
    plat::Color color;
    TextEffect shadow;
    TextEffect outline;

    plat::Color Color() const override { return color; }
    const ITextEffect& Shadow() const override { return shadow; }
    const ITextEffect& Outline() const override { return outline; }
};

}  // namespace kestrel::engine
