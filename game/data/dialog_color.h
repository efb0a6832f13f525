// The colour set of a dialog frame. Dialog templates carry one, and a designer message names one for its dialog,
// so the record lives with the game data; so does the dice info dialog's larger set, which every die carries.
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

class IDiceInfoDialogColor : public virtual IDialogColor {
  public:
    virtual plat::Color TitleTextColor() const = 0;
    virtual plat::Color ContainerColor() const = 0;
    virtual plat::Color DescriptionColor() const = 0;
    virtual plat::Color StatsTitleColor() const = 0;
    virtual plat::Color StatsValueColor() const = 0;
};

// The colours of the dice info dialog, one set per die.
struct DiceInfoDialogColor : DialogColor, IDiceInfoDialogColor {
    plat::Color TitleTextColor() const override { return titleTextColor; }
    plat::Color ContainerColor() const override { return containerColor; }
    plat::Color LevelBackgroundColor() const { return levelBackgroundColor; }
    plat::Color SkillBackgroundColor() const { return skillBackgroundColor; }
    plat::Color DescriptionColor() const override { return descriptionColor; }
    plat::Color SkillNameColor() const { return skillNameColor; }
    plat::Color SkillLabelColor() const { return skillLabelColor; }
    plat::Color StatsBackgroundColor() const { return statsBackgroundColor; }
    plat::Color StatsTitleColor() const override { return statsTitleColor; }
    plat::Color StatsValueColor() const override { return statsValueColor; }
    plat::Color EvolutionStatsBackgroundColor() const { return evolutionStatsBackgroundColor; }
    plat::Color FaceColor() const { return faceColor; }
    plat::Color FaceBackgroundColor() const { return faceBackgroundColor; }

    const kestrel::engine::OverridingColor& SmokeLayerColor() const override { return smokeLayerColor; }
    plat::Color TitleBannerColor() const override { return titleBannerColor; }
    plat::Color FrameColor() const override { return frameColor; }
    plat::Color FillColor() const override { return fillColor; }
    bool UseSeparateFillColor() const override { return useSeparateFillColor; }

    plat::Color titleTextColor;
    plat::Color containerColor;
    plat::Color levelBackgroundColor;
    plat::Color skillBackgroundColor;
    plat::Color descriptionColor;
    plat::Color skillNameColor;
    plat::Color skillLabelColor;
    plat::Color statsBackgroundColor;
    plat::Color statsTitleColor;
    plat::Color statsValueColor;
    plat::Color evolutionStatsBackgroundColor;
    plat::Color faceColor;
    plat::Color faceBackgroundColor;
};

// A text colour with its shadow and outline.
struct MessageTextColor {
    plat::Color color{1, 1, 1, 1};
    plat::Color shadow{0, 0, 0, 0};
    plat::Color outline{0, 0, 0, 0};
};

}  // namespace Harrowdel
