/*
 * Turns game moments into a name and a small key-value map, held in lastEvent_ and data_. Each
 * reporting method clears data_, fills it and ends in SendCustomEvent, so a reader sees just the
 * latest event, and a method that prepares two leaves the second. Level reports take their names
 * from the player's mode and are skipped when there is none. The level loader's signal resets the
 * record of pressed buttons.
 */
#include "framework/backend/analytics/engine_analytics.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/backend/payments/purchase_records.h"

namespace Harrowdel {

RunewardEngineAnalytics::RunewardEngineAnalytics(plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader,
                                                 EngineAnalyticsSources sources)
    : levelLoader_(std::move(levelLoader)), sources_(std::move(sources)) {
    // Without a loader nothing empties pressedMetaButtons_, so each button is then reported once
    // in this object's lifetime.
    if (levelLoader_) levelLoader_->SceneLoaded().AddListener(this, &RunewardEngineAnalytics::OnSceneLoaded);
}

RunewardEngineAnalytics::~RunewardEngineAnalytics() {
    // The loader is shared and can outlive this object, so its signal must let go of the listener
    // here.
    if (levelLoader_) levelLoader_->SceneLoaded().RemoveListenersOf(this);
}

std::string RunewardEngineAnalytics::Platform() {
    // A desktop build stands in for the Android device.
    return "Android";
}

void RunewardEngineAnalytics::SendCustomEvent(const std::string& name, bool) {
    // The engine's custom events go nowhere in this edition.
    lastEvent_ = name;
}

void RunewardEngineAnalytics::SetCustomSegment(const std::string& segment) {
    // The map is shared by all events; keys left from the previous one would otherwise mix into
    // this one.
    data_.clear();
    data_["Segment"] = segment;
    SendCustomEvent("Custom.Segment", true);
}

void RunewardEngineAnalytics::SetPlayerClass(const std::string& playerClass) {
    data_.clear();
    data_["Class"] = playerClass;
    SendCustomEvent("Custom.PlayerClass", true);
}

void RunewardEngineAnalytics::FTUEProgressed(bool clear) {
    // Steps count from 1: two calls with false give 1 and 2, and a call with true goes back to 1.
    ftueStep_ = clear ? 1 : ftueStep_ + 1;
    data_.clear();
    data_["Step"] = ftueStep_;
    SendCustomEvent("Custom.FTUEProgressed", true);
}

const char* RunewardEngineAnalytics::ModeName(const char* const (&names)[2]) const {
    // An unset source counts the same as a player who has not loaded: no mode, hence no name.
    std::optional<ProgressionMode> mode = sources_.progressionMode ? sources_.progressionMode() : std::nullopt;
    if (!mode || *mode == ProgressionMode::Tutorial) return nullptr;
    // The mode's number is the index, so every mode other than Tutorial has to be numbered 0 or 1
    // to stay inside the table.
    return names[static_cast<int>(*mode)];
}

void RunewardEngineAnalytics::SendLevel(const char* name, int mapNumber) {
    // A null name from ModeName means no report; data_ and lastEvent_ keep the previous event.
    if (!name) return;
    data_.clear();
    data_["Level"] = mapNumber;
    SendCustomEvent(name, true);
}

void RunewardEngineAnalytics::LevelStarted(LevelType) {
    // The argument is ignored: the kind and map number both come from the selected level, and
    // without a selection nothing is reported.
    auto selected = sources_.selectedLevel ? sources_.selectedLevel() : std::nullopt;
    if (!selected || selected->type != LevelType::Sagamap) return;
    SendLevel(ModeName(LEVELSTART), selected->mapNumber);
}

void RunewardEngineAnalytics::LevelFailed(LevelType type, int mapNumber) {
    if (type != LevelType::Sagamap) return;
    SendLevel(ModeName(LEVELFAIL), mapNumber);
}

void RunewardEngineAnalytics::LevelCompleted(LevelType type, int mapNumber, bool hasNextLevel, bool firstTime) {
    // A repeated tutorial win fails this test and then stops at the Sagamap check below, so it
    // reports nothing.
    if (type == LevelType::Tutorial && firstTime) {
        if (hasNextLevel) {
            FTUEProgressed(false);
        } else {
            data_.clear();
            data_["Level"] = mapNumber;
            SendCustomEvent("Custom.FTUECompleted", true);
        }
        return;
    }
    if (type != LevelType::Sagamap) return;
    SendLevel(ModeName(LEVELCOMPLETE), mapNumber);
    // A first win prepares two events. For map 12 both carry Level 12, and LastEvent shows the
    // first-time name.
    if (firstTime) SendLevel(ModeName(LEVELCOMPLETE_FIRSTTIME), mapNumber);
}

void RunewardEngineAnalytics::PurchaseCompleted(const kestrel::payments::Product& product) {
    data_.clear();
    data_["Id"] = product.ingameId;
    SendCustomEvent("Custom.PurchaseComplete", true);
    // China editions also report the revenue, by platform and by build kind.
#ifdef NDEBUG
    const char* build = "prod";
#else
    const char* build = "qa";
#endif
    // Starts a second event, so Data holds Price and no longer Id once this method returns.
    data_.clear();
    data_["Price"] = static_cast<float>(product.priceNumber);
    // Built without NDEBUG, the name comes out as "Custom.Revenue.Android.qa".
    SendCustomEvent(fmt::format("Custom.Revenue.{0}.{1}", Platform(), build), true);
}

void RunewardEngineAnalytics::FacebookInvitePressed(bool fromPromo) {
    data_.clear();
    data_["FromPromo"] = fromPromo;
    SendCustomEvent("Custom.FacebookInvitePressed", true);
}

void RunewardEngineAnalytics::OfferReceived(const IOfferFacts& offer) {
    data_.clear();
    data_["GroupId"] = offer.GroupId();
    data_["OfferId"] = offer.OfferId();
    SendCustomEvent("Custom.OfferReceived", true);
}

void RunewardEngineAnalytics::OfferShown(const IOfferFacts& offer) {
    data_.clear();
    data_["GroupId"] = offer.GroupId();
    data_["OfferId"] = offer.OfferId();
    SendCustomEvent("Custom.OfferShown", true);
}

void RunewardEngineAnalytics::OfferPurchased(const IOfferFacts& offer, OfferPurchasePath path) {
    data_.clear();
    data_["GroupId"] = offer.GroupId();
    data_["OfferId"] = offer.OfferId();
    // An empty dice name is sent as "NONE", so the key always has a readable value.
    data_["Dice"] = offer.DiceName().empty() ? std::string("NONE") : offer.DiceName();
    SendCustomEvent("Custom.OfferPurchased", true);
    data_.clear();
    data_["Path"] = NameOf(path);
    SendCustomEvent("Custom.OfferPurchasePath", true);
}

void RunewardEngineAnalytics::MetaButtonPressed(MetaButtonType button) {
    // insert reports false for a button already in the set, so a repeated press leaves the last
    // event untouched.
    if (!pressedMetaButtons_.insert(button).second) return;
    data_.clear();
    // Stored as the enumeration itself; reading it back takes an any_cast to MetaButtonType, not
    // to int.
    data_["Dialog"] = button;
    SendCustomEvent("Custom.MetaButtonPressed", true);
}

void RunewardEngineAnalytics::OSVersion(int version) {
    data_.clear();
    // Stored as text, so 13 becomes "13", whereas Level and Step are held as int. any_cast needs
    // the exact type.
    data_["Version"] = std::to_string(version);
    SendCustomEvent(fmt::format("{0}.{1}", "Platform.OSVersion", Platform()), true);
}

void RunewardEngineAnalytics::DeviceType(const std::string& type) {
    data_.clear();
    data_["Type"] = type;
    SendCustomEvent(fmt::format("{0}.{1}", "Platform.DeviceType", Platform()), true);
}

float RunewardEngineAnalytics::ClampLoadTime(float seconds) {
    // Limits the time to 0.5 through 60 seconds: 0.2 becomes 0.5, 12 stays 12 and 75 becomes 60.
    return seconds < 0.5f ? 0.5f : std::min(seconds, 60.0f);
}

void RunewardEngineAnalytics::LevelLoadPerformance(float seconds) {
    data_.clear();
    data_["Time"] = ClampLoadTime(seconds);
    SendCustomEvent("Performance.LevelLoad", true);
}

void RunewardEngineAnalytics::MetaLoadPerformance(float seconds) {
    data_.clear();
    data_["Time"] = ClampLoadTime(seconds);
    SendCustomEvent("Performance.MetaLoad", true);
}

void RunewardEngineAnalytics::OnSceneLoaded(const std::string& scene) {
    // Each first press is reported once per stay in the meta scene.
    if (scene != "Meta") pressedMetaButtons_.clear();
}

}  // namespace Harrowdel
