// A letter-by-letter appearance of a text: letters up to the visible share show, the one appearing grows from its
// centre (and blends in from a colour), and the rest are hidden.
#pragma once

#include <vector>

#include "framework/engine/overriding.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"
#include "platform/ui/ui_text.h"

namespace kestrel::ui {

class ITextAppearEffect {
  public:
    virtual ~ITextAppearEffect() = default;
    virtual float Visible() const = 0;
    // The setter, also the call of animation events and controls.
    virtual void SetVisible(float visible) = 0;
};

// A rounding of a 0..1 channel to a byte, halves to even, given back as the channel the byte stands for.
float ChannelByte(float channel);

class TextAppearEffect : public plat::Component, public ITextAppearEffect, public plat::ITextMeshModifier {
  public:
    TextAppearEffect();

    float visible = 0.0f;
    plat::KeyedCurve scaleCurve;
    kestrel::engine::OverridingColor appearColor;
    plat::KeyedCurve colorCurve;

    float Visible() const override { return visible; }
    // Clamps to 0..1; the text shows the new share on its next draw.
    void SetVisible(float value) override;

    // Needs at least one letter with an area; a text without one is left as it is.
    void ModifyMesh(const plat::Text& text, std::vector<plat::TextVertex>& vertices) override;

  private:
    plat::Ref<plat::Text> text_;
};

}  // namespace kestrel::ui
