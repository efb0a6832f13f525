/*
 * Keeps the device's settings in one record in memory and stores that record as a whole in a JSON
 * file. LoadData sets up the persistor and fills the record from the file, or with defaults when
 * nothing can be read. Setters change the record and then call SaveData, which does nothing while
 * autoSave is off. ModifyInBatch switches it off so that several changes share one write, and Save
 * switches it on again and writes.
 */
#include "game/player/local/local_device_data.h"

#include <algorithm>
#include <cctype>

#include "framework/util/time_values.h"
#include "game/data/game_settings.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"
#include "platform/device/preferences.h"

namespace Harrowdel {

using Data = LocalDeviceData::Data;
using ValidationTryCount = LocalDeviceData::ValidationTryCount;
using PurchaseAttempt = LocalDeviceData::PurchaseAttempt;
PLAT_RECORD(ValidationTryCount, transactionId, count);
PLAT_RECORD(PurchaseAttempt, key, extraData);
PLAT_RECORD(Data, language, lastPlayedWithFB, hasAccessedMeta, skipNotifications, lastViewedStoryEntry,
            lastViewedNoteEntry, seenDiceSlotUnlocks, showDiceFaceInfo, validationTryCounts, purchaseAttempts,
            accountRecoveryPreventedUntil, lastFBInvitePromoTime, fbInvitePromoCount, lastPlatformDataSentDate,
            chinaFestivalStartDate, chinaFestivalEndDate, endOfLevelIssueTracking, metaStartupIssueTracking,
            appleUserId);

namespace {

std::int64_t SecondsOf(plat::DateTime value) {
    return kestrel::util::TimeUtil::DateTimeToUnixTimestampSeconds(value);
}

plat::DateTime FromSeconds(std::int64_t seconds) {
    return kestrel::util::TimeUtil::UnixTimestampSecondsToDateTime(seconds);
}

// Goes through DateOf before converting, so that two times on one day give the same number and the
// second set finds nothing to change.
std::int64_t DaySecondsOf(plat::DateTime value) {
    return SecondsOf(kestrel::util::DateOf(value));
}

}  // namespace

LocalDeviceData::LocalDeviceData() = default;

void LocalDeviceData::PostConstruct() {
    // Loading replaces the whole record, so a repeated call must not load again and drop changes
    // not yet written.
    if (!loaded) LoadData();
}

void LocalDeviceData::LoadData() {
    loaded = true;
    auto file = plat::New<kestrel::persistence::StringFilePersistor>(FILENAME);
    persistor = plat::New<kestrel::persistence::JsonPersistor<Data>>(json ? *json : nullptr, file);
    auto stored = persistor->Get();
    // Copies the stored record, so later changes to data do not touch the object the persistor
    // returned.
    data = stored ? *stored : Data{};
    // A text that does not decode is reported by the persistor; an empty file (cut off before its first byte) is
    // reported here, so that every damaged file leaves a line.
    if (!stored && file->Exists()) {
        // A missing file is the normal first start and stays silent; only a file that exists but
        // holds no text gets the warning.
        auto text = file->Get();
        if (!text || text->empty())
            kestrel::debug::Log::Warning(std::string("[LocalDeviceData] ") + FILENAME +
                                         " is empty; the device settings start from their defaults.");
    }
}

void LocalDeviceData::SaveData() {
    // The change stays in memory during a batch; the write comes with Save.
    if (!autoSave) return;
    if (!persistor) LoadData();
    // The persistor gets a copy, which later setters cannot alter.
    persistor->Set(std::make_shared<Data>(data));
}

// From here the setters change memory only. Any call of Save ends this state, including one made
// while the returned batch object still exists.
LocalDeviceDataSaveBatch LocalDeviceData::ModifyInBatch() {
    autoSave = false;
    return LocalDeviceDataSaveBatch(this);
}

// The flag has to be set first, since SaveData returns early without it. The write happens even
// when nothing changed during the batch.
void LocalDeviceData::Save() {
    autoSave = true;
    SaveData();
}

// An equal value causes no write, so callers may set the same value repeatedly at no cost in file
// access. Both arguments must have exactly the same type, because V is deduced from each of them.
template <class V>
void LocalDeviceData::SetValue(V& field, const V& value) {
    if (field == value) return;
    field = value;
    SaveData();
}

namespace {
// A language code as the game writes one ("en", "zhTW", "pt-BR"); a damaged file's text in its place is passed over,
// so that the next choice in line is taken.
bool IsLanguageCode(const std::string& code) {
    // Empty text and text over 16 characters are refused before the characters are looked at.
    if (code.empty() || code.size() > 16) return false;
    // The characters are taken as unsigned because std::isalnum is undefined for negative values,
    // which bytes above 127 can be as plain char. "pt-BR" passes, while "pt BR" fails on the
    // space.
    return std::all_of(code.begin(), code.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}
}  // namespace

// Takes the first usable choice: the stored language, the "Lang" preference, the answer of lang,
// then the game's start language. A fallback is not stored, so the search runs again on each call
// until SetLanguage keeps a valid code.
std::string LocalDeviceData::Language() {
    if (data.language && IsLanguageCode(*data.language)) return *data.language;
    // An injected preferences object is used when there is one; otherwise the default file is
    // opened for this call.
    std::shared_ptr<plat::Preferences> prefs =
        preferences ? *preferences : std::make_shared<plat::Preferences>(plat::Preferences::DefaultFile());
    std::string former = prefs->GetString("Lang");
    if (IsLanguageCode(former)) return former;
    if (lang) return lang->GetLanguage(kestrel::SystemLanguage::ChineseSimplified);
    return GameSettings::StartLanguage;
}

// Null clears the choice, and Language then goes on to its fallbacks.
void LocalDeviceData::SetLanguage(const std::optional<std::string>& value) {
    SetValue(data.language, value);
}

void LocalDeviceData::SetLastPlayedWithFB(bool value) {
    SetValue(data.lastPlayedWithFB, value);
}

void LocalDeviceData::SetHasAccessedMeta(bool value) {
    SetValue(data.hasAccessedMeta, value);
}

void LocalDeviceData::SetSkipNotifications(bool value) {
    SetValue(data.skipNotifications, value);
}

void LocalDeviceData::SetLastViewedStoryEntry(int value) {
    SetValue(data.lastViewedStoryEntry, value);
}

void LocalDeviceData::SetLastViewedNoteEntry(int value) {
    SetValue(data.lastViewedNoteEntry, value);
}

void LocalDeviceData::SetAppleUserId(const std::optional<std::string>& value) {
    SetValue(data.appleUserId, value);
}

bool LocalDeviceData::HasSeenDiceSlotUnlock(int slotIndex) const {
    return std::ranges::find(data.seenDiceSlotUnlocks, slotIndex) != data.seenDiceSlotUnlocks.end();
}

void LocalDeviceData::MarkDiceSlotUnlockAsSeen(int slotIndex) {
    // Keeps each slot in the list at most once and spares the write when it is already there.
    if (HasSeenDiceSlotUnlock(slotIndex)) return;
    data.seenDiceSlotUnlocks.push_back(slotIndex);
    SaveData();
}

void LocalDeviceData::SetShowDiceFaceInfo(bool value) {
    SetValue(data.showDiceFaceInfo, value);
}

// A null id and an id without an entry both give 0, the same answer as for a count that was reset.
int LocalDeviceData::GetTransactionValidationTryCount(const std::optional<std::string>& transactionId) const {
    if (!transactionId) return 0;
    for (const auto& entry : data.validationTryCounts)
        if (entry.transactionId == *transactionId) return entry.count;
    return 0;
}

// A count of 0 is kept as no entry at all: setting 3 for a new id adds an entry, setting 4 changes
// it, and setting 0 removes it. The list thus holds only transactions with tries to remember.
void LocalDeviceData::SetTransactionValidationTryCount(const std::optional<std::string>& transactionId, int count) {
    auto& entries = data.validationTryCounts;
    // The lambda dereferences the id, so a null id must skip the search. It then counts as not
    // found, and neither branch below changes the list.
    auto found =
        transactionId
            ? std::ranges::find_if(
                  entries, [&](const ValidationTryCount& entry) { return entry.transactionId == *transactionId; })
            : entries.end();
    if (count != 0) {
        if (found != entries.end()) {
            found->count = count;
        } else if (transactionId) {
            entries.push_back({*transactionId, count});
        }
    } else if (found != entries.end()) {
        entries.erase(found);
    }
    SaveData();
}

void LocalDeviceData::SetPurchaseAttempt(const std::string& key, const std::string& extraData) {
    if (key.empty()) {
        kestrel::debug::Log::Error("[LocalDeviceData] Tried to set purchase attempt without a key.");
        return;
    }
    // Removing the earlier attempt first leaves one entry per key, with the newest at the end.
    // Entries with an empty key are dropped too; TryGetPurchaseAttempt would pass over them
    // anyway.
    std::erase_if(data.purchaseAttempts,
                  [&](const PurchaseAttempt& entry) { return entry.key.empty() || entry.key == key; });
    data.purchaseAttempts.push_back({key, extraData});
    SaveData();
}

bool LocalDeviceData::TryGetPurchaseAttempt(const std::string& key, std::optional<std::string>& extraData) const {
    for (const auto& entry : data.purchaseAttempts) {
        if (!entry.key.empty() && entry.key == key) {
            extraData = entry.extraData;
            return true;
        }
    }
    // Clears what the caller passed in, so that an old value cannot be taken for a found one.
    extraData.reset();
    return false;
}

plat::DateTime LocalDeviceData::AccountRecoveryPreventedUntil() const {
    return FromSeconds(data.accountRecoveryPreventedUntil);
}

// Stored through SecondsOf without the cut to a date used by the other date setters, so the block
// can end in the middle of a day.
void LocalDeviceData::SetAccountRecoveryPreventedUntil(plat::DateTime value) {
    SetValue(data.accountRecoveryPreventedUntil, SecondsOf(value));
}

plat::DateTime LocalDeviceData::LastPlatformDataSentDate() const {
    return FromSeconds(data.lastPlatformDataSentDate);
}

// Stored through DaySecondsOf, so the getter gives back the date rather than the exact moment that
// was set.
void LocalDeviceData::SetLastPlatformDataSentDate(plat::DateTime value) {
    SetValue(data.lastPlatformDataSentDate, DaySecondsOf(value));
}

plat::DateTime LocalDeviceData::ChinaFestivalStartDate() const {
    return FromSeconds(data.chinaFestivalStartDate);
}

void LocalDeviceData::SetChinaFestivalStartDate(plat::DateTime value) {
    SetValue(data.chinaFestivalStartDate, DaySecondsOf(value));
}

plat::DateTime LocalDeviceData::ChinaFestivalEndDate() const {
    return FromSeconds(data.chinaFestivalEndDate);
}

void LocalDeviceData::SetChinaFestivalEndDate(plat::DateTime value) {
    SetValue(data.chinaFestivalEndDate, DaySecondsOf(value));
}

// Logs are added in order and equal texts are kept. Each one is saved at once unless a batch is
// open, so it is still there after a restart.
void LocalDeviceData::RecordEndOfLevelIssueLog(const std::string& log) {
    data.endOfLevelIssueTracking.push_back(log);
    SaveData();
}

void LocalDeviceData::GetEndOfLevelIssueLogs(std::vector<std::string>& logs) const {
    // Replaces the caller's list instead of adding to it. The result is a copy, so it survives a
    // following ClearEndOfLevelIssueLogs.
    logs = data.endOfLevelIssueTracking;
}

void LocalDeviceData::ClearEndOfLevelIssueLogs() {
    data.endOfLevelIssueTracking.clear();
    // Without this save the cleared logs would come back from the file at the next load.
    SaveData();
}

// Works like RecordEndOfLevelIssueLog but on a separate list, so that each kind can be read and
// cleared without touching the other.
void LocalDeviceData::RecordMetaStartupIssueLog(const std::string& log) {
    data.metaStartupIssueTracking.push_back(log);
    SaveData();
}

void LocalDeviceData::GetMetaStartupIssueLogs(std::vector<std::string>& logs) const {
    logs = data.metaStartupIssueTracking;
}

// Clear only after the logs have been copied out, since the save also removes them from the file.
void LocalDeviceData::ClearMetaStartupIssueLogs() {
    data.metaStartupIssueTracking.clear();
    SaveData();
}

}  // namespace Harrowdel
