// A player's public profile: ids, name, avatar, level, power, map progress, patron flag, guild, titan damage, last
// activity and kept tournament scores. The values travel as the public properties of the player's social user: a map
// from string keys to string values, read here and written into property updates.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/comparers.h"
#include "framework/util/time_values.h"
#include "game/data/progression.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/render/sprite_library.h"

namespace Harrowdel {

using PublicProperties = std::map<std::string, std::string>;

// A public user of the social activity-feed service, as the game reads it.
struct PublicUser {
    std::string id;
    std::string displayName;
    std::string avatarUrl;
    // Provider id to the id the user has there.
    std::map<std::string, std::string> identities;
    PublicProperties publicProperties;
};

// Changes to the player's public properties, collected and then sent as one update.
class PropertyUpdate {
  public:
    void AddProperty(const std::string& key, const std::string& value);
    void RemoveProperty(const std::string& key);
    // Takes in a later update: its values and removals replace this one's for the same keys.
    void Merge(const PropertyUpdate& later);
    bool Empty() const { return added_.empty() && removed_.empty(); }

    // Keys to set, in the order they were first added; a later value of a key replaces the earlier one.
    const std::vector<std::pair<std::string, std::string>>& Added() const { return added_; }
    const std::vector<std::string>& Removed() const { return removed_; }

  private:
    std::vector<std::pair<std::string, std::string>> added_;
    std::vector<std::string> removed_;
};

// The level, power and progress part of the public properties, in the old flat form and the current JSON form.
class PlayerProgressProperties {
  public:
    struct Data {
        int level = 0;
        int power = 0;
        int normalProgress = 0;
        int hardProgress = 0;

        bool operator==(const Data&) const = default;
        std::string ToString() const;
    };

    // Fills the record from the properties; gives whether the old flat form is in use.
    static bool Read(const PublicProperties& properties, Data& data);
    // Writes the record into the update, dropping the old flat keys when they are in use.
    static void Write(bool isUsingOldFormat, const Data& data, PropertyUpdate* update);
    // -1 for a missing key, 0 for a value that is not an integer.
    static int LoadValue(const PublicProperties& properties, const std::string& key);
};

class ITournamentScores {
  public:
    virtual ~ITournamentScores() = default;
    virtual const std::string& Id() const = 0;
    virtual const std::vector<int>& Periods() const = 0;
    virtual const std::vector<int>& Scores() const = 0;
};

class ISocialProfile : public virtual kestrel::util::IStringId {
  public:
    using AvatarChangedEvent = plat::Event<ISocialProfile*>;

    virtual AvatarChangedEvent& AvatarChanged() = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual const std::string& Name() const = 0;
    // Whether the avatar is a picture address rather than an avatar of the collection.
    virtual bool UseAvatarFromUrl() const = 0;
    // "fb" for a picture address, else the avatar id.
    virtual std::string AvatarId() const = 0;
    virtual const std::string& AvatarUrl() const = 0;
    virtual const plat::render::SpriteRef& Avatar() const = 0;
    virtual void SetAvatar(plat::render::SpriteRef sprite) = 0;
    virtual int PlayerLevel() const = 0;
    virtual int TotalPower() const = 0;
    virtual bool Patron() const = 0;
    virtual const std::optional<std::string>& Guild() const = 0;
    virtual int TitanDamage() const = 0;
    virtual const std::optional<std::string>& LastTitanBattle() const = 0;
    virtual kestrel::util::DateTime LastActivity() const = 0;
    virtual int GetProgress(ProgressionMode mode) const = 0;
    // -1 when no score is kept for that tournament and period.
    virtual int GetTournamentScore(const std::string& tournament, int period) const = 0;
    virtual const ITournamentScores* GetTournamentScores(const std::string& tournament) const = 0;
};

class SocialProfile : public plat::Object, public ISocialProfile {
  public:
    static constexpr const char* TournamentId = "tournament";
    static constexpr const char* PlayerProgressId = "playerProgress";
    static constexpr const char* PatronId = "patron";
    static constexpr const char* GuildId = "guild";
    static constexpr const char* TitanDamageId = "titanDamage";
    static constexpr const char* LastTitanBattleId = "lastTitanBattle";
    static constexpr const char* LastActivityId = "lastActivity";
    static constexpr const char* SocialMediaProfilePictureId = "fb";
    static constexpr int DefaultImageSize = 128;

    struct TournamentScores : ITournamentScores {
        std::string id;
        std::vector<int> periods;
        std::vector<int> scores;

        const std::string& Id() const override { return id; }
        const std::vector<int>& Periods() const override { return periods; }
        const std::vector<int>& Scores() const override { return scores; }
    };

    // From a public user of the social service.
    SocialProfile(std::string playerId, const PublicUser& user, const std::optional<std::string>& fbId);
    // From plain values: the local player's own profile.
    SocialProfile(std::string playerId, std::string id, std::string displayName, std::string avatarUrl,
                  const PublicProperties& properties);
    // A generated profile: id and player id are the player id.
    SocialProfile(std::string playerId, std::string name, std::string avatarId);

    std::string Id() const override { return id_; }
    AvatarChangedEvent& AvatarChanged() override { return avatarChanged_; }
    const std::string& PlayerId() const override { return playerId_; }
    const std::string& Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool UseAvatarFromUrl() const override;
    std::string AvatarId() const override;
    const std::string& AvatarUrl() const override { return avatarUrl_; }
    const plat::render::SpriteRef& Avatar() const override { return avatar_; }
    // Raises AvatarChanged when the sprite differs; a throwing listener is logged.
    void SetAvatar(plat::render::SpriteRef sprite) override;
    int PlayerLevel() const override;
    int TotalPower() const override;
    bool Patron() const override { return patron_; }
    void SetPatron(bool patron) { patron_ = patron; }
    const std::optional<std::string>& Guild() const override { return guild_; }
    int TitanDamage() const override { return titanDamage_; }
    const std::optional<std::string>& LastTitanBattle() const override { return lastTitanBattle_; }
    kestrel::util::DateTime LastActivity() const override { return lastActivity_; }
    int GetProgress(ProgressionMode mode) const override;
    int GetTournamentScore(const std::string& tournament, int period) const override;
    const ITournamentScores* GetTournamentScores(const std::string& tournament) const override;

    // The avatar id, or the picture address of the Facebook id when the id is "fb" and one is given.
    void SetAvatarUrl(const std::string& avatarId, const std::optional<std::string>& fbId);

    void UpdateProgress(int normal, int hard, PropertyUpdate* update);
    void UpdatePlayerLevel(int level, PropertyUpdate* update);
    void UpdatePlayerPower(int power, PropertyUpdate* update);
    void UpdateLastActivity(PropertyUpdate* update, kestrel::util::DateTime now);
    void UpdateTitanScore(int damage, const std::string& battleId, PropertyUpdate* update);
    // An empty id leaves the guild: the property is removed.
    void SetGuild(const std::string& guildId, PropertyUpdate* update);

    void AddTournamentScores(const std::string& tournamentId, int period, int score);
    // The same, then keeps only the newest maxSize periods.
    void AddTournamentScores(const std::string& tournamentId, int period, int score, int maxSize);
    void RemoveOldTournamentScores(const std::string& tournamentId, const std::string& spanningTournamentId);
    // The value of the "tournament" property.
    std::string SerializeTournamentScores() const;
    int TournamentScoreSum() const;
    const std::vector<TournamentScores>& TournamentScoreList() const { return tournamentScores_; }
    bool IsUsingOldProgressFormat() const { return isUsingOldProgressFormat_; }
    const std::optional<PlayerProgressProperties::Data>& ProgressData() const { return progressData_; }

    void LoadPublicProperties(const PublicProperties& properties);

    // Whether two profiles show the same thing in a friend list.
    static bool CompareContents(const plat::Ref<ISocialProfile>& x, const plat::Ref<ISocialProfile>& y);
    // "MM/dd/yyyy HH:mm:ss".
    static std::string FormatActivityTime(kestrel::util::DateTime time);
    static std::optional<kestrel::util::DateTime> ParseActivityTime(const std::string& text);

  private:
    std::string id_;
    std::string playerId_;
    std::string name_;
    std::string avatarUrl_;
    plat::render::SpriteRef avatar_;
    AvatarChangedEvent avatarChanged_;
    bool patron_ = false;
    std::optional<std::string> guild_;
    int titanDamage_ = 0;
    std::optional<std::string> lastTitanBattle_;
    kestrel::util::DateTime lastActivity_{};
    std::vector<TournamentScores> tournamentScores_;
    std::optional<PlayerProgressProperties::Data> progressData_;
    bool isUsingOldProgressFormat_ = true;
};

// Profiles are the same profile when their ids are equal.
class SocialProfileComparer : public kestrel::util::IEqualityComparer<plat::Ref<ISocialProfile>> {
  public:
    bool Equals(const plat::Ref<ISocialProfile>& x, const plat::Ref<ISocialProfile>& y) const override;
    std::size_t Hash(const plat::Ref<ISocialProfile>& x) const override;
    static kestrel::util::ComparerPtr<plat::Ref<ISocialProfile>> Instance();
};

}  // namespace Harrowdel
