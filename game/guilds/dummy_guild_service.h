// The guild service of an edition without guilds: the player's guild is never known, no guild is ever offered, and
// every operation fails as not implemented. Nothing reaches those operations, since no guild screen opens.
#pragma once

#include "game/guilds/guild_service.h"

namespace Harrowdel {

class DummyGuildService : public plat::Object, public IGuildService {
  public:
    DummyGuildService();

    kestrel::util::IDataProvider<GuildRef>& CurrentGuild() override { return *currentGuild_; }
    kestrel::util::IDataStream<GuildRef>& RecommendedGuilds() override { return *recommendedGuilds_; }
    bool FetchMoreRecommendedGuilds() override;
    GuildPromise FetchGuildById(const std::string& guildId) override;
    DonePromise JoinGuild(const std::string& guildId, const std::string& password,
                          std::optional<OpenJoinFail> onOpenJoinFail) override;
    DonePromise LeaveGuild() override;
    DonePromise KickPlayer(const std::string& playerName, const std::string& playerId) override;
    GuildPromise CreateGuild(const std::string& guildName) override;
    DonePromise UpdateGuildInfo(bool closed, int requiredPower) override;
    DonePromise UpdateGuildDescription(const std::string& description) override;
    DonePromise UpdateGuildShield(const std::string& shieldId, const std::string& shieldPrimaryColor,
                                  const std::string& shieldSecondaryColor, const std::string& iconId,
                                  const std::string& iconColor) override;
    DonePromise RefreshGuildMembers() override;
    void RespondToGuildRequest(const std::string& playerId, bool accept) override;
    bool IsKicked(const ChatItems& chat, bool openPrompt, std::optional<plat::Callback<>> onPlayerKicked) override;
    plat::Event<>& OnGuildJoin() override;
    GuildRankingsPromise FetchGuildRankings(int numberOfTopEntries) override;

  private:
    plat::Ref<kestrel::util::DataProvider<GuildRef>> currentGuild_;
    plat::Ref<kestrel::util::DataStream<GuildRef>> recommendedGuilds_;
};

}  // namespace Harrowdel
