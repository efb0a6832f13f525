// A guild's banner on screen: the shield in the primary colour, its pattern in the secondary colour, and the emblem
// in its own colour on a roundel of the primary colour. A guild stores the banner as five ids; the banner settings
// turn them into these parts, and an id they do not hold shows their first part of that kind.
#pragma once

#include <string>

#include "framework/engine/component.h"
#include "game/data/feature_records.h"

namespace plat {
class Image;
}  // namespace plat

namespace Harrowdel {

class IGuild;

class GuildBanner : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Image> bannerBase;
    plat::Ref<plat::Image> pattern;
    plat::Ref<plat::Image> iconFill;
    plat::Ref<plat::Image> iconImage;

    void BuildBanner(const BannerSprite& pattern, const BannerColor& primary, const BannerColor& secondary,
                     const BannerIcon& icon, const BannerColor& iconColor);
    void UpdatePattern(const BannerSprite& part);
    void UpdatePrimary(const BannerColor& colour);
    void UpdateSecondary(const BannerColor& colour);
    void UpdateIcon(const BannerIcon& icon);
    void UpdateIconColor(const BannerColor& colour);
    // The five ids looked up in the settings.
    void BuildBanner(const IBannerFeature& banners, const std::string& pattern, const std::string& primary,
                     const std::string& secondary, const std::string& icon, const std::string& iconColor);
    // The guild's own banner; nothing without a guild or settings.
    void ShowGuild(const IBannerFeature* banners, const IGuild* guild);
};

}  // namespace Harrowdel
