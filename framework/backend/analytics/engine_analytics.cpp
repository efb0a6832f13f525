#include "framework/backend/analytics/engine_analytics.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/backend/platform/store.h"

namespace Harrowdel {

RunewardEngineAnalytics::RunewardEngineAnalytics(plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader)
    : levelLoader_(std::move(levelLoader)) {
    // TODO(player): keep the player once its promise resolves, for the level events' progression mode.
    if (levelLoader_) levelLoader_->SceneLoaded().AddListener(this, &RunewardEngineAnalytics::OnSceneLoaded);
}

RunewardEngineAnalytics::~RunewardEngineAnalytics() {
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
    ftueStep_ = clear ? 1 : ftueStep_ + 1;
    data_.clear();
    data_["Step"] = ftueStep_;
    SendCustomEvent("Custom.FTUEProgressed", true);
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
    data_.clear();
    data_["Price"] = static_cast<float>(product.priceNumber);
    SendCustomEvent(fmt::format("Custom.Revenue.{0}.{1}", Platform(), build), true);
}

void RunewardEngineAnalytics::FacebookInvitePressed(bool fromPromo) {
    data_.clear();
    data_["FromPromo"] = fromPromo;
    SendCustomEvent("Custom.FacebookInvitePressed", true);
}

void RunewardEngineAnalytics::MetaButtonPressed(MetaButtonType button) {
    if (!pressedMetaButtons_.insert(button).second) return;
    data_.clear();
    data_["Dialog"] = button;
    SendCustomEvent("Custom.MetaButtonPressed", true);
}

void RunewardEngineAnalytics::OSVersion(int version) {
    data_.clear();
    data_["Version"] = std::to_string(version);
    SendCustomEvent(fmt::format("{0}.{1}", "Platform.OSVersion", Platform()), true);
}

void RunewardEngineAnalytics::DeviceType(const std::string& type) {
    data_.clear();
    data_["Type"] = type;
    SendCustomEvent(fmt::format("{0}.{1}", "Platform.DeviceType", Platform()), true);
}

float RunewardEngineAnalytics::ClampLoadTime(float seconds) {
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
