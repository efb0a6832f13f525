// The player's guild membership on the client: the current guild with its member profiles, the guilds offered for
// joining, joining, leaving, creating and kicking, the leader's edits, answers to join requests, kicks and member
// changes read from the chat, and the guild power rankings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/data_provider.h"
#include "framework/core/data_stream.h"
#include "game/guilds/guild.h"
#include "game/social/social_service.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace Harrowdel {

using GuildPromise = plat::Ref<plat::Promise<GuildRef>>;
using GuildRankingsPromise = plat::Ref<plat::Promise<GuildRankingsPtr>>;
using ChatItems = kestrel::util::ItemList<ChatItemRef>;
// Called with the guild when a direct join finds it closed or too demanding.
using OpenJoinFail = plat::Callback<const GuildRef&>;

class IGuildService {
  public:
    virtual ~IGuildService() = default;
    // Dispatched with the guild, or with none once the player is known to be guildless.
    virtual kestrel::util::IDataProvider<GuildRef>& CurrentGuild() = 0;
    // Guilds to offer, their member profiles loaded.
    virtual kestrel::util::IDataStream<GuildRef>& RecommendedGuilds() = 0;
    // Asks for the next page of recommended guilds; true while more remain.
    virtual bool FetchMoreRecommendedGuilds() = 0;
    // From the current guild, the cache or the server; a blank id fails with "Invalid ID.".
    virtual GuildPromise FetchGuildById(const std::string& guildId) = 0;
    // A blank password joins directly; with `onOpenJoinFail` a guild that is closed or asks for more power is
    // refused, the callback told.
    virtual DonePromise JoinGuild(const std::string& guildId, const std::string& password,
                                  std::optional<OpenJoinFail> onOpenJoinFail) = 0;
    virtual DonePromise LeaveGuild() = 0;
    virtual DonePromise KickPlayer(const std::string& playerName, const std::string& playerId) = 0;
    // Makes a guild and joins it; charges nothing.
    virtual GuildPromise CreateGuild(const std::string& guildName) = 0;
    // The leader's edits; anyone else fails with "Only guild Leader is allowed to update guild details".
    virtual DonePromise UpdateGuildInfo(bool closed, int requiredPower) = 0;
    virtual DonePromise UpdateGuildDescription(const std::string& description) = 0;
    virtual DonePromise UpdateGuildShield(const std::string& shieldId, const std::string& shieldPrimaryColor,
                                          const std::string& shieldSecondaryColor, const std::string& iconId,
                                          const std::string& iconColor) = 0;
    // Reads the current guild from the server again.
    virtual DonePromise RefreshGuildMembers() = 0;
    // Answers a join request: the leader's guild password when accepting, nothing when refusing.
    virtual void RespondToGuildRequest(const std::string& playerId, bool accept) = 0;
    // Whether the chat shows the player kicked (and not joined again since); a kick makes the player guildless.
    // `onPlayerKicked` is kept and called on later kicks found while `openPrompt`.
    virtual bool IsKicked(const ChatItems& chat, bool openPrompt, std::optional<plat::Callback<>> onPlayerKicked) = 0;
    // Raised when the player joins or creates a guild.
    virtual plat::Event<>& OnGuildJoin() = 0;
    virtual GuildRankingsPromise FetchGuildRankings(int numberOfTopEntries) = 0;
};

}  // namespace Harrowdel
