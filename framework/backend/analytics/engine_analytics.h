// The engine-analytics wrapper: names and fills the engine's custom analytics events, one operation per reported
// moment. Its send step does nothing in this edition, so what it prepares never leaves the device.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "framework/backend/analytics/game_events.h"
#include "framework/engine/level_kinds.h"
#include "framework/engine/level_loader.h"
#include "platform/core/object.h"

namespace kestrel::payments {
class Product;
}

namespace Harrowdel {

enum class MetaButtonType {
    EnergyShop = 0,
    DiamondShop = 1,
    Calendar = 2,
    FortuneTeller = 3,
    TimeMachine = 4,
    Events = 5,
    SpecialOffer = 6
};

// What the level reports read of the game: the level the meta recorder has selected, as its kind and map number
// (none without a selection), and the player's progression mode (none before the player has loaded).
struct EngineAnalyticsSources {
    struct Level {
        LevelType type = LevelType::Sagamap;
        int mapNumber = 0;
    };
    std::function<std::optional<Level>()> selectedLevel;
    std::function<std::optional<ProgressionMode>()> progressionMode;
};

class IRunewardEngineAnalytics {
  public:
    virtual ~IRunewardEngineAnalytics() = default;
    virtual void SetCustomSegment(const std::string& segment) = 0;
    virtual void SetPlayerClass(const std::string& playerClass) = 0;
    virtual void FTUEProgressed(bool clear) = 0;
    // Map levels only, named by the player's mode; the selected level is the meta recorder's.
    virtual void LevelStarted(LevelType type) = 0;
    virtual void LevelFailed(LevelType type, int mapNumber) = 0;
    // A first win of a tutorial level moves the first-time flow on, or ends it after the last tutorial level.
    virtual void LevelCompleted(LevelType type, int mapNumber, bool hasNextLevel, bool firstTime) = 0;
    virtual void PurchaseCompleted(const kestrel::payments::Product& product) = 0;
    virtual void OfferReceived(const IOfferFacts& offer) = 0;
    virtual void OfferShown(const IOfferFacts& offer) = 0;
    virtual void OfferPurchased(const IOfferFacts& offer, OfferPurchasePath path) = 0;
    virtual void FacebookInvitePressed(bool fromPromo) = 0;
    virtual void MetaButtonPressed(MetaButtonType button) = 0;
    virtual void OSVersion(int version) = 0;
    virtual void DeviceType(const std::string& type) = 0;
    virtual void LevelLoadPerformance(float seconds) = 0;
    virtual void MetaLoadPerformance(float seconds) = 0;
};

class RunewardEngineAnalytics : public plat::Object, public IRunewardEngineAnalytics {
  public:
    explicit RunewardEngineAnalytics(plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader,
                                     EngineAnalyticsSources sources = {});
    ~RunewardEngineAnalytics() override;

    void SetCustomSegment(const std::string& segment) override;
    void SetPlayerClass(const std::string& playerClass) override;
    void FTUEProgressed(bool clear) override;
    void LevelStarted(LevelType type) override;
    void LevelFailed(LevelType type, int mapNumber) override;
    void LevelCompleted(LevelType type, int mapNumber, bool hasNextLevel, bool firstTime) override;
    void PurchaseCompleted(const kestrel::payments::Product& product) override;
    void OfferReceived(const IOfferFacts& offer) override;
    void OfferShown(const IOfferFacts& offer) override;
    void OfferPurchased(const IOfferFacts& offer, OfferPurchasePath path) override;
    void FacebookInvitePressed(bool fromPromo) override;
    void MetaButtonPressed(MetaButtonType button) override;
    void OSVersion(int version) override;
    void DeviceType(const std::string& type) override;
    void LevelLoadPerformance(float seconds) override;
    void MetaLoadPerformance(float seconds) override;

    // The last event prepared, for whoever wants to see it: its name and its data.
    const std::string& LastEvent() const { return lastEvent_; }
    const std::map<std::string, std::any>& Data() const { return data_; }
    int FtueStep() const { return ftueStep_; }
    // The suffix of the platform events: "Editor", "iOS" or "Android".
    static std::string Platform();

    static constexpr const char* LEVELSTART[2] = {"Custom.LevelStartNormal", "Custom.LevelStartHard"};
    static constexpr const char* LEVELFAIL[2] = {"Custom.LevelFailNormal", "Custom.LevelFailHard"};
    static constexpr const char* LEVELCOMPLETE[2] = {"Custom.LevelCompleteNormal", "Custom.LevelCompleteHard"};
    static constexpr const char* LEVELCOMPLETE_FIRSTTIME[2] = {"Custom.LevelCompleteNormal.FirstTime",
                                                               "Custom.LevelCompleteHard.FirstTime"};

  private:
    void SendCustomEvent(const std::string& name, bool includeData);
    void OnSceneLoaded(const std::string& scene);
    static float ClampLoadTime(float seconds);
    // The name of the player's mode in a table of Normal and Hard; none in the tutorial or before the player loaded.
    const char* ModeName(const char* const (&names)[2]) const;
    void SendLevel(const char* name, int mapNumber);

    plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader_;
    EngineAnalyticsSources sources_;
    std::map<std::string, std::any> data_;
    std::set<MetaButtonType> pressedMetaButtons_;
    std::string lastEvent_;
    int ftueStep_ = 0;
};

}  // namespace Harrowdel
