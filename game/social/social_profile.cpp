/*
 * Keeps one player's public profile, read from the string properties of a backend user, and
 * records changes to it as property updates. The constructors that take properties parse them
 * through LoadPublicProperties, and the update methods change the local fields first and then add
 * to a PropertyUpdate if they were given one. Progress exists in two formats, four separate keys
 * or one JSON value, and the first write after reading the old one replaces it with the new.
 * Tournament scores take no PropertyUpdate: they are changed in memory and serialised on request.
 */
#include "game/social/social_profile.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <numeric>

#include "framework/core/log.h"
#include "platform/core/reflect.h"
#include "platform/doc/json.h"

namespace Harrowdel {

using kestrel::debug::Log;
using kestrel::util::DateTime;

PLAT_RECORD(PlayerProgressProperties::Data, level, power, normalProgress, hardProgress);
PLAT_RECORD(SocialProfile::TournamentScores, id, periods, scores);

namespace {

// Keys of the old progress format. The presence of kOldLevel alone decides that a profile uses it.
constexpr const char* kOldLevel = "level";
constexpr const char* kOldPower = "power";
constexpr const char* kOldProgress = "progress";
constexpr const char* kOldHardProgress = "hardProgress";
constexpr const char* kHttps = "https://";
// The placeholders are the user id, the width and the height.
constexpr const char* kGraphPicture = "https://graph.facebook.com/{0}/picture?redirect=true&width={1}&height={2}";

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12x", "+5", an empty text and a value too large for int
    // all give nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

void PropertyUpdate::AddProperty(const std::string& key, const std::string& value) {
    // A key occurs at most once among the added ones; a second value replaces the first in place.
    for (auto& [existing, stored] : added_) {
        if (existing == key) {
            stored = value;
            return;
        }
    }
    added_.emplace_back(key, value);
}

void PropertyUpdate::RemoveProperty(const std::string& key) {
    removed_.push_back(key);
}

// Joins a later update into this one so that the later one wins. If this one adds a guild and the
// later one removes it, the key moves from added_ to removed_; if the later one adds it again, it
// moves back.
void PropertyUpdate::Merge(const PropertyUpdate& later) {
    // Removals go first, so a key that the later update both removes and adds ends up added.
    for (const std::string& key : later.removed_) {
        std::erase_if(added_, [&](const auto& entry) { return entry.first == key; });
        if (std::find(removed_.begin(), removed_.end(), key) == removed_.end()) removed_.push_back(key);
    }
    for (const auto& [key, value] : later.added_) {
        std::erase(removed_, key);
        AddProperty(key, value);
    }
}

std::string PlayerProgressProperties::Data::ToString() const {
    return fmt::format("[PlayerProgressProperties.Data(level: {}, power: {}, normalProgress: {}, hardProgress: {})]",
                       level, power, normalProgress, hardProgress);
}

// Keeps two failures apart: -1 for a missing key, 0 for a value that is not a number.
int PlayerProgressProperties::LoadValue(const PublicProperties& properties, const std::string& key) {
    auto found = properties.find(key);
    if (found == properties.end()) return -1;
    return ParseInt(found->second).value_or(0);
}

// The result tells whether the old format was found, not whether reading succeeded: a missing or
// broken new value also gives false, with data set to its defaults.
bool PlayerProgressProperties::Read(const PublicProperties& properties, Data& data) {
    // The old format is tested first and wins when both are present, which is why Write has to
    // remove its keys. An old key that is missing beside the level comes out as -1.
    if (properties.contains(kOldLevel)) {
        data.level = LoadValue(properties, kOldLevel);
        data.power = LoadValue(properties, kOldPower);
        data.normalProgress = LoadValue(properties, kOldProgress);
        data.hardProgress = LoadValue(properties, kOldHardProgress);
        return true;
    }
    auto found = properties.find(SocialProfile::PlayerProgressId);
    if (found == properties.end()) {
        // The local profile is made with no properties at all at every login: nothing is missing from it. Only a
        // profile that came with properties but without its progress is worth a line.
        if (!properties.empty()) Log::Warning("[PlayerProgressProperties] Key did not exist");
        data = Data();
        return false;
    }
    try {
        // Parsed into a local value first, so a failure halfway leaves no mixture in data.
        Data read;
        plat::FromJson(found->second, read);
        data = read;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("[PlayerProgressProperties] Deserialization failed (error: {}, json: {})", e.what(),
                               found->second));
        data = Data();
    }
    return false;
}

void PlayerProgressProperties::Write(bool isUsingOldFormat, const Data& data, PropertyUpdate* update) {
    if (!update) return;
    if (isUsingOldFormat) {
        // If the old keys stayed, the next Read would find the level key and prefer the outdated
        // values to the JSON written below.
        for (const char* key : {kOldLevel, kOldPower, kOldProgress, kOldHardProgress}) update->RemoveProperty(key);
    }
    update->AddProperty(SocialProfile::PlayerProgressId, plat::ToJson(data));
}

SocialProfile::SocialProfile(std::string playerId, const PublicUser& user, const std::optional<std::string>& fbId)
    : id_(user.id), playerId_(std::move(playerId)), name_(user.displayName) {
    SetAvatarUrl(user.avatarUrl, fbId);
    LoadPublicProperties(user.publicProperties);
}

SocialProfile::SocialProfile(std::string playerId, std::string id, std::string displayName, std::string avatarUrl,
                             const PublicProperties& properties)
    : id_(std::move(id)), playerId_(std::move(playerId)), name_(std::move(displayName)) {
    // Without a Facebook id a social picture can't be resolved to an address, so avatarUrl_ keeps
    // the given value as it is.
    SetAvatarUrl(avatarUrl, std::nullopt);
    LoadPublicProperties(properties);
}

// Makes a profile without any properties: both ids are the player id and progress starts from the
// defaults. Members are initialised in the order of their declaration, so id_ must be declared
// before playerId_, or it would copy a string that was already moved from.
SocialProfile::SocialProfile(std::string playerId, std::string name, std::string avatarId)
    : id_(playerId),
      playerId_(std::move(playerId)),
      name_(std::move(name)),
      avatarUrl_(std::move(avatarId)),
      progressData_(PlayerProgressProperties::Data()) {}

bool SocialProfile::UseAvatarFromUrl() const {
    return avatarUrl_.starts_with(kHttps);
}

std::string SocialProfile::AvatarId() const {
    // Every picture address is reported as the one social picture id, so the address itself
    // doesn't show here.
    return UseAvatarFromUrl() ? std::string(SocialMediaProfilePictureId) : avatarUrl_;
}

void SocialProfile::SetAvatar(plat::render::SpriteRef sprite) {
    // Setting the same sprite again does not notify the listeners.
    if (sprite == avatar_) return;
    avatar_ = std::move(sprite);
    // The new sprite is already stored when the listeners run. An exception from one of them is
    // logged and does not reach the caller.
    try {
        avatarChanged_.Dispatch(this);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("[SocialProfile] AvatarChanged listener failed: {}", e.what()));
    }
}

int SocialProfile::PlayerLevel() const {
    return progressData_ ? progressData_->level : 1;
}

int SocialProfile::TotalPower() const {
    return progressData_ ? progressData_->power : 0;
}

int SocialProfile::GetProgress(ProgressionMode mode) const {
    if (!progressData_) return 0;
    // Every mode other than Normal reads the hard progress.
    return mode == ProgressionMode::Normal ? progressData_->normalProgress : progressData_->hardProgress;
}

// The pointer leads into tournamentScores_, so it holds only until records are added or removed;
// null means that there is no such tournament.
const ITournamentScores* SocialProfile::GetTournamentScores(const std::string& tournament) const {
    for (auto& record : tournamentScores_)
        if (record.id == tournament) return &record;
    return nullptr;
}

int SocialProfile::GetTournamentScore(const std::string& tournament, int period) const {
    auto* record = GetTournamentScores(tournament);
    if (!record) return -1;
    // One index serves both lists, so they must have the same length. LoadPublicProperties clears
    // lists that differ, and AddTournamentScores changes both together.
    for (std::size_t i = 0; i < record->Periods().size(); ++i)
        if (record->Periods()[i] == period) return record->Scores()[i];
    return -1;
}

void SocialProfile::SetAvatarUrl(const std::string& avatarId, const std::optional<std::string>& fbId) {
    avatarUrl_ = avatarId;
    // The social picture id becomes a Facebook address only when a Facebook id is known. AvatarId
    // maps that address back to the same id.
    if (avatarId == SocialMediaProfilePictureId && fbId && !fbId->empty())
        avatarUrl_ = fmt::format(kGraphPicture, *fbId, DefaultImageSize, DefaultImageSize);
}

// This and the next two methods change their own values but write the complete progress record,
// because it is stored under a single key. A null update changes just the local profile.
void SocialProfile::UpdateProgress(int normal, int hard, PropertyUpdate* update) {
    if (!progressData_) progressData_.emplace();
    progressData_->normalProgress = normal;
    progressData_->hardProgress = hard;
    PlayerProgressProperties::Write(isUsingOldProgressFormat_, *progressData_, update);
    // Cleared after the write, so later calls no longer list the old keys for removal.
    isUsingOldProgressFormat_ = false;
}

void SocialProfile::UpdatePlayerLevel(int level, PropertyUpdate* update) {
    if (!progressData_) progressData_.emplace();
    progressData_->level = level;
    PlayerProgressProperties::Write(isUsingOldProgressFormat_, *progressData_, update);
    isUsingOldProgressFormat_ = false;
}

void SocialProfile::UpdatePlayerPower(int power, PropertyUpdate* update) {
    if (!progressData_) progressData_.emplace();
    progressData_->power = power;
    PlayerProgressProperties::Write(isUsingOldProgressFormat_, *progressData_, update);
    isUsingOldProgressFormat_ = false;
}

void SocialProfile::UpdateLastActivity(PropertyUpdate* update, DateTime now) {
    // Only the property is written; lastActivity_ keeps the time that was loaded.
    if (update) update->AddProperty(LastActivityId, FormatActivityTime(now));
}

void SocialProfile::UpdateTitanScore(int damage, const std::string& battleId, PropertyUpdate* update) {
    titanDamage_ = damage;
    lastTitanBattle_ = battleId;
    if (!update) return;
    update->AddProperty(TitanDamageId, std::to_string(damage));
    update->AddProperty(LastTitanBattleId, battleId);
}

// An empty id means no guild: the local value is reset and the property is removed, not stored as
// an empty text.
void SocialProfile::SetGuild(const std::string& guildId, PropertyUpdate* update) {
    if (guildId.empty())
        guild_.reset();
    else
        guild_ = guildId;
    if (!update) return;
    if (guildId.empty())
        update->RemoveProperty(GuildId);
    else
        update->AddProperty(GuildId, guildId);
}

// Keeps the periods in ascending order. A known period keeps the better of its two scores; a new
// one goes after the smaller periods, and all larger ones are dropped. With periods 1, 2, 5 and
// scores 10, 20, 50, adding period 3 with score 7 leaves 1, 2, 3 and 10, 20, 7.
void SocialProfile::AddTournamentScores(const std::string& tournamentId, int period, int score) {
    TournamentScores* record = nullptr;
    for (auto& existing : tournamentScores_)
        if (existing.id == tournamentId) record = &existing;
    if (!record) {
        tournamentScores_.push_back(TournamentScores{});
        record = &tournamentScores_.back();
        record->id = tournamentId;
    }
    std::size_t at = 0;
    for (; at < record->periods.size(); ++at) {
        if (record->periods[at] == period) {
            record->scores[at] = std::max(record->scores[at], score);
            return;
        }
        // The first larger period marks where the lists are cut; if none is larger, at equals the
        // length and nothing is lost.
        if (record->periods[at] > period) break;
    }
    record->periods.resize(std::min(at, record->periods.size()));
    // Without the min, a scores list shorter than at would be padded with zeros.
    record->scores.resize(std::min(at, record->scores.size()));
    record->periods.push_back(period);
    record->scores.push_back(score);
}

void SocialProfile::AddTournamentScores(const std::string& tournamentId, int period, int score, int maxSize) {
    AddTournamentScores(tournamentId, period, score);
    for (auto& record : tournamentScores_) {
        if (record.id != tournamentId) continue;
        // The oldest periods stand at the front and go first: periods 1, 2, 3 with a maxSize of 2
        // leave 2, 3. The cast keeps the comparison signed, and the empty check ends the loop for
        // a negative maxSize.
        while (static_cast<int>(record.periods.size()) > maxSize && !record.periods.empty()) {
            record.periods.erase(record.periods.begin());
            if (!record.scores.empty()) record.scores.erase(record.scores.begin());
        }
    }
}

void SocialProfile::RemoveOldTournamentScores(const std::string& tournamentId,
                                              const std::string& spanningTournamentId) {
    // Records of all tournaments but these two are removed whole, whatever their periods are.
    std::erase_if(tournamentScores_, [&](const TournamentScores& record) {
        return record.id != tournamentId && record.id != spanningTournamentId;
    });
}

// Gives the JSON that LoadPublicProperties reads under TournamentId. The caller has to put it into
// an update itself.
std::string SocialProfile::SerializeTournamentScores() const {
    return plat::ToJson(tournamentScores_);
}

int SocialProfile::TournamentScoreSum() const {
    int sum = 0;
    // The running sum is passed in as the start value, so the total covers all periods of all
    // tournaments.
    for (auto& record : tournamentScores_) sum = std::accumulate(record.scores.begin(), record.scores.end(), sum);
    return sum;
}

void SocialProfile::LoadPublicProperties(const PublicProperties& properties) {
    if (auto found = properties.find(TournamentId); found != properties.end()) {
        // Unreadable scores are logged and the rest of the profile still loads.
        try {
            std::vector<TournamentScores> read;
            plat::FromJson(found->second, read);
            tournamentScores_ = std::move(read);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("[SocialProfile] Unreadable tournament scores: {}", e.what()));
        }
    }
    PlayerProgressProperties::Data data;
    isUsingOldProgressFormat_ = PlayerProgressProperties::Read(properties, data);
    // Set even when no progress was found, so the fallbacks of PlayerLevel and TotalPower no
    // longer apply after loading.
    progressData_ = data;
    // A missing key (-1) and an unreadable value (0) both mean no patron.
    patron_ = PlayerProgressProperties::LoadValue(properties, PatronId) > 0;
    titanDamage_ = PlayerProgressProperties::LoadValue(properties, TitanDamageId);
    if (auto found = properties.find(LastTitanBattleId); found != properties.end()) lastTitanBattle_ = found->second;
    if (auto found = properties.find(GuildId); found != properties.end()) guild_ = found->second;
    lastActivity_ = DateTime{};
    if (auto found = properties.find(LastActivityId); found != properties.end())
        lastActivity_ = ParseActivityTime(found->second).value_or(DateTime{});
    for (auto& record : tournamentScores_) {
        // Lists of different lengths can't be paired, so both are emptied; the record stays under
        // its id.
        if (record.periods.size() != record.scores.size()) {
            record.periods.clear();
            record.scores.clear();
        }
    }
}

// Tells whether two profiles hold the same values in the fields compared here; name and guild are
// not among them. A null on either side gives false, even when both are null. Avatars are compared
// by AvatarId, so two different https addresses count as equal, and tournaments by their total:
// scores 5 and 7 equal 6 and 6.
bool SocialProfile::CompareContents(const plat::Ref<ISocialProfile>& x, const plat::Ref<ISocialProfile>& y) {
    auto* a = dynamic_cast<SocialProfile*>(x.Peek());
    auto* b = dynamic_cast<SocialProfile*>(y.Peek());
    if (!a || !b) return false;
    return a->id_ == b->id_ && a->AvatarId() == b->AvatarId() && a->PlayerLevel() == b->PlayerLevel() &&
           a->TotalPower() == b->TotalPower() &&
           a->GetProgress(ProgressionMode::Normal) == b->GetProgress(ProgressionMode::Normal) &&
           a->GetProgress(ProgressionMode::Hard) == b->GetProgress(ProgressionMode::Hard) &&
           a->TournamentScoreSum() == b->TournamentScoreSum();
}

// Month first and padded with zeros: 5 March begins with "03/05". ParseActivityTime reads the same
// layout.
std::string SocialProfile::FormatActivityTime(DateTime time) {
    auto civil = time.ToCivil();
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", civil.month, civil.day, civil.year, civil.hour,
                       civil.minute, civil.second);
}

std::optional<DateTime> SocialProfile::ParseActivityTime(const std::string& text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    // The extra %c catches trailing text: a clean match fills 6 fields, while any character after
    // the seconds makes it 7 and the text is rejected.
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%c", &month, &day, &year, &hour, &minute, &second, &tail) != 6)
        return std::nullopt;
    // sscanf accepts any integers, negative ones too, so the ranges are checked before the date is
    // built.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999 || hour > 23 || minute > 59 ||
        second > 59 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    return DateTime::FromCivil(year, month, day, hour, minute, second, DateTime::Kind::Utc);
}

// Compares by id alone, so two states of one player are equal here even where CompareContents
// finds a difference. Two nulls are equal; a null and a profile are not.
bool SocialProfileComparer::Equals(const plat::Ref<ISocialProfile>& x, const plat::Ref<ISocialProfile>& y) const {
    auto* a = x.Peek();
    auto* b = y.Peek();
    if (!a || !b) return a == b;
    return a->Id() == b->Id();
}

std::size_t SocialProfileComparer::Hash(const plat::Ref<ISocialProfile>& x) const {
    auto* a = x.Peek();
    // Uses the id, just as Equals does, so equal profiles hash alike; null hashes to 0.
    return a ? std::hash<std::string>()(a->Id()) : 0;
}

kestrel::util::ComparerPtr<plat::Ref<ISocialProfile>> SocialProfileComparer::Instance() {
    // Created on the first call and shared from then on; the language guarantees a single
    // initialisation even with several threads.
    static const kestrel::util::ComparerPtr<plat::Ref<ISocialProfile>> instance =
        std::make_shared<SocialProfileComparer>();
    return instance;
}

}  // namespace Harrowdel
