/*
 * Turns a text key into the words a label shows, and the current language into the picture an
 * image shows. Localizing looks the key up, applies the case mode and expands icon tokens, and the
 * highlight variant then rewrites the bold tags in the label's finished text. Injection triggers
 * the first pass only if none has succeeded yet, so a text localized earlier with parameters is
 * not overwritten by one without.
 */
#include "game/localization/text_localizer.h"

#include <cmath>

#include "game/localization/icon_tokens.h"
#include "platform/core/reflect.h"
#include "platform/text/unicode.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

PLAT_ENUM(TextLocalizer::Mode, AsIs, AllUpper, AllLower, FirstUpper);
PLAT_REGISTER(TextLocalizer, kestrel::engine::EngineComponent, key, mode, label);
PLAT_REGISTER(HighlightLocalizer, TextLocalizer, color, hex);
PLAT_RECORD(ImageLocalizer::Entry, language, sprite);
PLAT_REGISTER(ImageLocalizer, kestrel::engine::EngineComponent, entries);

namespace {

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one matches at every
// position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string TextLocalizer::Key() const {
    if (!forceKey_.empty()) return forceKey_;
    if (!key.empty()) return key;
    return GameObject().Name();
}

void TextLocalizer::SetKey(std::string value) {
    // The new key is looked up with empty parameters, which also replace the ones stored by an
    // earlier call.
    forceKey_ = std::move(value);
    Localize();
}

std::string TextLocalizer::Transform(const std::string& text, Mode mode) {
    switch (mode) {
        case Mode::AsIs:
            return text;
        case Mode::AllUpper:
            return plat::ToUpper(text);
        case Mode::AllLower:
            return plat::ToLower(text);
        case Mode::FirstUpper: {
            if (text.empty()) return text;
            std::size_t offset = 0;
            // Decoding moves the offset past the first code point, not the first byte: for "élan"
            // it becomes 2, so the result is "É" plus "lan".
            plat::DecodeUtf8(text, offset);
            return plat::ToUpper(std::string_view(text).substr(0, offset)) + text.substr(offset);
        }
    }
    return text;
}

plat::Ref<plat::Text> TextLocalizer::Label() {
    if (!label) label = GameObject().GetComponent<plat::Text>();
    return label;
}

void TextLocalizer::Localize(const kestrel::TextParams& parameters) {
    plat::Ref<plat::Text> shown = Label();
    if (!Lang) return;
    parameters_ = parameters;
    // Set only once a lookup is there, so a call made before injection leaves PostConstruct free
    // to try again. A missing label does not hold it back.
    localized_ = true;
    std::string text = Transform(Lang->Get(Key(), parameters), mode);
    if (shown) shown->SetText(ExpandIconTokens(text));
}

void TextLocalizer::PostConstruct() {
    if (!localized_) Localize();
}

std::string HighlightLocalizer::HexOf(glm::vec4 colour) {
    auto channel = [](float value) {
        float scaled = std::clamp(value, 0.0f, 1.0f) * 255.0f;
        return static_cast<int>(std::nearbyint(scaled));  // the default rounding mode goes half to even
    };
    return fmt::format("#{:02X}{:02X}{:02X}", channel(colour.x), channel(colour.y), channel(colour.z));
}

void HighlightLocalizer::Localize(const kestrel::TextParams& parameters) {
    TextLocalizer::Localize(parameters);
    // A hex value already present wins over the colour. The derived one is kept, so a later change
    // of colour shows only after hex is emptied.
    if (hex.empty()) hex = HexOf(color);
    plat::Ref<plat::Text> shown = Label();
    // Without a lookup the base call leaves the label as it was, and bold tags already in its text
    // are still recoloured.
    if (!shown || shown->Content().empty()) return;
    std::string text = shown->Content();
    ReplaceAll(text, "<b>", "<color=" + hex + ">");
    ReplaceAll(text, "</b>", "</color>");
    shown->SetText(text);
}

std::string ImageLocalizer::SpriteFor(const std::vector<Entry>& entries, const std::string& language) {
    for (auto& entry : entries)
        if (entry.language == language) return entry.sprite;
    return {};
}

void ImageLocalizer::PostConstruct() {
    if (!localized_) Localize();
}

void ImageLocalizer::Localize() {
    if (!Lang) return;
    std::string sprite = SpriteFor(entries, Lang->Language());
    if (!sprite.empty())
        if (plat::Ref<plat::Image> image = GameObject().GetComponent<plat::Image>())
            image->SetSprite(plat::SpriteLibrary::Shared().Find(sprite));
    // Also set when no entry matches the language; the image then keeps the sprite it had.
    localized_ = true;
}

}  // namespace Harrowdel
