// Level records, occupant settings, effects merging and the level-strength and reward arithmetic.
#include <gtest/gtest.h>

#include "game/data/in_game_settings.h"
#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/effects/combo_effect.h"
#include "platform/core/log.h"

namespace {

using namespace Harrowdel;

// Sets just the layout's path, from which the level's name is taken; nothing is loaded.
plat::Ref<LevelMeta> MakeLevel(const std::string& layout) {
    auto level = plat::New<LevelMeta>();
    level->level.handle = layout;
    return level;
}

// Derives from no interface, so GetLocalizedName needs only these three methods from a text table.
// Get returns the key itself, which lets a test see the key that was looked up.
struct FakeLang {
    std::string generic;
    std::string UseLevelGeneric() { return generic; }
    std::string LevelGeneric(int level) { return "LevelGeneric=" + std::to_string(level); }
    std::string Get(const std::string& key) { return key; }
};

TEST(LevelMetaTest, ChainsRepeatsAndTemporaryNext) {
    auto a = MakeLevel("a"), b = MakeLevel("b"), c = MakeLevel("c");
    // A level on its own has no successor, stores progress and is its own root.
    EXPECT_FALSE(a->NextLevel());
    EXPECT_TRUE(a->StoreProgress());
    EXPECT_FALSE(a->HasSubLevels());
    EXPECT_EQ(a->RootLevel(), a);
    a->nextLevel = b;
    b->nextLevel = c;
    // Called on the root, this numbers the whole chain and points each stage back to the root: b
    // becomes 1 and c becomes 2.
    a->InitSubLevels();
    EXPECT_EQ(b->SubLevelIndex(), 1);
    EXPECT_EQ(c->SubLevelIndex(), 2);
    EXPECT_EQ(c->RootLevel(), a);
    for (auto& level : {a, b, c}) EXPECT_TRUE(level->HasSubLevels());
    // Progress is stored at the end of a chain, so finishing the first of three stages does not
    // count as finishing the level.
    EXPECT_FALSE(a->StoreProgress());
    EXPECT_TRUE(c->StoreProgress());
    auto detour = MakeLevel("d");
    // The detour hides the linked successor without replacing it; loading the level's resources
    // drops the detour and b shows again.
    a->SetNextLevel(detour);
    EXPECT_EQ(a->NextLevel(), detour);
    auto resources = plat::New<kestrel::io::ResourceManager>();
    {
        // The manager has no assets, so loading the layout logs an error that the test must
        // announce. The block limits the expectation to this one call.
        plat::ExpectLoggedError missing("Could not load resource");
        a->LoadLevelResources(*resources);
    }
    EXPECT_EQ(a->NextLevel(), b);
    auto repeated = MakeLevel("r");
    // A repeating level is its own successor, so code that walks successors must check for that to
    // come to an end.
    repeated->repeat = 3;
    EXPECT_EQ(repeated->NextLevel(), repeated);
}

TEST(LevelMetaTest, NamesAndLocalizedNames) {
    FakeLang lang;
    struct {
        // The name is the last part of the path up to its first dot, so Level7.variant.b becomes
        // Level7. The text key also loses a Nightmare suffix, but only in that exact case.
        std::string layout, name, localized;
    } cases[] = {{"e01/layouts/Level12Nightmare", "Level12Nightmare", "Level12"},
                 {"layouts/Level12nightmare", "Level12nightmare", "Level12nightmare"},
                 {"layouts/Level7.variant.b", "Level7", "Level7"}};
    for (auto& c : cases) {
        auto level = MakeLevel(c.layout);
        EXPECT_EQ(level->LevelName(), c.name);
        EXPECT_EQ(LevelMeta::GetLocalizedName(lang, *level), c.localized);
    }
    auto level = MakeLevel("layouts/Level3");
    level->SetSagaMapNumber(3);
    // The table's answer is compared without regard to case, and the generic name takes the map
    // number, here 3.
    for (std::string generic : {"True", "TRUE", "true"}) {
        lang.generic = generic;
        EXPECT_EQ(LevelMeta::GetLocalizedName(lang, *level), "LevelGeneric=3");
    }
    lang.generic = "";
    EXPECT_EQ(LevelMeta::GetLocalizedName(lang, *level), "Level3");
}

TEST(LevelMetaTest, FixedTeamExcludedDiceAndRolls) {
    auto level = MakeLevel("l");
    for (int i = 0; i < 8; ++i) {
        LevelDice entry;
        // Entry 2 gets no dice and is skipped, but the others keep their place in the list as
        // their position. Eight entries therefore give five dice at 0, 1, 3, 4 and 5, and the
        // third of them is die3.
        if (i != 2) entry.dice.handle = "dice/die" + std::to_string(i);
        entry.level = i + 1;
        level->levelDice.list.push_back(entry);
    }
    auto team = level->DiceModels();
    ASSERT_EQ(team.size(), 5u);
    std::vector<int> positions;
    for (auto& die : team) positions.push_back(die.Position());
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(team[2].Type(), "die3");
    EXPECT_FALSE(level->HasExcludedDice());
    EXPECT_FALSE(level->IsDiceExcluded("die0"));
    Rolls roll;
    roll.face3 = FaceType::Star;
    EXPECT_EQ(roll.ExecuteSkills().size(), 3u);
    // The forced roll lists all six faces in order from zero, so face3 is found at index 2.
    auto forced = roll.GetForceRoll();
    ASSERT_EQ(forced.Faces().size(), 6u);
    EXPECT_EQ(forced.Faces()[2].face, FaceType::Star);
    EXPECT_TRUE(forced.ExplicitDice());
    auto layout = plat::New<LevelEditorLevel>();
    auto placements = layout->Occupants();
    EXPECT_TRUE(placements.empty());
    // The vector belongs to the test, so adding to it must not add an occupant to the layout.
    placements.emplace_back();
    EXPECT_TRUE(layout->Occupants().empty());
}

TEST(OccupantSettingsTest, RangesStunsAndReplacement) {
    struct {
        int range, reported;
        bool melee, ranged;
    } ranges[] = {{0, 1, true, false}, {1, 1, false, false}, {3, 3, false, true}};
    for (auto& c : ranges) {
        auto monster = plat::New<MonsterSettings>();
        monster->attackRange = c.range;
        EXPECT_EQ(monster->AttackRange(), c.reported) << c.range;
        EXPECT_EQ(monster->Melee(), c.melee) << c.range;
        EXPECT_EQ(monster->Ranged(), c.ranged) << c.range;
    }
    auto monster = plat::New<MonsterSettings>();
    // The causes work as a bit mask: 10 combines the bits 8 and 2, which include Skill and not
    // Cascade.
    monster->canBeStunnedBy = static_cast<StunCause>(10);
    EXPECT_TRUE(monster->CanBeStunned(StunCause::Skill));
    EXPECT_FALSE(monster->CanBeStunned(StunCause::Cascade));
    EXPECT_FALSE(plat::New<ItemSettings>()->CanBeStunned(StunCause::Skill));

    auto item = plat::New<ItemSettings>();
    // An explicit replacement with an empty list does not make the item replaceable; it needs
    // transformations to choose from.
    auto& replace = item->explicitReplace.emplace();
    EXPECT_FALSE(item->Replaceable());
    replace.itemTransformations.list.resize(2);
    EXPECT_TRUE(item->Replaceable());
    auto fresh = replace.ItemTransformations();
    fresh.clear();
    EXPECT_EQ(replace.ItemTransformations().size(), 2u);
    ItemTransformation made(plat::Ref<ITileOccupantSettings>(item), 5, 1, 2);
    EXPECT_FLOAT_EQ(made.Probability(), 1.0f);
    EXPECT_FALSE(made.Valid());
    TileOccupantSettingsHandle handle;
    // The identity follows the same rule as level names: the last path part up to the first dot.
    handle.handle = "occupants/goblin.v2";
    EXPECT_EQ(handle.Identity(), "goblin");
}

TEST(OccupantSettingsTest, RandomOccupantDrawsByWeight) {
    auto random = plat::New<RandomOccupantSettings>();
    // The weights add up to 4. A draw picks the first entry whose running total (0, 3, 4) exceeds
    // it, so 0 to 2 give the second entry, 3 gives the third, and the entry of weight 0 cannot be
    // drawn.
    for (int weight : {0, 3, 1}) random->occupants.push_back({plat::New<TileOccupantSettings>(), weight});
    for (int draw : {0, 1, 2}) EXPECT_EQ(random->ChooseIndex(draw), 1);
    EXPECT_EQ(random->ChooseIndex(3), 2);
    // The draw is random, but the check holds on each run because a weight of 0 leaves the first
    // entry no share.
    for (int i = 0; i < 20; ++i) EXPECT_NE(random->CreateSettings(), random->occupants[0].tile);
    // With a total of 0 there is nothing to draw from, and the first entry is used.
    for (auto& entry : random->occupants) entry.weight = 0;
    EXPECT_EQ(random->CreateSettings(), random->occupants[0].tile);
}

TEST(OccupantSettingsTest, MissingEffectsAndFrameAreLoggedAndLoadingGoesOn) {
    auto settings = plat::New<TileOccupantSettings>();
    settings->recipeHandle.handle = "recipes/none";
    auto resources = plat::New<kestrel::io::ResourceManager>();
    // The expectations must exist before the load, since they catch what is logged while they
    // live. The recipe error shows that loading went past the missing effects and frame.
    plat::ExpectLoggedError effects("is missing effects");
    plat::ExpectLoggedError frame("is missing frame");
    plat::ExpectLoggedError recipe("Could not load resource (type: Harrowdel::Recipe");
    settings->LoadResources(*resources);
    EXPECT_EQ(recipe.Seen(), 1);
}

TEST(OccupantEffectsTest, OverridesWinInOrder) {
    auto death = plat::New<ComboEffect>(), damage = plat::New<ComboEffect>();
    auto firstDeath = plat::New<ComboEffect>(), secondDeath = plat::New<ComboEffect>();
    auto base = plat::New<OccupantEffects>();
    base->deathEffect = death;
    base->damageEffect = damage;
    auto first = plat::New<OccupantEffects>();
    first->deathEffect = firstDeath;
    // An override replaces just the effects it sets: the death effect comes from it, while the
    // damage effect, which it leaves unset, comes from the base. Combining again puts the newest
    // override first.
    auto merged = base->Combine(first->Shared());
    EXPECT_EQ(merged->DeathEffect(), plat::Ref<IEffect>(firstDeath));
    EXPECT_EQ(merged->DamageEffect(), plat::Ref<IEffect>(damage));
    auto second = plat::New<OccupantEffects>();
    second->deathEffect = secondDeath;
    EXPECT_EQ(merged->Combine(second->Shared())->DeathEffect(), plat::Ref<IEffect>(secondDeath));

    auto monster = plat::New<MonsterEffects>();
    monster->attackEffect = damage;
    // With no friendly attack effect set, the ordinary attack effect is used.
    EXPECT_EQ(monster->AttackFriendly(), plat::Ref<IEffect>(damage));
    base->SetStopEffect(plat::Ref<IEffect>());
    EXPECT_FALSE(base->StopEffect());

    auto items = plat::New<ItemEffects>();
    items->collectEffect = death;
    // Merging item effects must give item effects again, or the collect effect could no longer be
    // reached; the cast checks that.
    auto mergedItems = std::dynamic_pointer_cast<IItemEffects>(items->Combine(first->Shared()));
    ASSERT_TRUE(mergedItems);
    EXPECT_EQ(mergedItems->CollectEffect(), plat::Ref<IEffect>(death));
    // An override that is not item effects is dropped, so nothing of it shows.
    EXPECT_FALSE(mergedItems->DeathEffect());
}

TEST(InGameSettingsTest, CriticalChanceAndChargeColours) {
    CriticalHits hits;
    struct {
        float player, chance;
    } cases[] = {{12, 0.16f}, {13, 0.19f}, {20, 0.2f}, {5, 0.05f}, {10, 0.1f}, {0.5f, 0.1f}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(CriticalChance(hits, 10.0f, c.player), c.chance) << c.player;
    // A minimum above the maximum lifts the maximum with it, so the limits cannot cross, and the
    // 0.16 of before becomes 0.3.
    hits.min = 0.3f;
    EXPECT_FLOAT_EQ(hits.Max(), 0.3f);
    EXPECT_FLOAT_EQ(CriticalChance(hits, 10.0f, 12.0f), 0.3f);

    auto settings = plat::New<InGameSettings>();
    // Default, front and back each use a different pure colour, so one channel is enough to tell
    // which setting was chosen.
    settings->defaultChargeMain = plat::Color{1, 0, 0, 1};
    InGameSettings::SkillChargeColorSetting front;
    front.levelType = LevelType::Sagamap;
    front.affectFrontRow = true;
    front.mainColor = plat::Color{0, 1, 0, 1};
    auto back = front;
    back.affectFrontRow = false;
    back.affectBackRow = true;
    back.mainColor = plat::Color{0, 0, 1, 1};
    settings->skillChargeColorSettings = {front, back};
    // The first argument asks for the back row: true gives blue and false gives green. No setting
    // names the tournament type, so that falls back to the red default.
    EXPECT_EQ(settings->GetSkillChargeColors(true, LevelType::Sagamap, 0).main.b, 1.0f);
    EXPECT_EQ(settings->GetSkillChargeColors(false, LevelType::Sagamap, 0).main.g, 1.0f);
    EXPECT_EQ(settings->GetSkillChargeColors(false, LevelType::Tournament, 0).main.r, 1.0f);
}

TEST(LevelStrengthTest, RecommendedPowerRevivesAndRewards) {
    struct {
        float force;
        int power;
    } cases[] = {{1.25f, 38}, {0.75f, 22}, {0.95f, 28}};
    for (auto& c : cases)
        EXPECT_EQ(plat::New<LevelStrength>(0.1f, 1, 1, 1, c.force, 5)->RecommendedTeamPower(), c.power) << c.force;
    auto built = plat::New<LevelStrength>(0.1f, 1, 1, 1, 1.0f, 5);
    EXPECT_EQ(built->TitanHitPoints(), 0);
    EXPECT_EQ(built->TitanHitPointsMax(), 0);

    auto prices = plat::New<ResourcePriceSettings>();
    prices->reviveAmount = 0.5f;
    // The heal also makes up for health below zero: half of 40 is 20, plus 6 to climb from -6, so
    // the team ends at 20.
    EXPECT_EQ(ReviveHeal(*prices, 40, -6), 26);

    auto defaults = plat::New<DefaultLevelParameters>();
    EXPECT_EQ(defaults->LevelIndex(), -1);
    EXPECT_FLOAT_EQ(defaults->TimeScale(), 1.0f);
    EXPECT_TRUE(defaults->AllowLoot(nullptr));
    EXPECT_EQ(defaults->TileColor().a, 0.0f);
    EXPECT_TRUE(defaults->SendAnalytics());
    EXPECT_TRUE(defaults->OccupantOverrides().empty());
    EXPECT_TRUE(defaults->Challenge()->TutorialsEnabled());
    RewardModifiers level;
    level.gold = 2.0f;
    level.diamonds = 3.0f;
    auto fixed = plat::New<LevelParameters>(defaults->Challenge(), 1.5f, RewardModifiers{}, level);
    EXPECT_FALSE(fixed->UseSelectedLevelMultiplier());
    // Gold takes both the 1.5 multiplier and the level's modifier, 5 * 1.5 * 2 = 15. Diamonds take
    // just the modifier, 5 * 3 = 15; with the 1.5 they would reach 22.5.
    EXPECT_EQ(MultiplyReward(*fixed, std::nullopt, 1.0f, 5, ResourceType::Gold), 15);
    EXPECT_EQ(MultiplyReward(*fixed, std::nullopt, 1.0f, 5, ResourceType::Diamond), 15);
    EXPECT_FLOAT_EQ(RewardModifiers{}.GetMultiplierFor(static_cast<ResourceType>(7)), 1.0f);
    // An entry with no loot set has a probability of 1 and still yields nothing, so callers must
    // check the result of TryLoot.
    HasLoot nothing;
    EXPECT_FLOAT_EQ(nothing.Probability(), 1.0f);
    EXPECT_EQ(nothing.MaxAmount(), 1);
    EXPECT_FALSE(nothing.TryLoot());
}

}  // namespace
