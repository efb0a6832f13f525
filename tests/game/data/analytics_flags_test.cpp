/*
 * Checks that an event is enabled only when the entry of exactly that platform id lists it.
 */
#include <gtest/gtest.h>

#include "game/data/analytics_flags_feature.h"
#include "platform/scene/engine.h"

namespace kestrel::analytics {
namespace {

TEST(AnalyticsFlagsFeature, EnablesAnEventOnlyForThePlatformsThatListIt) {
    plat::Engine engine;
    auto flags = plat::New<AnalyticsFlagsFeature>();
    flags->entries = {{"Vellum", {"LevelStarted", "IAPCompleted"}}, {"Other", {"QuestClaimed"}}};
    flags->vellumAnalytics = {"QuestClaimed"};  // carried, not consulted
    EXPECT_TRUE(flags->IsEnabled("Vellum", "LevelStarted"));
    // QuestClaimed stands under Other and in vellumAnalytics, and neither counts for Vellum.
    EXPECT_FALSE(flags->IsEnabled("Vellum", "QuestClaimed"));
    EXPECT_FALSE(flags->IsEnabled("vellum", "LevelStarted")) << "platform ids compare exactly";
    // A record without entries enables nothing.
    EXPECT_FALSE(plat::New<AnalyticsFlagsFeature>()->IsEnabled("Vellum", "LevelStarted"));
}

}  // namespace
}  // namespace kestrel::analytics
