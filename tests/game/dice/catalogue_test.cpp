// The dice catalogue over the packaged dice: the sister die, the shard arithmetic of the dice's own tables, the
// element groups, what a scene's Load brings in and how the dice of one element are told apart.
#include "dice_fixture.h"

#include <glm/geometric.hpp>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "framework/util/text.h"
#include "game/data/meta_settings.h"
#include "game/dice/dice_mesh.h"
#include "game/player/player.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/graphic.h"

namespace Harrowdel::testing {
namespace {

class CatalogueTest : public DiceFixture {
  protected:
    CatalogueTest() {
        settings->sisterDieLevel = ProgressRequirement{40, ProgressionMode::Normal};
        player->dice.push_back(std::make_shared<Dice>("Knight", 1, 1, 0));
    }

    // A catalogue that has seen the feature, the player and the settings, as the start step leaves it.
    plat::Ref<AvailableDice> Catalogue() {
        auto featurePromise = plat::MakePromise<plat::Ref<IDiceFeature>>();
        auto playerPromise = plat::MakePromise<std::shared_ptr<const IPlayerFacts>>();
        auto settingsPromise = plat::MakePromise<plat::Ref<IMetaSettings>>();
        auto dice = plat::New<AvailableDice>(featurePromise, playerPromise, settingsPromise);
        dice->SetResourceManager(plat::Ref<kestrel::io::IResourceManager>(resources));
        dice->PostConstruct();
        featurePromise->Resolve(plat::Ref<IDiceFeature>(feature));
        playerPromise->Resolve(std::shared_ptr<const IPlayerFacts>(player));
        EXPECT_FALSE(dice->Ready()->IsResolved());  // the settings still missing
        settingsPromise->Resolve(plat::Ref<IMetaSettings>(settings));
        EXPECT_TRUE(dice->Ready()->IsResolved());
        return dice;
    }

    std::shared_ptr<Player> player = std::make_shared<Player>();
    plat::Ref<MetaSettingsFeature> settings = plat::New<MetaSettingsFeature>();
};

bool Lists(const AvailableDice& dice, const std::string& name) {
    const auto& handles = dice.DiceHandles();
    return std::any_of(handles.begin(), handles.end(), [&](const DiceHandle& h) { return h.DiceName() == name; });
}

TEST_F(CatalogueTest, TheSisterDieJoinsOnceReachedOrOwned) {
    auto below = Catalogue();
    EXPECT_FALSE(Lists(*below, "Zadozeva"));
    ASSERT_NE(below->Find("Zadozeva"), nullptr);  // found by name all the same
    EXPECT_EQ(below->Find("Critter"), &feature->CommonDiceHandle());
    EXPECT_EQ(below->Find("NoSuchDie"), nullptr);

    player->dice.push_back(std::make_shared<Dice>("Zadozeva", 1, 1, -1));
    auto owner = Catalogue();
    EXPECT_TRUE(Lists(*owner, "Zadozeva"));
    owner->RefreshExcludedDice();
    EXPECT_EQ(static_cast<int>(owner->DiceHandles().size()), owner->TotalDiceCount());

    player->dice.pop_back();
    player->progression.SetProgress(ProgressionMode::Normal, 40);
    EXPECT_TRUE(Lists(*Catalogue(), "Zadozeva"));
}

// Orc starts at evolution 3; the tables cost 10, 20, 50, 100 and 200 shards for evolutions 1 to 5 and 5 x (n - 1)
// shards for level n.
TEST_F(CatalogueTest, ShardArithmeticReadsTheDiesOwnTables) {
    auto dice = Catalogue();
    EXPECT_EQ(dice->ShardsToSummon("Orc", 0), 80);
    EXPECT_EQ(dice->ShardsToSummon("Orc", 75), 5);
    EXPECT_EQ(dice->ShardsToSummon("Orc", 500), 0);
    EXPECT_EQ(dice->ShardsToSummon("Critter", 0), 0);  // start evolution 0 costs nothing
    EXPECT_EQ(dice->ShardsToMaxEvo("Orc", 3, 0), 300);
    EXPECT_EQ(dice->ShardsToMaxEvo("Orc", 5, 0), 0);
    EXPECT_EQ(dice->ShardsToMaxEvo("Orc", 7, 0), 0);
    EXPECT_EQ(dice->ShardsToMaxLevel("Orc", 13, 0), 65 + 70);
    EXPECT_EQ(dice->ShardsToMaxAll("Orc", 13, 3, 100), 135 + 300 - 100);
    EXPECT_EQ(dice->ShardsToNextEvo("Orc", 4, 30), 70);
    EXPECT_EQ(dice->ShardsToNextEvo("Orc", 6, 0), 0);
    EXPECT_EQ(dice->CostOfEvo("Orc", 6), 0);
    EXPECT_EQ(dice->CostOfEvo("Orc", 0), 0);  // no evolution before the first
    EXPECT_EQ(dice->CostOfEvo("Orc", 2), 20);
    EXPECT_EQ(dice->GetDiceEvolution("Orc", 0), nullptr);
    EXPECT_EQ(dice->GetDiceEvolution("Orc", 6), nullptr);
    EXPECT_EQ(dice->GetDiceEvolution("Orc", 5)->Level(), 5);
    EXPECT_EQ(dice->Progression()->GetShardsRequired(4), 200);
    EXPECT_EQ(dice->Progression()->GetShardsRequired(5), -1);
    EXPECT_EQ(dice->Element("Orc"), ElementType::Earth);
}

TEST_F(CatalogueTest, ElementGroupsAndLockedDice) {
    auto dice = Catalogue();
    auto groups = dice->DiceByElement();
    ASSERT_EQ(groups.size(), 6u);
    EXPECT_TRUE(groups[ElementType::NoElement].empty());  // the common die is no catalogue die
    std::size_t listed = 0;
    for (auto& [element, list] : groups) {
        listed += list.size();
        for (std::size_t i = 1; i < list.size(); ++i)
            EXPECT_LT(kestrel::util::Strings::CompareAsWords(list[i - 1]->Name(), list[i]->Name()), 0);
        for (auto* handle : list) EXPECT_EQ(dice->Element(handle->DiceName()), element);
    }
    EXPECT_EQ(listed, dice->DiceHandles().size());
    EXPECT_TRUE(dice->HasLocked(player->dice));
}

// Within an element the dice are listed as a reader orders words, letter case weighing last: "Redbird" comes
// before "RedDragon", though by character code every capital comes before every small letter.
TEST_F(CatalogueTest, ElementListsOrderNamesAsWordsAreOrdered) {
    const auto folder = std::filesystem::temp_directory_path() / "harrowdel-catalogue-order";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "dice");
    const std::vector<std::string> names{"RedDragon", "rat", "Redbird", "Rabbit"};
    for (const std::string& name : names)
        std::ofstream(folder / "dice" / (name + ".yaml"))
            << "type: Template\nname: " << name << "\ncomponents:\n  - type: DiceView\n    element: Fire\n";
    {
        plat::AssetDatabase assets(folder);
        auto local = plat::New<kestrel::io::ResourceManager>();
        local->SetPackagedAssets(&assets);
        auto own = plat::New<DiceFeature>();
        for (const std::string& name : names) own->dice.emplace_back("dice/" + name);
        auto dice = plat::New<AvailableDice>(plat::Ref<plat::Promise<plat::Ref<IDiceFeature>>>(),
                                             plat::Ref<plat::Promise<std::shared_ptr<const IPlayerFacts>>>(),
                                             plat::Ref<plat::Promise<plat::Ref<IMetaSettings>>>());
        dice->SetResourceManager(plat::Ref<kestrel::io::IResourceManager>(local));
        dice->Populate(plat::Ref<IDiceFeature>(own));

        auto groups = dice->DiceByElement();
        std::vector<std::string> listed;
        for (const DiceHandle* handle : groups[ElementType::Fire]) listed.push_back(handle->DiceName());
        EXPECT_EQ(listed, (std::vector<std::string>{"Rabbit", "rat", "Redbird", "RedDragon"}));
    }
    std::filesystem::remove_all(folder);
}

TEST_F(CatalogueTest, ALevelLoadsItsTeamAndFillsItWithTheCommonDie) {
    plat::render::SpriteLibrary sprites{HARROWDEL_DATA_DIR, false};  // each die's info card is made with its picture
    auto dice = Catalogue();
    std::vector<std::shared_ptr<Dice>> team;
    for (const char* name : {"Knight", "Knight", "Orc", "Wizard", "Yeti"})
        team.push_back(std::make_shared<Dice>(name, 1, 1, 0));
    ASSERT_TRUE(dice->Load(*resources, &team)->IsResolved());
    EXPECT_TRUE(feature->CommonDiceHandle().Loaded());
    EXPECT_TRUE(dice->Find("Orc")->Loaded());
    EXPECT_FALSE(dice->Find("Hydra")->Loaded());

    // A loaded template carries its motion settings.
    plat::Ref<plat::GameObject> knight = const_cast<DiceHandle*>(dice->Find("Knight"))->PrototypeObject();
    EXPECT_TRUE(knight->GetComponent<IDiceView>()->Properties());
}

// Dice of one element must not look alike on the board: two that wear the same tile differ plainly in colour (by a
// fifth of the colour cube's edge at least; the water dice once differed by half that and could not be told apart),
// and every tile and portrait a die names is baked. Nor on the Wyrdlot's ring of the day: a die with a portrait of its
// own shows that one there, not its element's (the fire, water, earth and chaos dice once all circled as one cube).
TEST_F(CatalogueTest, DiceOfOneElementWearLooksOfTheirOwn) {
    struct Look {
        std::string die;
        std::string tile;
        glm::vec3 colour;
    };
    auto dice = Catalogue();
    plat::render::SpriteLibrary sprites{HARROWDEL_DATA_DIR, false};  // the pictures the teasers name
    for (const auto& [element, list] : dice->DiceByElement()) {
        std::vector<Look> looks;
        for (const DiceHandle* handle : list) {
            const std::string& name = handle->DiceName();
            plat::Ref<DiceView> die = MakeDie(name);
            die->Load(*resources, false, false, true, true);  // with the thumbnail the dice box shows
            auto mesh = die->GameObject().GetComponent<DiceMesh>();
            ASSERT_TRUE(mesh) << name;
            EXPECT_TRUE(plat::SpriteLibrary::Shared().Find(mesh->tileSprite)) << name << ": " << mesh->tileSprite;
            EXPECT_TRUE(plat::SpriteLibrary::Shared().Find(die->Thumbnail())) << name << ": " << die->Thumbnail();
            kestrel::io::PrefabHandle<> teaser = die->GachaTeaser();
            ASSERT_FALSE(teaser.Empty()) << name << " has no teaser";
            resources->LoadPrefab(teaser);
            plat::Ref<plat::GameObject> shown = teaser.Get(true, nullptr);
            ASSERT_TRUE(shown) << name << ": " << teaser.Path();
            auto picture = shown->GetComponent<plat::Image>();
            ASSERT_TRUE(picture && picture->Sprite()) << name << ": " << teaser.Path();
            EXPECT_TRUE(picture->SpriteSource() == sprites.Find(die->Thumbnail()))
                << name << "'s teaser " << teaser.Path() << " shows " << picture->Sprite()->name << ", not "
                << die->Thumbnail();
            shown->Destroy();
            const plat::Color c = die->Color();
            looks.push_back({name, mesh->tileSprite, {c.r, c.g, c.b}});
        }
        for (std::size_t i = 0; i < looks.size(); ++i)
            for (std::size_t j = i + 1; j < looks.size(); ++j)
                if (looks[i].tile == looks[j].tile)
                    EXPECT_GE(glm::distance(looks[i].colour, looks[j].colour), 0.2f)
                        << looks[i].die << " and " << looks[j].die << " wear " << looks[i].tile << " in like colours";
    }
}
}  // namespace
}  // namespace Harrowdel::testing
