// The meta game's settings record: languages, feature unlocks, rating and invite prompts, the festival dates,
// advert pacing, links, and the conditions that sort players into segments.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/time_values.h"
#include "game/data/dialog_color.h"
#include "game/data/feature_records.h"
#include "game/data/player_facts.h"
#include "game/data/resources.h"
#include "platform/core/color.h"

namespace Harrowdel {

using kestrel::util::DateVar;

// The thresholds of one analytics segment; an entry without a name never matches.
struct SegmentConditions {
    // Added to the result as it stands, so two matching entries with the same name list it twice.
    std::string name;
    // From 1 up the segment competes to be the main one; at 0 or below it is still listed when it
    // matches, but never becomes main.
    int mainPriority = 0;
    // This and the thresholds below are inclusive minimums that must all hold: a level of 10
    // admits a player at exactly 10 and turns away one at 9, whatever the other figures are.
    int level = 0;
    // Held against the player's total progress in Normal mode; hardProgress is held against the
    // separate total for Hard.
    int normalProgress = 0;
    int hardProgress = 0;
    // Only dice with an evolution above 0 count towards this.
    int diceCount = 0;
    // Compared without rounding: dice at levels 3 and 4 average 3.5, which meets a threshold of
    // 3.5 but not one of 4.
    float averageDiceLevel = 0.0f;
    float averageDiceEvolution = 0.0f;
    // Measured from the player's time of creation to the moment given to GetUserSegments, so it is
    // the age of the player, not the time spent in levels.
    TimeSpanVar timePlayed{};
};

// A message from the designers with a reward, marked read under its id; the message dialog shows it.
struct MetaMessage {
    std::string id;
    ResourceReward reward;
    std::string title;
    std::string description;
    MessageTextColor titleColor;
    MessageTextColor descriptionColor;
    // Null until one is set. Copies of the message share the same colour object, so a change
    // through one copy shows in the others.
    std::shared_ptr<Harrowdel::DialogColor> dialogColor;

    // The accessors return references into the message, so they hold only as long as the message
    // does.
    const std::string& Id() const { return id; }
    const ResourceReward& Reward() const { return reward; }
    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    const MessageTextColor& TitleColor() const { return titleColor; }
    const MessageTextColor& DescriptionColor() const { return descriptionColor; }
    // May refer to a null pointer; copying the pointer keeps the colour alive beyond the message.
    const std::shared_ptr<Harrowdel::DialogColor>& DialogColor() const { return dialogColor; }
};

// The read-only view of the meta settings, which keeps callers away from the writable fields of
// the record that implements it. Most answers are single fields handed over unchanged; the
// language list, the festival test and the segments are worked out on each call.
class IMetaSettings {
  public:
    virtual ~IMetaSettings() = default;
    virtual const std::vector<std::string>& SupportedLanguages() const = 0;
    virtual bool EnableFBInvites() const = 0;
    virtual int FBInvitePromoMinLevel() const = 0;
    virtual TimeSpan FBInvitePromoCooldown() const = 0;
    virtual int FBPromoMaxCount() const = 0;
    virtual const std::vector<int>& RatingLevels() const = 0;
    virtual float RatingDialogDelay() const = 0;
    virtual int RateDismissLimit() const = 0;
    // The dates are given whether or not the festival is switched on; only IsChinaFestivalActive
    // takes the switch into account, so comparing these dates directly would bypass it.
    virtual DateTime ChinaFestivalStartDate() const = 0;
    virtual DateTime ChinaFestivalEndDate() const = 0;
    // Whether the festival covers the day, both end days included.
    virtual bool IsChinaFestivalActive(DateTime date) const = 0;
    // This and the requirements below are only handed out; testing them against the player's
    // progress is left to the caller.
    virtual const ProgressRequirement& GachaLevel() const = 0;
    virtual const ProgressRequirement& QuestsLevel() const = 0;
    virtual const ProgressRequirement& JournalLevel() const = 0;
    virtual const ProgressRequirement& CalendarLevel() const = 0;
    virtual const ProgressRequirement& TournamentLevel() const = 0;
    virtual const ProgressRequirement& FortuneTellerLevel() const = 0;
    virtual const ProgressRequirement& TimeMachineLevel() const = 0;
    virtual const ProgressRequirement& DailyLevelLevel() const = 0;
    virtual const ProgressRequirement& DiceBagLevel() const = 0;
    virtual const ProgressRequirement& ResourcesLevel() const = 0;
    virtual const ProgressRequirement& PatrolLevel() const = 0;
    virtual const ProgressRequirement& ShopLevel() const = 0;
    virtual const ProgressRequirement& BulletinLevel() const = 0;
    virtual const ProgressRequirement& PlayerProfileLevel() const = 0;
    virtual const ProgressRequirement& InterstitialLevel() const = 0;
    virtual const ProgressRequirement& GuildLevel() const = 0;
    virtual const ProgressRequirement& SisterDieLevel() const = 0;
    virtual int InterstitialInterval() const = 0;
    virtual float InterstitialProbability() const = 0;
    virtual const MetaMessage& MapCompletionMessage() const = 0;
    virtual const std::string& ChinaPrivacyURL() const = 0;
    virtual const std::string& WikiURL() const = 0;
    virtual const std::string& DiscordURL() const = 0;
    virtual float UnderpoweredTeamLimit() const = 0;
    // The names of every segment the player is in, and the main one, the first of the highest priority.
    virtual void GetUserSegments(const IPlayerFacts& player, DateTime now, std::vector<std::string>& segments,
                                 std::optional<std::string>& main) const = 0;
};

// The authored record behind IMetaSettings, and a live feature at the same time. Its fields are
// filled by name through the registration in the .cpp, so renaming one here means renaming it
// there and in the authored data.
class MetaSettingsFeature : public RunewardLiveFeature, public IMetaSettings {
  public:
    // Reads GameSettings::IsChina on each call to choose the list. The reference is to a member,
    // so it must not outlive this object.
    const std::vector<std::string>& SupportedLanguages() const override;
    bool EnableFBInvites() const override { return enableFbInvites; }
    int FBInvitePromoMinLevel() const override { return fbInvitePromoMinLevel; }
    // Converts the authored TimeSpanVar to a plain TimeSpan, hence the return by value; the two
    // festival dates are converted from DateVar in the same way.
    TimeSpan FBInvitePromoCooldown() const override { return fbInvitePromoCooldown; }
    int FBPromoMaxCount() const override { return fbPromoMaxCount; }
    const std::vector<int>& RatingLevels() const override { return ratingLevels; }
    float RatingDialogDelay() const override { return ratingDialogDelay; }
    int RateDismissLimit() const override { return rateDismissLimit; }
    DateTime ChinaFestivalStartDate() const override { return chinaFestivalStartDate; }
    DateTime ChinaFestivalEndDate() const override { return chinaFestivalEndDate; }
    // False at once while chinaFestivalEnabled is off, before either date is looked at.
    bool IsChinaFestivalActive(DateTime date) const override;
    const ProgressRequirement& GachaLevel() const override { return gachaLevel; }
    const ProgressRequirement& QuestsLevel() const override { return questsLevel; }
    const ProgressRequirement& JournalLevel() const override { return journalLevel; }
    const ProgressRequirement& CalendarLevel() const override { return calendarLevel; }
    const ProgressRequirement& TournamentLevel() const override { return tournamentLevel; }
    const ProgressRequirement& FortuneTellerLevel() const override { return fortuneTellerLevel; }
    const ProgressRequirement& TimeMachineLevel() const override { return timeMachineLevel; }
    const ProgressRequirement& DailyLevelLevel() const override { return dailyLevelLevel; }
    const ProgressRequirement& DiceBagLevel() const override { return diceBagLevel; }
    const ProgressRequirement& ResourcesLevel() const override { return resourcesLevel; }
    const ProgressRequirement& PatrolLevel() const override { return patrolLevel; }
    const ProgressRequirement& ShopLevel() const override { return shopLevel; }
    const ProgressRequirement& BulletinLevel() const override { return bulletinLevel; }
    const ProgressRequirement& PlayerProfileLevel() const override { return playerProfileLevel; }
    const ProgressRequirement& InterstitialLevel() const override { return interstitialLevel; }
    const ProgressRequirement& GuildLevel() const override { return guildLevel; }
    const ProgressRequirement& SisterDieLevel() const override { return sisterDieLevel; }
    int InterstitialInterval() const override { return interstitialInterval; }
    float InterstitialProbability() const override { return interstitialProbability; }
    const MetaMessage& MapCompletionMessage() const override { return mapCompletionMessage; }
    const std::string& ChinaPrivacyURL() const override { return chinaPrivacyUrl; }
    const std::string& WikiURL() const override { return wikiUrl; }
    const std::string& DiscordURL() const override { return discordUrl; }
    float UnderpoweredTeamLimit() const override { return underpoweredTeamLimit; }
    // Empties both outputs before filling them, so the caller may reuse its variables but loses
    // what they held.
    void GetUserSegments(const IPlayerFacts& player, DateTime now, std::vector<std::string>& segments,
                         std::optional<std::string>& main) const override;

    // Returned even when empty: the other list does not stand in for it.
    std::vector<std::string> languagesGlobal{};
    std::vector<std::string> languagesChina{};
    bool enableFbInvites = false;
    int fbInvitePromoMinLevel = 0;
    TimeSpanVar fbInvitePromoCooldown{};
    int fbPromoMaxCount = 0;
    std::vector<int> ratingLevels{};
    float ratingDialogDelay = 0.0f;
    int rateDismissLimit = 0;
    // Off by default, so authored dates alone do not start the festival.
    bool chinaFestivalEnabled = false;
    // A start later than the end leaves no date that satisfies both comparisons, so the festival
    // is then never active.
    DateVar chinaFestivalStartDate{};
    DateVar chinaFestivalEndDate{};
    // Each requirement takes four matching places: this field, its override above, the pure
    // virtual in IMetaSettings and the name in the registration list.
    ProgressRequirement gachaLevel{};
    ProgressRequirement questsLevel{};
    ProgressRequirement journalLevel{};
    ProgressRequirement calendarLevel{};
    ProgressRequirement tournamentLevel{};
    ProgressRequirement fortuneTellerLevel{};
    ProgressRequirement timeMachineLevel{};
    ProgressRequirement dailyLevelLevel{};
    ProgressRequirement diceBagLevel{};
    ProgressRequirement resourcesLevel{};
    ProgressRequirement patrolLevel{};
    ProgressRequirement shopLevel{};
    ProgressRequirement bulletinLevel{};
    ProgressRequirement playerProfileLevel{};
    ProgressRequirement interstitialLevel{};
    ProgressRequirement guildLevel{};
    ProgressRequirement sisterDieLevel{};
    int interstitialInterval = 0;
    float interstitialProbability = 0.0f;
    // Held by value, so there is always a message to return; one left unauthored has empty texts
    // and a null dialogColor.
    MetaMessage mapCompletionMessage{};
    // Order matters twice: segments are listed in this order, and among equal top priorities the
    // earlier entry becomes main. An empty list gives no segments and no main one.
    std::vector<SegmentConditions> conditions{};
    // This and the two links below are empty when not authored, and the accessors return them that
    // way.
    std::string chinaPrivacyUrl{};
    std::string wikiUrl{};
    std::string discordUrl{};
    float underpoweredTeamLimit = 0.0f;
    // Registered with the other fields, but IMetaSettings has no accessor for it, so reading it
    // takes the concrete class.
    int liveFeatureTestNumber = 0;
};

}  // namespace Harrowdel
