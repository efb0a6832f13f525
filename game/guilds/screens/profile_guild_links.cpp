/*
 * Connects another player's profile with the guild screens. It compares the guild it is given with
 * the player's current one, works out the role and passes both to the profile dialog; after a
 * member change it refreshes the dialogs from the current guild.
 */
#include "game/guilds/screens/profile_guild_links.h"

#include "game/guilds/screens/guild_banner.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

namespace {
// Two empty guilds do not count as the same, so a player without a guild never owns the shown one.
bool ShowsSameGuild(const GuildRef& a, const GuildRef& b) {
    return a && b && GuildComparer::Instance()->Equals(a, b);
}
}  // namespace

// Empty until the service has delivered its first value.
GuildRef ProfileGuildLinks::CurrentGuild() {
    return GuildService->CurrentGuild().HasDispatched() ? GuildService->CurrentGuild().Data() : GuildRef();
}

void ProfileGuildLinks::ShowBanner(plat::GameObject& banner, const GuildRef& guild) {
    plat::Ref<GuildBanner> view = banner.GetComponent<GuildBanner>();
    if (!view || !guild) return;
    // The banner settings come with the guild settings, long before any guild is shown.
    BannerPromise->Then(view.Get(), [view, guild](const plat::Ref<IBannerFeature>& banners) {
        // The promise may resolve after the banner is gone, so the view is tested again.
        if (view) view->ShowGuild(banners.Peek(), guild.Peek());
    });
}

bool ProfileGuildLinks::ShowGuildProfile(const GuildRef& guild) {
    if (!guild || !GuildProfileDialog) return false;
    const GuildRef current = CurrentGuild();
    const bool own = ShowsSameGuild(current, guild);
    // Stays Member without a current guild or a loaded profile.
    GuildRole role = GuildRole::Member;
    if (current && SocialService->PlayerProfile().HasDispatched() && SocialService->PlayerProfile().Data())
        role = current->GetRole(*SocialService->PlayerProfile().Data());
    // Read before opening, since the caller is told whether the dialog was already there.
    const bool wasOpen = GuildProfileDialog->IsOpen();
    if (!wasOpen) GuildProfileDialog->DirectOpen();
    GuildProfileDialog->SetContent(guild, own, role);
    return wasOpen;
}

void ProfileGuildLinks::MembersChanged() {
    if (const GuildRef current = CurrentGuild(); current && GuildProfileDialog)
        GuildProfileDialog->UpdateGuildContent(current);
    if (GuildDialog) GuildDialog->UpdateGuildInfo();
}

}  // namespace Harrowdel
