/*
 * Paints a guild's banner in layers from five parts, given either as records or as ids that the
 * banner feature resolves. Both ways end in the same five setters, which the banner editor also
 * calls one at a time for its preview. Each setter touches only its own sprite, tint or enabled
 * state, so the parts can arrive in any sequence.
 */
#include "game/guilds/screens/guild_banner.h"

#include "game/guilds/guild.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

PLAT_REGISTER(GuildBanner, kestrel::engine::EngineComponent, bannerBase, pattern, iconFill, iconImage);

namespace {
plat::render::SpriteRef SpriteNamed(const std::string& name) {
    // An empty name, an absent library or an unknown sprite gives an empty handle, so the caller
    // replaces the previous sprite instead of keeping it.
    auto* library = plat::render::SpriteLibrary::Current();
    if (name.empty() || !library || !library->Has(name)) return {};
    return library->Find(name);
}
glm::vec4 Colour(const plat::Color& color) {
    return {color.r, color.g, color.b, color.a};
}
}  // namespace

void GuildBanner::BuildBanner(const BannerSprite& patternPart, const BannerColor& primary, const BannerColor& secondary,
                              const BannerIcon& icon, const BannerColor& iconColor) {
    UpdatePattern(patternPart);
    UpdatePrimary(primary);
    UpdateSecondary(secondary);
    UpdateIcon(icon);
    UpdateIconColor(iconColor);
}

void GuildBanner::UpdatePattern(const BannerSprite& part) {
    if (pattern) pattern->SetSprite(SpriteNamed(part.sprite));
}

void GuildBanner::UpdatePrimary(const BannerColor& colour) {
    if (bannerBase) bannerBase->SetColour(Colour(colour.color));
    // The fill shares the base's colour, and is tinted even while disabled so that the next icon
    // with a fill already has the right one.
    if (iconFill) iconFill->SetColour(Colour(colour.color));
}

void GuildBanner::UpdateSecondary(const BannerColor& colour) {
    if (pattern) pattern->SetColour(Colour(colour.color));
}

void GuildBanner::UpdateIcon(const BannerIcon& icon) {
    if (iconImage) iconImage->SetSprite(SpriteNamed(icon.icon));
    // An icon without a fill image stands on the pattern itself.
    if (iconFill) {
        const bool filled = !icon.fill.empty();
        // Switched both ways, since the previous icon may have differed; a disabled fill keeps its
        // old sprite until a filled icon replaces it.
        iconFill->SetEnabled(filled);
        if (filled) iconFill->SetSprite(SpriteNamed(icon.fill));
    }
}

void GuildBanner::UpdateIconColor(const BannerColor& colour) {
    if (iconImage) iconImage->SetColour(Colour(colour.color));
}

void GuildBanner::BuildBanner(const IBannerFeature& banners, const std::string& patternId, const std::string& primary,
                              const std::string& secondary, const std::string& icon, const std::string& iconColor) {
    BuildBanner(banners.GetPattern(patternId), banners.GetPrimaryColor(primary), banners.GetSecondaryColor(secondary),
                banners.GetIcon(icon), banners.GetIconColor(iconColor));
}

void GuildBanner::ShowGuild(const IBannerFeature* banners, const IGuild* guild) {
    // Without a feature or a guild the banner keeps what it last showed.
    if (!banners || !guild) return;
    BuildBanner(*banners, guild->ShieldId(), guild->ShieldPrimaryColor(), guild->ShieldSecondaryColor(),
                guild->IconId(), guild->IconColor());
}

}  // namespace Harrowdel
