// What another player's profile asks of the guild screens, which build on the profile screens and so cannot be named
// here: the guild's banner drawn in the profile's guild block, the guild's own profile opened from it, and the guild
// screens told that a kick from the profile changed the members; and whether the guild dialog is open.
#pragma once

#include "game/guilds/guild.h"

namespace plat {
class GameObject;
}

namespace Harrowdel {

class IProfileGuildLinks {
  public:
    virtual ~IProfileGuildLinks() = default;
    // Builds the banner of the guild on the banner component that `banner` carries; nothing without one.
    virtual void ShowBanner(plat::GameObject& banner, const GuildRef& guild) = 0;
    // Shows the guild in the guild profile dialog, opening it unless it is open already; whether it was.
    virtual bool ShowGuildProfile(const GuildRef& guild) = 0;
    // The current guild's members changed: the open guild screens show them again.
    virtual void MembersChanged() = 0;
    // Whether the guild dialog is on the dialog stack.
    virtual bool GuildDialogOpen() const = 0;
};

}  // namespace Harrowdel
