/*
 * Sets and reads the words, colour and background of a floating text through components found
 * among its object's children, and pulls it back into the safe area in every late update. The text
 * component is looked up once and kept for as long as it stays readable, while the image is looked
 * up on each call. With no such child, the setters do nothing and the getters give a default.
 */
#include "game/effects/animated_text.h"

#include <stdexcept>

#include "framework/engine/layout_helpers.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(AnimatedText, plat::Component, showEffect);

void AnimatedText::Awake() {
    // Inactive children are included, so a graphic that is switched on later lets touches through
    // as well.
    for (auto& graphic : GameObject().GetComponentsInChildren<plat::Graphic>(true)) graphic->SetRaycastTarget(false);
}

plat::Ref<IEffect> AnimatedText::ShowEffect() {
    Effect* effect = showEffect.Get();
    return effect ? plat::Ref<IEffect>(effect) : plat::Ref<IEffect>();
}

plat::Text* AnimatedText::CachedText() {
    // A pooled text is set up while still inactive, so inactive children count.
    if (!cachedText_.IsReadable()) cachedText_ = GameObject().GetComponentInChildren<plat::Text>(true);
    return cachedText_ ? cachedText_.Get() : nullptr;
}

std::string AnimatedText::Value() {
    plat::Text* text = CachedText();
    return text ? text->Content() : std::string();
}

void AnimatedText::SetValue(std::string value) {
    if (plat::Text* text = CachedText()) text->SetText(std::move(value));
}

glm::vec4 AnimatedText::Color() {
    plat::Text* text = CachedText();
    // Opaque white stands in when there is no text.
    return text ? text->Colour() : glm::vec4(1.0f);
}

void AnimatedText::SetColor(glm::vec4 color) {
    if (plat::Text* text = CachedText()) text->SetColour(color);
}

plat::RectTransform& AnimatedText::Transform() const {
    auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
    // A caller gets a reference, so a missing rect transform cannot be reported as null;
    // KeepOnScreen skips the same case quietly.
    if (!rect) throw std::logic_error("an animated text needs a rect transform");
    return *rect;
}

void AnimatedText::SetBackground(plat::render::SpriteRef background) {
    if (auto image = GameObject().GetComponentInChildren<plat::Image>(true)) image->SetSprite(std::move(background));
}

void AnimatedText::KeepOnScreen() {
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform())) kestrel::ui::KeepInSafeArea(*rect);
}

void AnimatedText::LateUpdate() {
    // Also on the frame its effect ends: the text is still drawn until whoever showed it puts it away.
    KeepOnScreen();
}

}  // namespace Harrowdel
