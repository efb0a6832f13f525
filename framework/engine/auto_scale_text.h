// A text that scales itself, within bounds, so that its preferred size fits its rectangle.
#pragma once

#include "platform/ui/ui_text.h"

namespace kestrel::ui {

class AutoScaleText : public plat::Text {
  public:
    float minScale = 0.5f;
    float maxScale = 1.0f;

    // The scale at which the text fits along the axes its wrap and overflow settings leave free; 1 without fonts.
    float FittingScale() const;
    // Sets the object's local scale to the fitting one.
    void Rescale();
    void Draw(plat::UiDrawContext& context) override;
};

}  // namespace kestrel::ui
