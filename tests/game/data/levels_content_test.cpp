// Loads the packaged episodes, levels and occupants and walks every one of them.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/data/episode_feature.h"
#include "game/data/episode_list.h"
#include "game/data/game_settings.h"
#include "game/data/in_game_settings.h"
#include "game/data/live_feature_service.h"
#include "game/data/media_assets.h"
#include "game/data/tile_occupant_settings.h"
#include "game/effects/combo_effect.h"
#include "game/effects/state_effects.h"
#include "platform/device/data_directory.h"
#include "platform/doc/asset_database.h"

namespace {

using namespace Harrowdel;
using kestrel::livefeature::BundleLoader;
using kestrel::livefeature::IBundleLoader;
using kestrel::livefeature::LiveFeatureService;

std::filesystem::path Root() {
    const char* root = std::getenv("HARROWDEL_ROOT");
    return root ? std::filesystem::path(root) : std::filesystem::current_path();
}

// Whether a combo effect has an event item marked by a payload of class P: the damage command waits on those to
// take a dying occupant off its tiles (detach) and to hand its loot over.
template <class P>
bool MarksEvent(const plat::Ref<IEffect>& effect) {
    auto combo = plat::Cast<ComboEffect>(effect);
    if (!combo) return false;
    for (const ComboItem& item : combo->effects)
        if (auto event = plat::Cast<IEventEffect>(item.Effect()); event)
            if (auto payload = event->Payload(); payload && dynamic_cast<P*>(payload.Get())) return true;
    return false;
}

// A text table that answers every key with the key itself.
struct EchoLang {
    std::string generic = "false";
    std::string UseLevelGeneric() { return generic; }
    std::string LevelGeneric(int level) { return "LevelGeneric:" + std::to_string(level); }
    std::string Get(const std::string& key) { return key; }
};

class LevelsContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() / ("levels_content_" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        plat::SetDataDirectory(data);
        Harrowdel::GameSettings::SetPackagedFolder((Root() / "content").string());
        BundleLoader::ForgetLoaded();
        resources->SetPackagedAssets(&packaged);
        service = plat::New<LiveFeatureService>(plat::Ref<IBundleLoader>(plat::New<BundleLoader>()),
                                                plat::Ref<kestrel::io::IRootResourceManager>(resources));
    }
    void TearDown() override { std::filesystem::remove_all(data); }

    // The episode list over every configured episode, built once the live features have loaded.
    plat::Ref<EpisodeList> StartEpisodes() {
        auto records = service->GetAll<EpisodeFeature>();
        auto episodes = plat::MakePromise<std::vector<EpisodeRef>>();
        auto list = plat::New<EpisodeList>(episodes, plat::Ref<kestrel::io::IRootResourceManager>(resources));
        service->StartLiveFeatures(true, false);
        EXPECT_TRUE(records->IsResolved()) << records->Failure().What();
        std::vector<EpisodeRef> all;
        for (auto& record : std::get<0>(records->Result())) all.emplace_back(record);
        episodes->Resolve(all);
        return list;
    }

    std::filesystem::path data;
    plat::AssetDatabase packaged{Root() / "content"};
    plat::Ref<kestrel::io::ResourceManager> resources = plat::New<kestrel::io::ResourceManager>();
    plat::Ref<LiveFeatureService> service;
};

// Every slice has episodes with levels; each episode carries a page, music, three backgrounds and its reward
// modifiers; every level's layout loads with its occupants, their effects and frames, without a logged error.
TEST_F(LevelsContentTest, EveryEpisodeLevelAndPlacementLoads) {
    auto list = StartEpisodes();
    ASSERT_TRUE(list->Ready()->IsResolved());
    std::vector<std::vector<std::string>> expected = {
        {"E01", "E02", "E03", "E04", "E05", "E06"},
        {"E01Nightmare", "E02Nightmare", "E03Nightmare", "E04Nightmare", "E05Nightmare", "E06Nightmare"},
        {"E00Tutorial"}};
    EchoLang lang;
    std::set<std::string> identities;
    for (int mode = 0; mode < 3; ++mode) {
        auto& slice = list->GetSlice(static_cast<ProgressionMode>(mode));
        std::vector<std::string> keys;
        for (auto& episode : slice.Episodes()) keys.push_back(episode->SortingName());
        EXPECT_EQ(keys, expected[static_cast<std::size_t>(mode)]) << "mode " << mode;
        EXPECT_GT(slice.GetLevelCount(true), 0);
        int number = 0;
        for (auto& episode : slice.Episodes()) {
            auto feature = plat::Cast<EpisodeFeature>(episode);
            ASSERT_TRUE(feature);
            EXPECT_FALSE(feature->pages.empty()) << episode->SortingName();
            EXPECT_FALSE(episode->Music().Empty());
            for (auto* sprite : {&episode->Background(), &episode->BackgroundBlurred(), &episode->DiceBackground()})
                EXPECT_FALSE(sprite->Empty()) << episode->SortingName();
            EXPECT_TRUE(episode->BackgroundBlurred().Loaded()) << episode->SortingName();
            EXPECT_EQ(episode->TutorialEpisode(), mode == 2);
            ASSERT_FALSE(episode->Levels().empty());
            for (auto& root : episode->Levels()) {
                EXPECT_EQ(root->SagaMapNumber(), ++number);
                EXPECT_EQ(root->Repeat(), 1);
                for (auto level = root; level; level = level->nextLevel) {
                    EXPECT_EQ(list->EpisodeOf(level), episode) << level->LevelName();
                    std::string name = LevelMeta::GetLocalizedName(lang, *level);
                    EXPECT_EQ(name.find("Nightmare"), std::string::npos) << name;
                    level->LoadLevelResources(*resources);
                    // The level scene draws a level's own stage and tray in place of the episode's: each must
                    // name a picture that the art holds.
                    for (const auto* sprite : {&level->Background(), &level->DiceBackground()}) {
                        if (sprite->Empty()) continue;
                        auto handle = *sprite;
                        auto asset = resources->Load(handle);
                        ASSERT_TRUE(asset) << level->LevelName() << " " << handle.Path();
                        EXPECT_TRUE(std::filesystem::exists(Root() / "content" / (asset->image + ".svg")) ||
                                    std::filesystem::exists(Root() / "content" / (asset->image + ".png")))
                            << level->LevelName() << " " << asset->image;
                    }
                    auto layout = level->Level().Layout();
                    ASSERT_TRUE(layout) << level->LevelName();
                    EXPECT_EQ(layout->Width(), 4);
                    auto placements = layout->Occupants();
                    EXPECT_FALSE(placements.empty()) << level->LevelName();
                    for (auto& placement : placements) {
                        EXPECT_LT(placement.x, layout->Width());
                        EXPECT_LT(placement.y, layout->Height());
                        placement.Load(*resources);
                        auto settings = placement.Settings();
                        ASSERT_TRUE(settings) << level->LevelName();
                        EXPECT_EQ(settings->Identity(), placement.settingsHandle.Identity());
                        EXPECT_TRUE(settings->Effects()) << settings->Identity();
                        EXPECT_TRUE(settings->FramePrefab()) << settings->Identity();
                        identities.insert(settings->Identity());
                        if (auto monster = plat::Cast<MonsterSettings>(settings))
                            EXPECT_TRUE(monster->AttackEffect()) << settings->Identity();
                    }
                    if (mode == 2) EXPECT_FALSE(level->DiceModels().empty()) << level->LevelName();
                    level->Unload();
                    EXPECT_FALSE(level->Level().Loaded());
                }
            }
        }
    }
    // The campaign meets a good part of the roster, not one monster everywhere.
    EXPECT_GE(identities.size(), 10u);
    auto& hard = list->GetSlice(ProgressionMode::Hard);
    EXPECT_EQ(LevelMeta::GetLocalizedName(lang, *hard.LevelByIndex(0)), "Level01");
}

// A finished map is recognised by its last level being closed, on the normal and the hard map alike. An episode
// built ahead of one still growing follows that one's closed end, so a closed level may also end an earlier
// episode, but never stands inside one.
TEST_F(LevelsContentTest, NormalAndHardMapsEndAtAClosedLevelAndCloseOnlyAnEpisodesEnd) {
    auto list = StartEpisodes();
    ASSERT_TRUE(list->Ready()->IsResolved());
    for (ProgressionMode mode : {ProgressionMode::Normal, ProgressionMode::Hard}) {
        auto& slice = list->GetSlice(mode);
        const int count = slice.GetLevelCount(true);
        ASSERT_GT(count, 1);
        ASSERT_TRUE(slice.LevelByIndex(count - 1));
        EXPECT_TRUE(slice.LevelByIndex(count - 1)->IsPlayDisabled()) << "the map ends at a closed level";
        // An episode whose later pages are still to come ends at a closed level of its own, which no player passes;
        // a closed level anywhere else would stop the map in the middle of an episode.
        for (auto& episode : slice.Episodes()) {
            const auto& levels = episode->Levels();
            for (std::size_t i = 0; i < levels.size(); ++i) {
                if (!levels[i]->IsPlayDisabled()) continue;
                EXPECT_EQ(i, levels.size() - 1) << levels[i]->LevelName() << " is closed inside its episode";
                EXPECT_FALSE(levels[i]->nextLevel) << "a closed level has no stages";
            }
        }
    }
}

// The board only falls where a cell empties: the opening turn empties the row below the lowest occupant, and each
// occupant that leaves a cell pulls down the one right above it. So on every campaign board each occupant stands on
// another or on that lowest row, or it would hang in the air all level; and no monster or item stands above a rock
// or a trap, which neither dice nor the front row ever clear, or it would never come within reach of the swords or
// be collected. Either way the level could not end.
TEST_F(LevelsContentTest, EveryCampaignBoardFallsIntoReach) {
    auto list = StartEpisodes();
    ASSERT_TRUE(list->Ready()->IsResolved());
    int boards = 0;
    for (int mode = 0; mode < 3; ++mode) {
        for (auto& episode : list->GetSlice(static_cast<ProgressionMode>(mode)).Episodes()) {
            for (auto& root : episode->Levels()) {
                for (auto level = root; level; level = level->nextLevel) {
                    level->LoadLevelResources(*resources);
                    auto layout = level->Level().Layout();
                    ASSERT_TRUE(layout) << level->LevelName();
                    ++boards;
                    // Campaign occupants take one cell each.
                    std::map<std::pair<int, int>, plat::Ref<TileOccupantSettings>> cells;
                    for (auto& placement : layout->Occupants()) {
                        placement.Load(*resources);
                        cells[{placement.x, placement.y}] = placement.Settings();
                    }
                    for (const auto& [cell, settings] : cells) {
                        const auto [x, y] = cell;
                        const std::string where = fmt::format("{} {} at {},{}", level->LevelName(),
                                                              settings ? settings->Identity() : "?", x, y);
                        // An occupant over a gap falls as the level starts; one over a rock or a trap never does.
                        auto clearable = [](const plat::Ref<TileOccupantSettings>& s) {
                            return plat::Cast<MonsterSettings>(s) || plat::Cast<ItemSettings>(s);
                        };
                        if (!clearable(settings)) continue;
                        for (int below = y + 1; below < layout->Height(); ++below) {
                            auto found = cells.find({x, below});
                            if (found == cells.end()) continue;
                            const auto& under = found->second;
                            EXPECT_TRUE(clearable(under))
                                << where << " stands above " << (under ? under->Identity() : "?");
                        }
                    }
                    level->Unload();
                }
            }
        }
    }
    EXPECT_GT(boards, 10);
}

// The first multi-stage level, the ruin gate: its second stage is found through its root and numbered in the chain.
TEST_F(LevelsContentTest, SubLevelsBelongToTheirRootsEpisode) {
    auto list = StartEpisodes();
    auto& normal = list->GetSlice(ProgressionMode::Normal);
    auto gate = normal.LevelByIndex(5);
    ASSERT_TRUE(gate->nextLevel);
    auto inside = gate->NextLevel();
    EXPECT_EQ(inside->SubLevelIndex(), 1);
    EXPECT_EQ(inside->RootLevel(), gate);
    EXPECT_TRUE(inside->StoreProgress());
    EXPECT_FALSE(gate->StoreProgress());
    EXPECT_EQ(normal.EpisodeByLevel(inside)->SortingName(), "E01");
    EXPECT_EQ(&list->GetSlice(inside), &normal);
    EXPECT_EQ(normal.Next(gate)->LevelName(), "Level07");
}

// The map's first boards, up to the ruin gate, each hold a chest to break, and their monsters strike harder from
// one level to the next, the gate hardest of all.
TEST_F(LevelsContentTest, TheBoardsBeforeTheGateHoldAChestAndStrikeHarderEachLevel) {
    auto list = StartEpisodes();
    auto& normal = list->GetSlice(ProgressionMode::Normal);
    float previous = 0;
    int boards = 0;
    for (int index = 0;; ++index) {
        auto level = normal.LevelByIndex(index);
        ASSERT_TRUE(level);
        EXPECT_GE(level->ForceMultiplier(), previous) << level->LevelName();
        previous = level->ForceMultiplier();
        if (level->nextLevel) break;  // the gate
        ++boards;
        level->LoadLevelResources(*resources);
        auto layout = level->Level().Layout();
        ASSERT_TRUE(layout) << level->LevelName();
        int chests = 0;
        for (auto& placement : layout->Occupants()) {
            placement.Load(*resources);
            auto item = plat::Cast<ItemSettings>(placement.Settings());
            if (item && item->Identity().find("chest") != std::string::npos && !item->Loots().empty()) ++chests;
        }
        // The first map board stays a plain one to learn the turn on; every board after it holds a chest.
        if (index > 0) EXPECT_GE(chests, 1) << level->LevelName();
        level->Unload();
    }
    EXPECT_GE(boards, 3);
    EXPECT_GT(previous, normal.LevelByIndex(0)->ForceMultiplier());
}

// Every occupant of the occupants bundle loads whole, and each identity is its asset's name.
TEST_F(LevelsContentTest, EveryOccupantAndTheGameWideSettingsLoad) {
    service->StartLiveFeatures(true, false);
    auto bundle = resources->FindBundle("occupants");
    ASSERT_TRUE(bundle);
    // Each settings file at the top of the bundle is one occupant; the feature record and the loot and cascade
    // folders are not.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Root() / "content/LiveFeatures/occupants"))
        files += entry.is_regular_file() && entry.path().filename() != "occupants.yaml";
    int count = 0;
    std::set<std::string> shortIds;
    for (auto& name : bundle->GetAllAssetNames()) {
        auto settings = bundle->LoadAsset<TileOccupantSettings>(name);
        if (!settings) continue;
        ++count;
        EXPECT_EQ(settings->Identity(), name);
        EXPECT_FALSE(settings->ShortId().empty());
        EXPECT_TRUE(shortIds.insert(settings->ShortId()).second) << name << " shares its short id";
        EXPECT_TRUE(settings->CascadeRules()) << name;
        EXPECT_TRUE(packaged.IsTemplate(settings->Prefab().Path())) << name;
        EXPECT_TRUE(packaged.IsTemplate(settings->FrameHandle().Path())) << name;
        settings->LoadResources(*resources);
        auto effects = settings->Effects();
        ASSERT_TRUE(effects) << name;
        EXPECT_TRUE(effects->DamageEffect()) << name;
        // Without both marks a dying occupant is never taken off the board, or its loot never handed over.
        EXPECT_TRUE(MarksEvent<EventPayloadDetach>(effects->DeathEffect())) << name;
        EXPECT_TRUE(MarksEvent<EventPayloadLoot>(effects->DeathEffect())) << name;
        if (auto replace = effects->ReplaceEffect()) EXPECT_TRUE(MarksEvent<EventPayloadDetach>(replace)) << name;
        if (auto items = plat::Cast<ItemEffects>(effects))
            if (auto collect = items->CollectEffect()) {
                EXPECT_TRUE(MarksEvent<EventPayloadDetach>(collect)) << name;
                EXPECT_TRUE(MarksEvent<EventPayloadLoot>(collect)) << name;
            }
        for (const HasLoot& loot : settings->Loots()) {
            EXPECT_TRUE(loot.loot) << name;
            EXPECT_GT(loot.maxAmount, 0) << name;
        }
        // Loot on an item that cannot be broken would hold the level's end back for ever.
        if (auto item = plat::Cast<ItemSettings>(settings); item && !settings->Loots().empty())
            EXPECT_FALSE(item->Indestructible()) << name;
        if (auto monster = plat::Cast<MonsterSettings>(settings)) {
            auto monsterEffects = plat::Cast<MonsterEffects>(effects);
            ASSERT_TRUE(monsterEffects) << name;
            EXPECT_TRUE(monsterEffects->AttackEffect()) << name;
            EXPECT_TRUE(monster->Melee() || monster->Ranged()) << name;
            EXPECT_GT(monster->InitialHealth(), 0) << name;
            EXPECT_GE(monster->BaseThreatLevel(), 0) << name;
            // A monster that never strikes, such as an egg or a totem, does its work through its skill.
            EXPECT_GE(monster->AttackStrength(), 0) << name;
            if (monster->AttackStrength() == 0) EXPECT_TRUE(settings->Skill()) << name << " neither attacks nor acts";
        }
    }
    EXPECT_EQ(count, files);

    auto inGame = packaged.LoadObject<InGameSettings>("settings/in_game");
    EXPECT_FLOAT_EQ(inGame->GetCriticalHits().BaseChance(), 0.1f);
    EXPECT_FLOAT_EQ(inGame->GetCriticalHits().Min(), 0.05f);
    EXPECT_FLOAT_EQ(inGame->GetCriticalHits().Max(), 0.2f);
    EXPECT_FALSE(inGame->StunParticlesPrefabs().empty());
    EXPECT_TRUE(packaged.IsTemplate(inGame->StunParticlesPrefabs().front().Path()));

    auto prices = service->Get<ResourcePriceSettings>();
    ASSERT_TRUE(prices->IsResolved());
    auto record = std::get<0>(prices->Result());
    ASSERT_TRUE(record);
    EXPECT_GT(record->RevivePrice(), 0);
    EXPECT_GT(record->ReviveAmount(), 0.0f);
    EXPECT_LE(record->ReviveAmount(), 1.0f);
}

}  // namespace
