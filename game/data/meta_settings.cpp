/*
 * Registers the meta settings and their message and segment records for reflection, and works out
 * the answers that need more than one field: the language list, the festival test and the player's
 * segments. The segment pass first reduces the player's dice to a count and two averages, then
 * holds each condition entry against those figures in list order. Nothing is cached, so a call
 * reflects the settings and the player as they are then.
 */
#include "game/data/meta_settings.h"

#include "game/data/game_settings.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(SegmentConditions, name, mainPriority, level, normalProgress, hardProgress, diceCount, averageDiceLevel,
            averageDiceEvolution, timePlayed);
PLAT_RECORD(MetaMessage, id, reward, title, description, titleColor, descriptionColor, dialogColor);
PLAT_REGISTER(MetaSettingsFeature, RunewardLiveFeature, languagesGlobal, languagesChina, enableFbInvites,
              fbInvitePromoMinLevel, fbInvitePromoCooldown, fbPromoMaxCount, ratingLevels, ratingDialogDelay,
              rateDismissLimit, chinaFestivalEnabled, chinaFestivalStartDate, chinaFestivalEndDate, gachaLevel,
              questsLevel, journalLevel, calendarLevel, tournamentLevel, fortuneTellerLevel, timeMachineLevel,
              dailyLevelLevel, diceBagLevel, resourcesLevel, patrolLevel, shopLevel, bulletinLevel, playerProfileLevel,
              interstitialLevel, guildLevel, sisterDieLevel, interstitialInterval, interstitialProbability,
              mapCompletionMessage, conditions, chinaPrivacyUrl, wikiUrl, discordUrl, underpoweredTeamLimit,
              liveFeatureTestNumber);

const std::vector<std::string>& MetaSettingsFeature::SupportedLanguages() const {
    return GameSettings::IsChina ? languagesChina : languagesGlobal;
}

bool MetaSettingsFeature::IsChinaFestivalActive(DateTime date) const {
    if (!chinaFestivalEnabled) return false;
    return DateTime(chinaFestivalStartDate).ticks <= date.ticks && date.ticks <= DateTime(chinaFestivalEndDate).ticks;
}

void MetaSettingsFeature::GetUserSegments(const IPlayerFacts& player, DateTime now, std::vector<std::string>& segments,
                                          std::optional<std::string>& main) const {
    segments.clear();
    main.reset();
    int owned = 0, levelSum = 0, evolutionSum = 0;
    for (auto& die : player.DiceList()) {
        // Null entries and dice at evolution 0 or below stay out of the averages too: levels 4 and
        // 7 beside a die at evolution 0 average 5.5.
        if (!die || die->Evolution() <= 0) continue;
        ++owned;
        levelSum += die->Level();
        evolutionSum += die->Evolution();
    }
    // Without dice, 0/0 would be NaN, and since NaN < threshold is false, the average thresholds
    // would all pass; 0 fails a positive one.
    float averageLevel = owned == 0 ? 0.0f : static_cast<float>(levelSum) / static_cast<float>(owned);
    float averageEvolution = owned == 0 ? 0.0f : static_cast<float>(evolutionSum) / static_cast<float>(owned);
    // In debug the age is a fixed 365 days, so time thresholds up to that pass even for a new
    // player.
    TimeSpan played = GameSettings::IsDebug ? TimeSpan(std::chrono::hours(24 * 365))
                                            : kestrel::util::Between(player.TimeOfCreation(), now);
    int normal = player.ProgressionValue().GetTotalProgress(ProgressionMode::Normal);
    int hard = player.ProgressionValue().GetTotalProgress(ProgressionMode::Hard);
    int bestPriority = 0;
    for (auto& entry : conditions) {
        if (entry.name.empty() || player.PlayerLevelValue() < entry.level || normal < entry.normalProgress ||
            averageEvolution < entry.averageDiceEvolution || averageLevel < entry.averageDiceLevel ||
            owned < entry.diceCount || hard < entry.hardProgress || played < TimeSpan(entry.timePlayed))
            continue;
        segments.push_back(entry.name);
        // Strictly greater keeps the earlier entry on a tie: matching priorities 2, 3, 3 make the
        // second entry main.
        if (entry.mainPriority >= 1 && (entry.mainPriority > bestPriority || !main)) {
            main = entry.name;
            bestPriority = entry.mainPriority;
        }
    }
}

}  // namespace Harrowdel
