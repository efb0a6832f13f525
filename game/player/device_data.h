// What this device keeps for itself rather than for the player's account: the interface that screens and services
// read and change; the file behind it is the local persistence's (LocalDeviceData).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/date_time.h"

namespace Harrowdel {

class ILocalDeviceData;

// Ends a batch of changes with one write of the whole file: its destructor saves, also when an exception leaves the
// scope. Movable, so ModifyInBatch can hand it out; a moved-from batch saves nothing.
class LocalDeviceDataSaveBatch {
  public:
    explicit LocalDeviceDataSaveBatch(ILocalDeviceData* localDeviceData) : localDeviceData(localDeviceData) {}
    LocalDeviceDataSaveBatch(LocalDeviceDataSaveBatch&& other) noexcept : localDeviceData(other.localDeviceData) {
        other.localDeviceData = nullptr;
    }
    LocalDeviceDataSaveBatch(const LocalDeviceDataSaveBatch&) = delete;
    LocalDeviceDataSaveBatch& operator=(const LocalDeviceDataSaveBatch&) = delete;
    LocalDeviceDataSaveBatch& operator=(LocalDeviceDataSaveBatch&&) = delete;
    ~LocalDeviceDataSaveBatch() { Dispose(); }
    void Dispose();

  private:
    ILocalDeviceData* localDeviceData;
};

class ILocalDeviceData {
  public:
    virtual ~ILocalDeviceData() = default;

    // Switches the writes off until the batch ends; the first Save of any kind ends it.
    [[nodiscard]] virtual LocalDeviceDataSaveBatch ModifyInBatch() = 0;
    virtual void Save() = 0;
    // The stored code, else the former preference "Lang", else the start language's code.
    virtual std::string Language() = 0;
    virtual void SetLanguage(const std::optional<std::string>& value) = 0;
    virtual bool LastPlayedWithFB() const = 0;
    virtual void SetLastPlayedWithFB(bool value) = 0;
    virtual bool HasAccessedMeta() const = 0;
    virtual void SetHasAccessedMeta(bool value) = 0;
    virtual bool SkipNotifications() const = 0;
    virtual void SetSkipNotifications(bool value) = 0;
    virtual int LastViewedStoryEntry() const = 0;
    virtual void SetLastViewedStoryEntry(int value) = 0;
    virtual int LastViewedNoteEntry() const = 0;
    virtual void SetLastViewedNoteEntry(int value) = 0;
    virtual std::optional<std::string> AppleUserId() const = 0;
    virtual void SetAppleUserId(const std::optional<std::string>& value) = 0;
    virtual bool HasSeenDiceSlotUnlock(int slotIndex) const = 0;
    virtual void MarkDiceSlotUnlockAsSeen(int slotIndex) = 0;
    virtual bool ShowDiceFaceInfo() const = 0;
    virtual void SetShowDiceFaceInfo(bool value) = 0;
    virtual int GetTransactionValidationTryCount(const std::optional<std::string>& transactionId) const = 0;
    // A count of 0 removes the entry.
    virtual void SetTransactionValidationTryCount(const std::optional<std::string>& transactionId, int count) = 0;
    virtual void SetPurchaseAttempt(const std::string& key, const std::string& extraData) = 0;
    virtual bool TryGetPurchaseAttempt(const std::string& key, std::optional<std::string>& extraData) const = 0;
    // Whole seconds, UTC; the time zone kind of a given value is ignored.
    virtual plat::DateTime AccountRecoveryPreventedUntil() const = 0;
    virtual void SetAccountRecoveryPreventedUntil(plat::DateTime value) = 0;
    // Dates: the midnight of the given value's day, read back as UTC.
    virtual plat::DateTime LastPlatformDataSentDate() const = 0;
    virtual void SetLastPlatformDataSentDate(plat::DateTime value) = 0;
    virtual plat::DateTime ChinaFestivalStartDate() const = 0;
    virtual void SetChinaFestivalStartDate(plat::DateTime value) = 0;
    virtual plat::DateTime ChinaFestivalEndDate() const = 0;
    virtual void SetChinaFestivalEndDate(plat::DateTime value) = 0;
    virtual void RecordEndOfLevelIssueLog(const std::string& log) = 0;
    // Empties the given list, then copies every stored line into it in order.
    virtual void GetEndOfLevelIssueLogs(std::vector<std::string>& logs) const = 0;
    virtual void ClearEndOfLevelIssueLogs() = 0;
    virtual void RecordMetaStartupIssueLog(const std::string& log) = 0;
    virtual void GetMetaStartupIssueLogs(std::vector<std::string>& logs) const = 0;
    virtual void ClearMetaStartupIssueLogs() = 0;
};

}  // namespace Harrowdel
