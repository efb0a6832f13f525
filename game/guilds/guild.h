// The guild as the client holds it: the server's record of one guild (identity, name, description, recruiting
// info, members with their roles, banner) and the member profiles loaded for it, plus the guild ranking records and
// every other reply of the guild server. Plain data: nothing here reads or writes the network.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/comparers.h"
#include "game/social/social_profile.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"

namespace Harrowdel {

enum class GuildRole { Leader = 0, Admin = 1, Member = 2 };

// The wire parts of a guild record.
struct GuildInfo {
    // Closed guilds take players only by request and acceptance.
    bool closed = false;
    // The total power a player needs to join directly.
    int requiredPower = 0;

    bool operator==(const GuildInfo&) const = default;
};

struct GuildMemberEntry {
    // The backend player id (`PlayerId` of a profile).
    std::string id;
    GuildRole role = GuildRole::Member;

    bool operator==(const GuildMemberEntry&) const = default;
};

// The banner: five ids looked up in the banner settings.
struct GuildShieldData {
    std::string shieldId;
    std::string shieldPrimaryColor;
    std::string shieldSecondaryColor;
    std::string iconId;
    std::string iconColor;

    bool operator==(const GuildShieldData&) const = default;
};

// A guild in its JSON form, as the guild server sends it and as a creation posts it. The server sends the join
// password to the guild's leader only; everyone else receives the record without it.
struct GuildRecord {
    std::string id;
    std::string name;
    std::string description;
    std::optional<std::string> password;
    GuildInfo info;
    std::vector<GuildMemberEntry> members;
    GuildShieldData shield;
};

class IGuild : public virtual kestrel::util::IStringId {
  public:
    using ProfilesChangedEvent = plat::Event<>;

    virtual ProfilesChangedEvent& MemberProfilesChanged() = 0;
    virtual const std::string& Name() const = 0;
    virtual bool Closed() const = 0;
    virtual const std::string& Description() const = 0;
    virtual int RequiredPower() const = 0;
    // The sum over the loaded member profiles; 0 while none is loaded.
    virtual int TotalPower() const = 0;
    virtual const std::vector<plat::Ref<ISocialProfile>>& MemberProfiles() const = 0;
    // The members as the server lists them, whether or not their profiles are loaded.
    virtual int MemberCount() const = 0;
    virtual const std::string& ShieldId() const = 0;
    virtual const std::string& ShieldPrimaryColor() const = 0;
    virtual const std::string& ShieldSecondaryColor() const = 0;
    virtual const std::string& IconId() const = 0;
    virtual const std::string& IconColor() const = 0;
    // The member's role; `Member` for a profile the server does not list.
    virtual GuildRole GetRole(const ISocialProfile& profile) const = 0;
};

class Guild : public plat::Object, public IGuild {
  public:
    Guild() = default;
    explicit Guild(GuildRecord record) : record_(std::move(record)) {}

    std::string Id() const override { return record_.id; }
    ProfilesChangedEvent& MemberProfilesChanged() override { return memberProfilesChanged_; }
    const std::string& Name() const override { return record_.name; }
    bool Closed() const override { return record_.info.closed; }
    const std::string& Description() const override { return record_.description; }
    int RequiredPower() const override { return record_.info.requiredPower; }
    int TotalPower() const override;
    const std::vector<plat::Ref<ISocialProfile>>& MemberProfiles() const override { return memberProfiles_; }
    int MemberCount() const override { return static_cast<int>(record_.members.size()); }
    const std::string& ShieldId() const override { return record_.shield.shieldId; }
    const std::string& ShieldPrimaryColor() const override { return record_.shield.shieldPrimaryColor; }
    const std::string& ShieldSecondaryColor() const override { return record_.shield.shieldSecondaryColor; }
    const std::string& IconId() const override { return record_.shield.iconId; }
    const std::string& IconColor() const override { return record_.shield.iconColor; }
    GuildRole GetRole(const ISocialProfile& profile) const override;

    // The join password, which the server gives the leader only; empty for everyone else.
    const std::string& Password() const;
    const GuildRecord& Record() const { return record_; }
    const std::vector<GuildMemberEntry>& Members() const { return record_.members; }
    void SetName(std::string name) { record_.name = std::move(name); }
    void SetDescription(std::string description) { record_.description = std::move(description); }
    void SetInfo(GuildInfo info) { record_.info = info; }
    const GuildInfo& Info() const { return record_.info; }
    void SetShield(GuildShieldData shield) { record_.shield = std::move(shield); }
    const GuildShieldData& Shield() const { return record_.shield; }

    // Appends in order, then raises MemberProfilesChanged.
    void AddProfiles(const std::vector<plat::Ref<ISocialProfile>>& profiles);
    void AddProfile(const plat::Ref<ISocialProfile>& profile);
    // Drops the player's profiles and member entries; raises the event only when something went.
    void RemoveMember(const std::string& playerId);
    // The first loaded profile whose role is Leader; none while the leader's profile is not loaded.
    plat::Ref<ISocialProfile> GetLeader() const;
    // Replaces in place the first profile whose PlayerId is the new profile's Id; raises nothing.
    void UpdateExistingProfile(const plat::Ref<ISocialProfile>& newProfile);

  private:
    GuildRecord record_;
    std::vector<plat::Ref<ISocialProfile>> memberProfiles_;
    ProfilesChangedEvent memberProfilesChanged_;
};

using GuildRef = plat::Ref<IGuild>;

// Guilds are the same guild when their ids are.
using GuildComparer = kestrel::util::StringIdEqualityComparer<GuildRef>;

class IGuildRankingEntry {
  public:
    virtual ~IGuildRankingEntry() = default;
    virtual int Rank() const = 0;
    virtual const std::string& GuildId() const = 0;
    virtual int Score() const = 0;
};

// One line of the guild power leaderboard, in the wire form {rank, clanId, score}.
struct GuildRankingEntry : IGuildRankingEntry {
    int rank = 0;
    std::string clanId;
    int score = 0;

    int Rank() const override { return rank; }
    const std::string& GuildId() const override { return clanId; }
    int Score() const override { return score; }
    std::string ToString() const;
};

class IGuildRankings {
  public:
    virtual ~IGuildRankings() = default;
    virtual const IGuildRankingEntry* Self() const = 0;
    // Clears `result`, then appends every filled slot of the top in order.
    virtual void GetTop(std::vector<const IGuildRankingEntry*>& result) const = 0;
};

struct GuildRankings : IGuildRankings {
    static constexpr std::size_t kTopSlots = 10;
    std::array<std::optional<GuildRankingEntry>, kTopSlots> top;
    std::optional<GuildRankingEntry> self;

    const IGuildRankingEntry* Self() const override { return self ? &*self : nullptr; }
    void GetTop(std::vector<const IGuildRankingEntry*>& result) const override;
};

using GuildRankingsPtr = std::shared_ptr<const IGuildRankings>;

// The replies of the guild server.
struct RecommendedGuild {
    std::string id;
    int powerRequirement = 0;
    bool closed = false;
};

struct RecommendedGuilds {
    std::vector<RecommendedGuild> result;
};

struct GuildsResponse {
    std::vector<GuildRecord> result;
};

struct GuildLeaderboardRankings {
    std::vector<GuildRankingEntry> result;
    std::string ToString() const;
};

struct GuildRankResponse {
    GuildRankingEntry result;
};

// One guild's battle against one titan; also the body that creates a battle.
struct TitanBattleStatus {
    std::string id;
    std::string periodType;
    int period = 0;
    int dmg = 0;
    int hp = 0;
    // Milliseconds since the Unix epoch.
    std::int64_t createdTime = 0;
    std::int64_t lastDMG = 0;
    int clanScore = 0;

    std::string ToString() const;
};

}  // namespace Harrowdel
