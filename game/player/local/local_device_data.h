// The settings and small records that belong to this device rather than to the player's account, kept in
// "localData.json" under the persistent data path. The file is read once, when the object is made; afterwards the
// record in memory is the truth and every saving change rewrites the whole file at once, unless a save batch is open.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/player/device_data.h"
#include "game/player/local/persistors.h"
#include "platform/core/date_time.h"
#include "platform/core/object.h"
#include "platform/inject/inject.h"

namespace kestrel {
class ILangBase;
}
namespace plat {
class Preferences;
}

namespace Harrowdel {

class LocalDeviceData : public plat::Object, public ILocalDeviceData {
  public:
    static constexpr const char* FILENAME = "localData.json";

    struct ValidationTryCount {
        std::string transactionId;
        int count = 0;
    };
    struct PurchaseAttempt {
        std::string key;
        std::string extraData;
    };
    // The file's members, in the order written.
    struct Data {
        std::optional<std::string> language;
        bool lastPlayedWithFB = false;
        bool hasAccessedMeta = false;
        bool skipNotifications = false;
        int lastViewedStoryEntry = -1;
        int lastViewedNoteEntry = -1;
        std::vector<int> seenDiceSlotUnlocks;
        bool showDiceFaceInfo = false;
        std::vector<ValidationTryCount> validationTryCounts;
        std::vector<PurchaseAttempt> purchaseAttempts;
        std::int64_t accountRecoveryPreventedUntil = 0;
        std::int64_t lastFBInvitePromoTime = 0;
        int fbInvitePromoCount = 0;
        std::int64_t lastPlatformDataSentDate = 0;
        std::int64_t chinaFestivalStartDate = 0;
        std::int64_t chinaFestivalEndDate = 0;
        std::vector<std::string> endOfLevelIssueTracking;
        std::vector<std::string> metaStartupIssueTracking;
        std::optional<std::string> appleUserId;
    };

    // The root's JSON adapter, which writes the stored file.
    plat::InjectOptional<std::shared_ptr<IJson>> json;
    // The language fallback: the former preference "Lang", then the start language through the text lookup.
    plat::InjectOptional<kestrel::ILangBase> lang;
    plat::InjectOptional<std::shared_ptr<plat::Preferences>> preferences;

    LocalDeviceData();
    // Reads the file once the text lookup is injected.
    void PostConstruct();

    LocalDeviceDataSaveBatch ModifyInBatch() override;
    void Save() override;
    std::string Language() override;
    void SetLanguage(const std::optional<std::string>& value) override;
    bool LastPlayedWithFB() const override { return data.lastPlayedWithFB; }
    void SetLastPlayedWithFB(bool value) override;
    bool HasAccessedMeta() const override { return data.hasAccessedMeta; }
    void SetHasAccessedMeta(bool value) override;
    bool SkipNotifications() const override { return data.skipNotifications; }
    void SetSkipNotifications(bool value) override;
    int LastViewedStoryEntry() const override { return data.lastViewedStoryEntry; }
    void SetLastViewedStoryEntry(int value) override;
    int LastViewedNoteEntry() const override { return data.lastViewedNoteEntry; }
    void SetLastViewedNoteEntry(int value) override;
    std::optional<std::string> AppleUserId() const override { return data.appleUserId; }
    void SetAppleUserId(const std::optional<std::string>& value) override;
    bool HasSeenDiceSlotUnlock(int slotIndex) const override;
    void MarkDiceSlotUnlockAsSeen(int slotIndex) override;
    bool ShowDiceFaceInfo() const override { return data.showDiceFaceInfo; }
    void SetShowDiceFaceInfo(bool value) override;
    int GetTransactionValidationTryCount(const std::optional<std::string>& transactionId) const override;
    void SetTransactionValidationTryCount(const std::optional<std::string>& transactionId, int count) override;
    void SetPurchaseAttempt(const std::string& key, const std::string& extraData) override;
    bool TryGetPurchaseAttempt(const std::string& key, std::optional<std::string>& extraData) const override;
    plat::DateTime AccountRecoveryPreventedUntil() const override;
    void SetAccountRecoveryPreventedUntil(plat::DateTime value) override;
    plat::DateTime LastPlatformDataSentDate() const override;
    void SetLastPlatformDataSentDate(plat::DateTime value) override;
    plat::DateTime ChinaFestivalStartDate() const override;
    void SetChinaFestivalStartDate(plat::DateTime value) override;
    plat::DateTime ChinaFestivalEndDate() const override;
    void SetChinaFestivalEndDate(plat::DateTime value) override;
    void RecordEndOfLevelIssueLog(const std::string& log) override;
    void GetEndOfLevelIssueLogs(std::vector<std::string>& logs) const override;
    void ClearEndOfLevelIssueLogs() override;
    void RecordMetaStartupIssueLog(const std::string& log) override;
    void GetMetaStartupIssueLogs(std::vector<std::string>& logs) const override;
    void ClearMetaStartupIssueLogs() override;

  protected:
    virtual void LoadData();
    // Writes the whole record unless a batch is open.
    virtual void SaveData();

  private:
    template <class V>
    void SetValue(V& field, const V& value);

    Data data;
    plat::Ref<kestrel::persistence::JsonPersistor<Data>> persistor;
    bool autoSave = true;
    bool loaded = false;
};

}  // namespace Harrowdel
