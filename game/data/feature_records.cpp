/*
 * Registers the live-feature settings records with the reflection layer and holds the lookups too
 * long for their declarations. Registration runs during static initialisation; the methods then
 * read the public fields of their record, mostly as linear searches, clamps and tick arithmetic.
 * Most lookups keep no state of their own. EnabledFeature is the exception: Init must turn the
 * authored version lists into a per-platform map before IsEnabled can consult it. DiceFeature
 * likewise needs LoadElements to run before its element records are there to hand out.
 */
#include "game/data/feature_records.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "framework/io/resource_manager.h"
#include "framework/util/random.h"
#include "framework/util/ui_util.h"
#include "game/data/gacha_settings.h"
#include "game/data/game_settings.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

// Small value records are registered separately from the features that hold them; this one is the
// type of AutoPlayFeature's progressRequirement, registered further down.
PLAT_RECORD(ProgressRequirement, level, mode);

PLAT_REGISTER(SkillFeature, RunewardLiveFeature);
PLAT_ENUM(FeatureId, RecoveryCodeSend, LocalNotifications);
PLAT_RECORD(FeatureState, feature, iPhone, iPad, excludedIOSVersions, android, excludedAndroidVersions);
// PlayerLevel is registered field by field because its first key is spelled differently from the
// member it fills. That key must match the authored data, so correcting its spelling here alone
// would break the match. The bool exists only to make the lambda run during static initialisation.
[[maybe_unused]] static const bool playerLevelRegistered = [] {
    plat::TypeInfo& info = plat::detail::RegisterType<PlayerLevel, void>(plat::TypeName<PlayerLevel>());
    info.AddField<PlayerLevel>("requiredExperince", &PlayerLevel::requiredExperience);
    info.AddField<PlayerLevel>("maxEnergy", &PlayerLevel::maxEnergy);
    info.AddField<PlayerLevel>("maxDiceLevel", &PlayerLevel::maxDiceLevel);
    info.AddField<PlayerLevel>("energyIncrease", &PlayerLevel::energyIncrease);
    info.AddField<PlayerLevel>("freeGachaRolls", &PlayerLevel::freeGachaRolls);
    info.AddField<PlayerLevel>("diceSlots", &PlayerLevel::diceSlots);
    info.AddField<PlayerLevel>("energyRefreshSpeed", &PlayerLevel::energyRefreshSpeed);
    return true;
}();
PLAT_RECORD(JournalFeature::Entry, level, page);

PLAT_REGISTER(DiceFeature, RunewardLiveFeature, craftingCost1, craftingCost2, craftingCost3, blockInputBetweenRolls,
              backRowSkillChargeMod, dice, tutorialDice, gachaDice, commonDice, zadozeva, progression, elements);
PLAT_REGISTER(TutorialsFeature, RunewardLiveFeature, tutorials, ftueLevelCount, helpDialogLevelTypes, levelFailTips,
              maxLevelFailTipsShown, tipShowsForHide);
PLAT_REGISTER(EnabledFeature, RunewardLiveFeature, settings);
PLAT_REGISTER(PlayerLevelsFeature, RunewardLiveFeature, energyToXpRatio, levels);
PLAT_REGISTER(EnergySettings, RunewardLiveFeature, refillPrice, increaseAmount, increasePrice, adCooldown);
PLAT_REGISTER(OccupantsFeature, RunewardLiveFeature);
PLAT_REGISTER(GachaSettingsFeature, RunewardLiveFeature, global, china, tournament);
PLAT_RECORD(ShardOffer, shards, free);
PLAT_REGISTER(ShardShopFeature, RunewardLiveFeature, diamondsPerShard, shopBannerPrefab, freeShardsBannerPrefab,
              offers);
PLAT_REGISTER(HardModeFeature, RunewardLiveFeature, requiredProgress, persistentToggle);
// One record type fills four BoosterFeature fields, one for each pairing of platform and market.
PLAT_RECORD(Compensation310, issueStart, issueEnd, extraDays, compensateRewards, compensateDays);
PLAT_REGISTER(BoosterFeature, RunewardLiveFeature, product, shopBannerPrefab, permaShopBannerPrefab, duration,
              autoOpenCooldown, iosGlobal, androidGlobal, iosChina, androidChina, permaBoostProduct);
PLAT_REGISTER(JournalFeature, RunewardLiveFeature, storyPages);
PLAT_REGISTER(MapFeature, RunewardLiveFeature, settings, levelButton, tutorialPages);
PLAT_REGISTER(LangFeature, RunewardLiveFeature);
PLAT_REGISTER(AssetFeature, RunewardLiveFeature);
PLAT_REGISTER(DialogsFeature, RunewardLiveFeature, pendingPurchase, fbInvitePromo);
PLAT_REGISTER(AutoPlayFeature, RunewardLiveFeature, specialActivationProb, progressRequirement, autoPlayBlocked,
              doubleSpeedBlocked, doubleSpeedMultiplier);
PLAT_REGISTER(ChallengeModeFeature, RunewardLiveFeature, challengeStartLevel, challengeMultiplier, prompt1TitleKey,
              prompt1DescriptionKey, prompt1ButtonYesKey, prompt1ButtonNoKey, prompt2TitleKey, prompt2DescriptionKey,
              prompt2ButtonYesKey, prompt2ButtonNoKey);
PLAT_RECORD(BannerSprite, sprite, id);
PLAT_RECORD(BannerColor, color, id);
PLAT_RECORD(BannerIcon, icon, fill, id);
PLAT_REGISTER(BannerFeature, RunewardLiveFeature, patterns, primaryColors, secondaryColors, iconColors, icons);
PLAT_REGISTER(GuildFeature, RunewardLiveFeature, createGuildPrice, maxGuildPlayers, chatRefreshInterval,
              chatRefreshFastInterval, chatRefreshFastCount, rules, rulesTitle, defaultActivityText, limitMinToOneHour,
              shortTimeText, allLanguagesHaveSingularForms, languagesWithSingularForms, rankingsCache);

namespace {
// The part under the id, else the list's first; an empty list has no part to give.
template <class T>
const T& PartById(const kestrel::util::RListWrapper<T>& parts, const std::string& id, const char* kind) {
    // This check must come before the fallback below, since front() on an empty list is undefined.
    // The kind only serves the message.
    if (parts.list.empty()) throw std::logic_error(std::string("the banner settings list no ") + kind);
    // With duplicate ids the first part in list order wins. The reference returned points into the
    // feature's own list, so it lasts only as long as that list stays unchanged.
    for (const T& part : parts.list)
        if (part.id == id) return part;
    return parts.list.front();
}

// Draws one part and returns its id by value. An empty list gives an empty id instead of throwing,
// unlike PartById, so a caller can draw without checking that parts are configured.
template <class T>
std::string RandomId(const kestrel::util::RListWrapper<T>& parts) {
    if (parts.list.empty()) return "";
    int index = kestrel::util::GlobalRandom().Range(0, static_cast<int>(parts.list.size()));
    return parts.list[static_cast<std::size_t>(index)].id;
}
}  // namespace

const BannerSprite& BannerFeature::GetPattern(const std::string& id) const {
    return PartById(patterns, id, "patterns");
}
const BannerColor& BannerFeature::GetPrimaryColor(const std::string& id) const {
    return PartById(primaryColors, id, "primary colours");
}
const BannerColor& BannerFeature::GetSecondaryColor(const std::string& id) const {
    return PartById(secondaryColors, id, "secondary colours");
}
const BannerColor& BannerFeature::GetIconColor(const std::string& id) const {
    return PartById(iconColors, id, "icon colours");
}
const BannerIcon& BannerFeature::GetIcon(const std::string& id) const {
    return PartById(icons, id, "icons");
}
std::string BannerFeature::RandomPattern() const {
    return RandomId(patterns);
}
std::string BannerFeature::RandomPrimaryColor() const {
    return RandomId(primaryColors);
}
std::string BannerFeature::RandomSecondaryColor() const {
    return RandomId(secondaryColors);
}
std::string BannerFeature::RandomIcon() const {
    return RandomId(icons);
}
std::string BannerFeature::RandomIconColor() const {
    return RandomId(iconColors);
}

// Picks the largest fitting unit, from months down to hours, and a text for it. Where the language
// has a singular form, an amount of one uses a key without a number; otherwise the plural key is
// given the number 1. Divisions drop the remainder: 20 days read as 2 weeks, 75 days as 2 months.
std::string GuildFeature::GetInactivityText(DateTime lastActivity, DateTime now, kestrel::ILangBase& lang) const {
    // Zero ticks stand for no recorded activity. This must be tested first, or the span would be
    // counted from tick zero and read as a huge number of months.
    if (lastActivity.ticks == 0) return defaultActivityText.empty() ? "-" : lang.Get(defaultActivityText);
    bool singular = allLanguagesHaveSingularForms ||
                    std::find(languagesWithSingularForms.begin(), languagesWithSingularForms.end(), lang.Language()) !=
                        languagesWithSingularForms.end();
    const std::int64_t span = now.ticks - lastActivity.ticks;
    const std::int64_t days = span / kestrel::util::kTicksPerDay;
    const std::int64_t hours = span / (kestrel::util::kTicksPerSecond * 3600);
    auto count = [&lang](const char* key, std::int64_t amount) {
        return lang.Get(key, {kestrel::TextParam(static_cast<long long>(amount))});
    };
    // A month is a flat 30 days: 30 to 59 days count as one month, and 60 is the first to give 2.
    if (days > 29) {
        if (days <= 59 && singular) return lang.Get("PlayerInactivityMonth");
        return count("PlayerInactivityMonths", days < 60 ? 1 : days / 30);
    }
    // Days 7 to 13 count as one week; 14 to 29 give 2 to 4.
    if (days >= 7) {
        if (days > 13 || !singular) return count("PlayerInactivityWeeks", days > 13 ? days / 7 : 1);
        return lang.Get("PlayerInactivityWeek");
    }
    // A last activity later than now gives a negative span and also lands here, with hours at or
    // below zero.
    if (days < 1) {
        // Under a full hour the short text is used, unless limitMinToOneHour is set; then the
        // absence is rounded up to one hour by the lines below.
        if (hours <= 0 && !limitMinToOneHour) return shortTimeText.empty() ? "" : lang.Get(shortTimeText);
        if (hours <= 1 && singular) return lang.Get("PlayerInactivityHour");
        return count("PlayerInactivityHours", hours < 2 ? 1 : hours);
    }
    if (days == 1 && singular) return lang.Get("PlayerInactivityDay");
    return count("PlayerInactivityDays", days);
}

namespace {

// The comma-separated major versions; every piece, an empty one too, must be a decimal integer.
std::vector<int> ParseVersions(const std::string& text) {
    std::vector<int> versions;
    std::size_t at = 0;
    while (true) {
        auto comma = text.find(',', at);
        std::string_view piece(text.data() + at, (comma == std::string::npos ? text.size() : comma) - at);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        int value = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // from_chars stops at the first character that is not part of the number, so comparing end
        // with the piece's end rejects text such as "15.1". A value too large for int arrives as
        // an error and throws too.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size())
            throw std::invalid_argument("not a version number: \"" + std::string(piece) + "\" in \"" + text + "\"");
        versions.push_back(value);
        // The last piece is the one without a comma after it. "12, 13" gives 12 and 13, while
        // "12," throws, because an empty piece follows the comma.
        if (comma == std::string::npos) return versions;
        at = comma + 1;
    }
}

// Stores one feature's parsed list. emplace does not overwrite, so a second list for the same
// feature is reported rather than silently dropped or merged.
void AddVersions(std::map<FeatureId, std::vector<int>>& map, const FeatureState& state, const std::string& text) {
    if (!map.emplace(state.feature, ParseVersions(text)).second)
        throw std::invalid_argument("the feature " + std::to_string(static_cast<int>(state.feature)) +
                                    " lists its excluded versions twice");
}

bool Contains(const std::vector<LevelType>& types, LevelType type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

DevicePlatform DevicePlatform::Current() {
    // The values are matched to the struct's fields by position, so this order must follow the
    // declaration order.
    return DevicePlatform{GameSettings::IsIOS, GameSettings::IsAndroid, kestrel::util::Platform::IsAnyIPhone(),
                          kestrel::util::Platform::IsAnyIPad(), kestrel::util::Platform::GetMajorOSVersion()};
}

// Can be called again: both maps are dropped first. At most one is then created, and its mere
// presence, even when empty, is what tells IsEnabled that Init ran for that platform.
void EnabledFeature::Init(const DevicePlatform& device) {
    iosVersions_.reset();
    androidVersions_.reset();
    if (device.ios)
        iosVersions_.emplace();
    else if (device.android)
        androidVersions_.emplace();
    for (auto& state : settings) {
        // An empty list is skipped because ParseVersions would reject it. Lists for a platform
        // that is switched off, or that is not the current one, are not parsed, so mistakes in
        // them do not throw here.
        if (iosVersions_ && (state.iPhone || state.iPad) && !state.excludedIOSVersions.empty())
            AddVersions(*iosVersions_, state, state.excludedIOSVersions);
        if (androidVersions_ && state.android && !state.excludedAndroidVersions.empty())
            AddVersions(*androidVersions_, state, state.excludedAndroidVersions);
    }
}

// Applies the platform switches first and the version exclusions last. The device must be of the
// same platform as the one given to Init, since only that platform's map exists.
bool EnabledFeature::IsEnabled(FeatureId feature, const DevicePlatform& device) const {
    auto state = std::find_if(settings.begin(), settings.end(), [&](auto& s) { return s.feature == feature; });
    // A feature without a record counts as enabled, on any platform and even before Init.
    if (state == settings.end()) return true;
    const std::map<FeatureId, std::vector<int>>* map = nullptr;
    if (device.ios) {
        if (!state->iPhone && !state->iPad) return false;
        if (!state->iPhone && device.iPhone) return false;
        if (!state->iPad && device.iPad) return false;
        map = iosVersions_ ? &*iosVersions_ : nullptr;
    } else if (device.android) {
        if (!state->android) return false;
        map = androidVersions_ ? &*androidVersions_ : nullptr;
    } else {
        // A recorded feature is off on a device that is neither iOS nor Android.
        return false;
    }
    // Reached only when the switches allow the feature, so a missing Init goes unnoticed for
    // features answered earlier.
    if (!map) throw std::logic_error("EnabledFeature is asked before Init");
    auto versions = map->find(feature);
    if (versions == map->end()) return true;
    return std::find(versions->second.begin(), versions->second.end(), device.majorOSVersion) == versions->second.end();
}

plat::Ref<IElements> DiceFeature::Elements() const {
    return plat::Ref<IElements>(elements.Resource());
}

void DiceFeature::LoadElements(kestrel::io::IResourceManager& resources) {
    // Does nothing for an unset handle or one already loaded, so repeated calls are harmless. The
    // type is written with its namespace because inside this class plain Elements means the
    // method.
    if (!elements.Empty() && !elements.Loaded()) resources.Load<Harrowdel::Elements>(elements);
}

const IGachaSettings* GachaSettingsFeature::NormalGachaSettings() const {
    // Turning the GachaSettings pointer into its interface needs the complete type, which the
    // header only forward-declares; gacha_settings.h is included here for that.
    return china ? china.Get() : nullptr;
}

const IGachaSettings* GachaSettingsFeature::TournamentGachaSettings() const {
    return tournament ? tournament.Get() : nullptr;
}

// The pointers refer to the feature's own offers, so they must not be kept once that list changes
// or the feature is gone.
std::vector<const IShardOffer*> ShardShopFeature::Offers() const {
    std::vector<const IShardOffer*> result;
    for (const ShardOffer& offer : offers) result.push_back(&offer);
    return result;
}

int DiceFeature::GetCraftingCost(int evolution) const {
    switch (evolution) {
        case 1:
            return craftingCost1;
        case 2:
            return craftingCost2;
        case 3:
            return craftingCost3;
        default:
            return 0;
    }
}

bool TutorialsFeature::ShouldShowLevelFailHelpDialog(LevelType type) const {
    return Contains(helpDialogLevelTypes, type);
}

const PlayerLevel& PlayerLevelsFeature::GetLevel(int level) const {
    // Clamps the level to the table: with 10 rows, level 12 reads index 9 and level 0 reads index
    // 0. On an empty table the subtraction wraps around, but the next line throws before the index
    // is used.
    std::size_t index = level >= 1 ? std::min<std::size_t>(levels.size(), static_cast<std::size_t>(level)) - 1 : 0;
    if (levels.empty()) throw std::out_of_range("the player-level table is empty");
    return levels[index];
}

// Slots count from zero, so slot 2 needs a row with at least 3 dice slots. Rows holding 2, 2 and 3
// give level 3. If no row is enough the last level is returned, which a caller cannot tell from a
// real match; an empty table gives 0.
int PlayerLevelsFeature::GetMinimumLevelForDiceSlot(int diceSlot) const {
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].diceSlots > diceSlot) return static_cast<int>(i) + 1;
    return LevelCount();
}

TimeSpan EnergySettings::GetRefillInterval(float singleEnergyRefreshSeconds, float modifier) const {
    float seconds = singleEnergyRefreshSeconds * modifier;
    // Widened to double before multiplying, because a float cannot hold large tick counts exactly.
    // A 300-second refresh with modifier 0.5 gives 150 seconds.
    return TimeSpan(std::llround(static_cast<double>(seconds) * static_cast<double>(kestrel::util::kTicksPerSecond)));
}

TimeSpan EnergySettings::TimeUntilNextRefill(DateTime now, DateTime lastUpdate, float singleEnergyRefreshSeconds,
                                             float modifier) const {
    TimeSpan interval = GetRefillInterval(singleEnergyRefreshSeconds, modifier);
    TimeSpan elapsed = kestrel::util::Between(lastUpdate, now);
    // An elapsed time equal to the interval already counts as due. With a 300-second interval, 120
    // seconds elapsed leave 180.
    if (elapsed >= interval) return std::chrono::milliseconds(10);
    return interval - elapsed;
}

// A 10-minute cooldown viewed 4 minutes ago leaves 6; after 12 minutes the negative remainder is
// raised to zero.
TimeSpan EnergySettings::GetAdCooldownLeft(TimeSpan sinceLastView) const {
    TimeSpan left = TimeSpan(adCooldown) - sinceLastView;
    return left > TimeSpan::zero() ? left : TimeSpan::zero();
}

// Matches the exact level only: a level between two entries gives -1, not the page of the earlier
// one. Entries therefore need no sorting.
int JournalFeature::StoryPageIndexAtLevel(int level) const {
    for (auto& entry : storyPages)
        if (entry.level == level) return entry.page;
    return -1;
}

bool AutoPlayFeature::IsAutoPlayBlockedFor(LevelType type) const {
    return Contains(autoPlayBlocked, type);
}

bool AutoPlayFeature::IsDoubleSpeedBlockedFor(LevelType type) const {
    return Contains(doubleSpeedBlocked, type);
}

}  // namespace Harrowdel
