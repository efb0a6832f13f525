// The forbidden words that player-typed names must not contain, and the masking of the longest one found.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/runeward_live_feature.h"

namespace Harrowdel {

class IBlacklistFeature {
  public:
    virtual ~IBlacklistFeature() = default;
    // The name with every occurrence of its longest forbidden word turned into asterisks, one per UTF-16 unit.
    virtual std::string CensorBlacklistedWords(const std::string& name) const = 0;
    // Whether the banned-player list names the player.
    virtual bool IsBlacklisted(const std::string& playerId) const = 0;
};

class BlacklistFeature : public RunewardLiveFeature, public IBlacklistFeature {
  public:
    std::string CensorBlacklistedWords(const std::string& name) const override;
    bool IsBlacklisted(const std::string& playerId) const override;
    // The same over a given word list.
    static std::string Censor(const std::string& name, const std::vector<std::string>& words);

    std::vector<std::string> blacklistedNamesGlobal{};
    std::vector<std::string> blacklistedNamesChina{};
    std::vector<std::string> blacklistedPlayers{};
};

}  // namespace Harrowdel
