// The colour set of a dialog frame. Dialog templates carry one, and a designer message names one for its dialog,
// so the record lives with the game data.
#pragma once

#include "framework/engine/overriding.h"
#include "platform/core/color.h"

namespace Harrowdel {

// A colour set of dialogs; dialog-specific sets derive from it.
class IDialogColor {
  public:
    virtual ~IDialogColor() = default;
    virtual const kestrel::engine::OverridingColor& SmokeLayerColor() const = 0;
    virtual plat::Color TitleBannerColor() const = 0;
    virtual plat::Color FrameColor() const = 0;
    virtual plat::Color FillColor() const = 0;
    virtual bool UseSeparateFillColor() const = 0;
};

struct DialogColor : IDialogColor {
    const kestrel::engine::OverridingColor& SmokeLayerColor() const override { return smokeLayerColor; }
    plat::Color TitleBannerColor() const override { return titleBannerColor; }
    plat::Color FrameColor() const override { return frameColor; }
    plat::Color FillColor() const override { return fillColor; }
    bool UseSeparateFillColor() const override { return useSeparateFillColor; }

    kestrel::engine::OverridingColor smokeLayerColor;
    plat::Color titleBannerColor;
    plat::Color frameColor;
    plat::Color fillColor;
    bool useSeparateFillColor = false;
};

// A text colour with its shadow and outline.
struct MessageTextColor {
    plat::Color color{1, 1, 1, 1};
    plat::Color shadow{0, 0, 0, 0};
    plat::Color outline{0, 0, 0, 0};
};

}  // namespace Harrowdel
