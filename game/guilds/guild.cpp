/*
 * Registers the guild records for reflection and keeps a guild's two member lists: the record's
 * entries, which hold ids and roles, and the profiles added separately. The lists are matched by
 * player id and may differ, so lookups allow for a member present in only one. Adding profiles or
 * removing a member dispatches memberProfilesChanged_ after the lists have changed.
 */
#include "game/guilds/guild.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(GuildRole, Leader, Admin, Member);
PLAT_RECORD(GuildInfo, closed, requiredPower);
PLAT_RECORD(GuildMemberEntry, id, role);
PLAT_RECORD(GuildShieldData, shieldId, shieldPrimaryColor, shieldSecondaryColor, iconId, iconColor);
PLAT_RECORD(GuildRecord, id, name, description, password, info, members, shield);
PLAT_RECORD(GuildRankingEntry, rank, clanId, score);
PLAT_RECORD(RecommendedGuild, id, powerRequirement, closed);
PLAT_RECORD(RecommendedGuilds, result);
PLAT_RECORD(GuildsResponse, result);
PLAT_RECORD(GuildLeaderboardRankings, result);
PLAT_RECORD(GuildRankResponse, result);
PLAT_RECORD(TitanBattleStatus, id, periodType, period, dmg, hp, createdTime, lastDMG, clanScore);

// Counts added profiles only: with three recorded members but profiles of 100 and 250 power, the
// total is 350.
int Guild::TotalPower() const {
    int total = 0;
    for (const auto& profile : memberProfiles_)
        if (profile) total += profile->TotalPower();
    return total;
}

// Member is also the answer for a player the record doesn't list, so it doesn't prove membership.
GuildRole Guild::GetRole(const ISocialProfile& profile) const {
    for (const GuildMemberEntry& member : record_.members)
        if (member.id == profile.PlayerId()) return member.role;
    return GuildRole::Member;
}

const std::string& Guild::Password() const {
    // Static, so the returned reference outlives the call; an absent password reads like an empty
    // one.
    static const std::string none;
    return record_.password ? *record_.password : none;
}

// One dispatch covers the whole batch. Duplicates aren't filtered, and a profile added twice
// counts twice in TotalPower.
void Guild::AddProfiles(const std::vector<plat::Ref<ISocialProfile>>& profiles) {
    memberProfiles_.insert(memberProfiles_.end(), profiles.begin(), profiles.end());
    memberProfilesChanged_.Dispatch();
}

void Guild::AddProfile(const plat::Ref<ISocialProfile>& profile) {
    memberProfiles_.push_back(profile);
    memberProfilesChanged_.Dispatch();
}

void Guild::RemoveMember(const std::string& playerId) {
    auto profiles = std::erase_if(memberProfiles_, [&](const plat::Ref<ISocialProfile>& profile) {
        return profile && profile->PlayerId() == playerId;
    });
    auto entries =
        std::erase_if(record_.members, [&](const GuildMemberEntry& member) { return member.id == playerId; });
    // Both lists are purged before listeners run, and a match in either one is enough to notify
    // them.
    if (profiles + entries > 0) memberProfilesChanged_.Dispatch();
}

// Needs both the leader's entry and profile; null when either is absent.
plat::Ref<ISocialProfile> Guild::GetLeader() const {
    for (const auto& profile : memberProfiles_)
        if (profile && GetRole(*profile) == GuildRole::Leader) return profile;
    return nullptr;
}

void Guild::UpdateExistingProfile(const plat::Ref<ISocialProfile>& newProfile) {
    if (!newProfile) return;
    for (auto& profile : memberProfiles_) {
        if (profile && profile->PlayerId() == newProfile->Id()) {
            // Replaced in place, so the order of profiles stays; a profile without a match is not
            // added.
            profile = newProfile;
            return;
        }
    }
}

std::string GuildRankingEntry::ToString() const {
    return fmt::format("[GuildRankingEntry(rank: {}, clanId: {}, score: {})]", rank, clanId, score);
}

void GuildRankings::GetTop(std::vector<const IGuildRankingEntry*>& result) const {
    result.clear();
    // Empty slots are skipped, so positions in result can differ from those in top. The pointers
    // refer to top's own entries, not copies, and must not outlive them.
    for (const auto& slot : top)
        if (slot) result.push_back(&*slot);
}

std::string GuildLeaderboardRankings::ToString() const {
    std::string text = "[GuildLeaderboardRankings(";
    for (const GuildRankingEntry& entry : result)
        text += fmt::format("\n    - rank: {}, clanId: {}, score: {}", entry.rank, entry.clanId, entry.score);
    return text + "\n)]";
}

std::string TitanBattleStatus::ToString() const {
    return fmt::format(
        "[TitanBattleStatus(id: {}, periodType: {}, period: {}, dmg: {}, hp: {}, createdTime: {}, lastDMG: {}, "
        "clanScore: {})]",
        id, periodType, period, dmg, hp, createdTime, lastDMG, clanScore);
}

}  // namespace Harrowdel
