// The dice box in the real game against the stand-in server: the strip's dice entry counts the dice found and
// opens the box; owned dice stand above the divider, the others below it; the sorting buttons re-sort and a second
// tap reverses; a die whose shards are complete shows its Craft button; a die found stands live in its card, cut off
// at the scrolling window's edge, and is lent to the dice info card; and a restart shows the same box.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "framework/core/context_view.h"
#include "game/app/app_resume_controller.h"
#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "game/main/game_app.h"
#include "game/meta/dice/box/dice_box_view.h"
#include "game/meta/dice/box/dice_menu_entry.h"
#include "game/meta/dice/info/dice_info_view.h"
#include "game/meta/map/map_view.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/device/data_directory.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "platform/world/mesh_renderer.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class DiceBoxScenario : public ScenarioGame, public ::testing::WithParamInterface<const char*> {
  protected:
    DiceBoxScenario() : ScenarioGame("box", GetParam()) {}
    // The box's dialog, switched off while closed.
    plat::Ref<DiceBox> Box() {
        for (const auto& scene : Scenes().AllScenes())
            for (const auto& root : scene->RootObjects())
                if (root)
                    if (auto box = root->GetComponentInChildren<DiceBox>(true)) return box;
        return {};
    }
    plat::Ref<DiceMenuUI> Entry() { return Scenes().FindFirst<DiceMenuUI>(); }

    // On the map, with the dice entry ready.
    void SettleWithEntry() {
        SettleOnMap();
        ASSERT_TRUE(Until([this] { return Entry() && Entry()->IsReady(); }, 600)) << "the dice entry stays off";
    }
    // A returning player past the tutorial levels and the dice bag's level, who has seen the map's guidance, with
    // four dice found, one more in shards ready to be summoned and one with a few shards. A guidance still to come
    // would hold the map and the back button.
    void ReturnWithDice() {
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, 3);
        Player& record = Record();
        record.playerLevel = 5;
        record.resources = GameResources(5000, 50);
        record.UnlockDice("Griffin", 3, 2, 1)->SetShards(12);
        record.UnlockDice("Hellhound", 2, 1, 1);
        auto summonable = std::make_shared<Dice>("Harpy", 1, 0, -1);
        summonable->SetEvolution(0);
        summonable->SetShards(500);
        record.dice.push_back(summonable);
        Save();
        Restart();
        SettleWithEntry();
    }
    void OpenBox() {
        ASSERT_EQ(Play("tap Menu/Viewport/Content/Dice\n"), 0) << out_.str();
        for (int i = 0; i < 900 && !(Box() && Box()->IsOpen() && Mediator() && Mediator()->IsFullyOpen()); ++i)
            ASSERT_EQ(Play("frames 1\n"), 0);
        ASSERT_TRUE(Box() && Mediator() && Mediator()->IsFullyOpen()) << out_.str();
        ASSERT_EQ(Play("frames 30\n"), 0);
    }
    plat::Ref<DiceBoxMediator> Mediator() {
        plat::Ref<DiceBox> box = Box();
        return box ? box->GameObject().GetComponent<DiceBoxMediator>() : plat::Ref<DiceBoxMediator>();
    }
    std::vector<std::string> Order() {
        DiceBoxItems sorted;
        Box()->organizer->GetSortedItems(sorted);
        std::vector<std::string> names;
        for (const auto& item : sorted) names.push_back(item->Name());
        return names;
    }
    int OwnedCount() {
        DiceBoxItems owned;
        Box()->GetItems(owned, true);
        return static_cast<int>(owned.size());
    }
    // The symbols a card shows, left to right.
    static std::vector<std::string> ShownFaces(DiceBoxItem& item) {
        std::vector<std::string> shown;
        for (const auto& frame : item.faceImages) {
            if (!frame || !frame->GameObject().ActiveSelf()) continue;
            auto images = frame->GameObject().GetComponentsInChildren<plat::Image>(true);
            auto symbol = std::ranges::find_if(images, [&](const auto& image) { return image != frame; });
            shown.push_back(symbol != images.end() && (*symbol)->Sprite() ? (*symbol)->Sprite()->name : "");
        }
        return shown;
    }
    // The symbols of a die's faces by kind, Empty left out.
    std::vector<std::string> FacesByKind(IDiceView& dice) {
        std::vector<FaceType> kinds = dice.FaceTypes();
        std::ranges::sort(kinds);
        std::vector<std::string> symbols;
        plat::Ref<IFaceSettings> settings = SceneService<IFaceSettings>();
        for (FaceType kind : kinds)
            if (kind != FaceType::Empty)
                if (const IFace* face = settings ? settings->Find(kind) : nullptr) {
                    // A sprite is named within its art folder.
                    const std::string& sprite = face->ChallengeFace();
                    symbols.push_back(sprite.substr(sprite.rfind('/') + 1));
                }
        return symbols;
    }
    void Shot(const std::string& name) {
        if (const char* keep = std::getenv("HARROWDEL_KEEP_SHOTS"))
            ASSERT_EQ(Play("screenshot " + (std::filesystem::path(keep) / (name + "-" + GetParam() + ".png")).string() +
                           "\n"),
                      0);
    }
};

TEST_P(DiceBoxScenario, TheStripOpensTheWholeCollectionSortedAndTheSameAfterARestart) {
    ASSERT_EQ(Play(FirstWinScript(GetParam())), 0) << out_.str();
    SettleOnMap();
    ReturnWithDice();
    std::vector<std::shared_ptr<Dice>> found;
    Record().GetUnlockedDice(found);
    const int total = static_cast<int>(Box() ? Box()->Items().size() : 0);
    ASSERT_GT(total, 10) << "one card per catalogue die";
    EXPECT_EQ(Entry()->numcollected->Content(), std::to_string(found.size()) + "/" + std::to_string(total));

    auto gearShows = [this] {
        plat::Ref<plat::GameObject> gear = Scenes().Find("SafeArea/Options");
        return gear && gear->ActiveInHierarchy();
    };
    EXPECT_TRUE(gearShows());
    OpenBox();
    Shot("dicebox");
    EXPECT_FALSE(gearShows()) << "the options gear shows over the box's dim";
    EXPECT_EQ(OwnedCount(), static_cast<int>(found.size()));
    EXPECT_EQ(static_cast<int>(Box()->Items().size()), total) << "the cards are made once";
    // Owned cards stand above the divider, the others below it.
    plat::Ref<plat::RectTransform> divider = Box()->organizer->divider;
    ASSERT_TRUE(divider->GameObject().ActiveSelf());
    for (const auto& item : Box()->Items()) {
        auto& rect = dynamic_cast<plat::RectTransform&>(item->GameObject().Transform());
        if (item->Locked())
            EXPECT_LE(rect.AnchoredPosition().y, divider->AnchoredPosition().y) << item->Name();
        else
            EXPECT_GT(rect.AnchoredPosition().y, divider->AnchoredPosition().y) << item->Name();
    }
    plat::Ref<DiceBoxItem> griffin = Box()->FindByName("Griffin");
    ASSERT_TRUE(griffin);
    EXPECT_FALSE(griffin->Locked());
    EXPECT_EQ(griffin->level->Content(), "3");
    EXPECT_EQ(griffin->shardMeter->amount->Content(), "12 / " + std::to_string(griffin->MaxShards()));
    plat::Ref<DiceBoxItem> harpy = Box()->FindByName("Harpy");
    ASSERT_TRUE(harpy);
    EXPECT_TRUE(harpy->Locked());
    EXPECT_TRUE(harpy->Craftable()) << "shards complete: the Craft button shows";
    EXPECT_TRUE(harpy->CraftButton()->GameObject().ActiveSelf());
    // An owned card shows its die's faces by kind; a card still to find shows none.
    EXPECT_EQ(ShownFaces(*griffin), FacesByKind(*griffin->Dice()));
    EXPECT_FALSE(ShownFaces(*griffin).empty());
    EXPECT_TRUE(ShownFaces(*harpy).empty());

    // Element sorts by element; a second tap reverses the whole order of the owned dice.
    ASSERT_EQ(Play("tap Sorting/Power\nframes 10\n"), 0) << out_.str();
    ASSERT_EQ(Play("tap Sorting/Element\nframes 10\n"), 0) << out_.str();
    std::vector<std::string> byElement = Order();
    ASSERT_EQ(Play("tap Sorting/Element\nframes 10\n"), 0) << out_.str();
    EXPECT_TRUE(Box()->organizer->InvertOrder());
    EXPECT_TRUE(Box()->organizer->menu->IsInverted(DiceSortingPreset::Element));
    std::vector<std::string> reversed = Order();
    EXPECT_NE(byElement, reversed);
    Shot("dicebox-reversed");
    ASSERT_EQ(Play("tap Sorting/Evolution\nframes 10\n"), 0) << out_.str();
    EXPECT_FALSE(Box()->organizer->InvertOrder()) << "another preset starts in its natural order";
    // Among the owned dice the highest evolution leads.
    int last = 99;
    for (const std::string& name : Order()) {
        plat::Ref<DiceBoxItem> item = Box()->FindByName(name);
        if (item->Locked()) continue;
        EXPECT_LE(item->Dice()->Evolution(), last) << name;
        last = item->Dice()->Evolution();
    }

    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    EXPECT_FALSE(Box()->IsOpen());
    EXPECT_TRUE(gearShows()) << "the gear comes back with the last dialog gone";

    // Chosen for a team, the box closed without a choice answers the die it was opened for.
    plat::Ref<IDiceBox> chooser = SceneService<IDiceBox>();
    ASSERT_TRUE(chooser);
    std::string answer;
    chooser->DirectOpen(DiceBoxArgs::Create(DiceBoxMode::Select, nullptr).SetSelectedDice("Griffin"))
        ->Then(Box().Get(), [&answer](const std::string& action) { answer = action; });
    ASSERT_TRUE(Until([this] { return Mediator() && Mediator()->IsFullyOpen(); }, 900)) << out_.str();
    EXPECT_FALSE(Box()->FindByName("Griffin")->SelectButton()->GameObject().ActiveSelf())
        << "the die being replaced offers no choice";
    EXPECT_TRUE(Box()->FindByName("Hellhound")->SelectButton()->GameObject().ActiveSelf());
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    EXPECT_FALSE(Box()->IsOpen());
    EXPECT_EQ(answer, "Griffin");

    Restart();
    OpenBox();
    EXPECT_FALSE(Box()->organizer->InvertOrder()) << "every opening starts in the natural order";
    EXPECT_EQ(OwnedCount(), static_cast<int>(found.size()));
    EXPECT_EQ(Box()->FindByName("Griffin")->level->Content(), "3");
}

TEST_P(DiceBoxScenario, ALevelUpInTheInfoShowsInTheBoxAndASummonReopensTheBoxOnTheNewDie) {
    ASSERT_EQ(Play(FirstWinScript(GetParam())), 0) << out_.str();
    SettleOnMap();
    ReturnWithDice();
    OpenBox();
    const int gold = Record().resources.Gold();

    // Every die found stands live in its card at the box's scale, turning; a die still to find is not shown.
    plat::Ref<DiceBoxItem> griffin = Box()->FindByName("Griffin");
    ASSERT_TRUE(griffin && griffin->Dice());
    plat::GameObject& die = griffin->Dice()->GameObject();
    EXPECT_TRUE(die.ActiveInHierarchy());
    EXPECT_EQ(die.Transform().Parent(), griffin->DicePosition().Get());
    EXPECT_EQ(die.Transform().LocalScale(), Box()->diceScale);
    EXPECT_FALSE(Box()->FindByName("Harpy")->Dice()->GameObject().ActiveSelf());
    plat::Ref<plat::MeshRenderer> body = die.GetComponentInChildren<plat::MeshRenderer>();
    ASSERT_TRUE(body);
    const glm::quat before = die.Transform().LocalRotation();
    ASSERT_EQ(Play("frames 120\n"), 0);
    EXPECT_LT(std::abs(glm::dot(before, die.Transform().LocalRotation())), 0.9999999f) << "the die turns";
    // The box draws it with its own shader, cut off at the window's band of the screen.
    const auto& materials = Box()->CachedMaterials(*body);
    ASSERT_FALSE(materials.empty());
    ASSERT_TRUE(Box()->diceShader);
    const glm::vec2 band = Box()->ShaderValues();
    EXPECT_GT(band.x, 0.0f);
    EXPECT_LT(band.x, 1.0f);
    EXPECT_GT(band.y, 0.2f);
    for (const auto& material : materials) {
        EXPECT_EQ(material->Custom(), Box()->diceShader);
        EXPECT_FLOAT_EQ(material->GetFloat("_Center"), band.x);
        EXPECT_FLOAT_EQ(material->GetFloat("_Size"), band.y);
        EXPECT_FLOAT_EQ(material->GetFloat("_Disable"), 0.0f);
    }
    EXPECT_NE(body->SharedMaterials().front(), materials.front()) << "the die's own material stays as it was";

    // Scrolled so that the die's middle meets the window's upper edge: above the edge the picture is the same with
    // the die as without it, below it the die shows.
    auto& viewport = *Box()->viewport;
    const plat::Rect area = viewport.Rect();
    const float top = (viewport.LocalToWorld() * glm::vec4(area.x, area.y + area.height, 0, 1)).y;
    glm::vec2 content = Box()->box->AnchoredPosition();
    Box()->box->SetAnchoredPosition({content.x, content.y + top - die.Transform().Position().y});
    ASSERT_EQ(Play("frames 2\n"), 0);
    const std::string withDie = (folder_ / "dicebox-clip-die.png").string();
    const std::string without = (folder_ / "dicebox-clip-none.png").string();
    ASSERT_EQ(Play("screenshot " + withDie + "\n"), 0);
    Shot("dicebox-clipped");
    const float dieX = die.Transform().Position().x;
    die.SetActive(false);
    ASSERT_EQ(Play("screenshot " + without + "\n"), 0);
    die.SetActive(true);
    Box()->box->SetAnchoredPosition(content);
    {
        plat::render::Image a = plat::render::Image::LoadPng(withDie);
        plat::render::Image b = plat::render::Image::LoadPng(without);
        ASSERT_EQ(a.Width(), b.Width());
        // The overlay's world is the canvas, in reference units from its lower left corner.
        auto canvasRect = dynamic_cast<plat::RectTransform*>(&Box()->Canvas()->Transform());
        ASSERT_TRUE(canvasRect);
        const float scale = static_cast<float>(a.Height()) / canvasRect->Size().y;
        const int edgeRow = a.Height() - static_cast<int>(top * scale);
        const int reach = static_cast<int>(Box()->diceScale.x * 1.5f * scale);
        const int column = static_cast<int>(dieX * scale);
        int changedAbove = 0, changedBelow = 0;
        for (int y = std::max(0, edgeRow - reach); y < std::min(a.Height(), edgeRow + reach); ++y)
            for (int x = std::max(0, column - reach); x < std::min(a.Width(), column + reach); ++x) {
                plat::render::Color32 p = a.Pixel(x, y), q = b.Pixel(x, y);
                bool differs = std::abs(p.x - q.x) + std::abs(p.y - q.y) + std::abs(p.z - q.z) > 6;
                if (!differs) continue;
                if (y < edgeRow - 2) ++changedAbove;
                if (y > edgeRow + 2) ++changedBelow;
            }
        EXPECT_EQ(changedAbove, 0) << "the die shows above the window";
        EXPECT_GT(changedBelow, reach * 4) << "the die's lower half is drawn";
    }

    // A tap on the card's portrait opens the die's info; its level-up takes the gold.
    ASSERT_EQ(Play("tap Box/Griffin/Container/Portrait\nframes 90\n"), 0) << out_.str();
    Shot("dicebox-info");
    // The card borrows the die, which draws there with its own shader, unclipped.
    EXPECT_NE(die.Transform().Parent(), griffin->DicePosition().Get());
    for (const auto& material : Box()->CachedMaterials(*body)) {
        EXPECT_FALSE(material->Custom());
        EXPECT_FLOAT_EQ(material->GetFloat("_Disable"), 1.0f);
    }
    // The skill's texts come from the settings records, whose texts merge into the built-in ones at start-up.
    plat::Ref<DiceInfoDialog> card = Scenes().FindFirst<DiceInfoDialog>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->skillName->Content(), std::string(GetParam()) == "zh" ? "俯冲" : "Swoop");
    ASSERT_EQ(Play("tap Front/Buttons/LevelUp\nframes 120\nkey escape\nframes 120\n"), 0) << out_.str();
    for (int i = 0; i < 300 && !Mediator()->IsFullyOpen(); ++i) ASSERT_EQ(Play("frames 1\n"), 0);
    EXPECT_EQ(Record().FindDice("Griffin", true)->Level(), 4);
    EXPECT_LT(Record().resources.Gold(), gold);
    EXPECT_EQ(Box()->FindByName("Griffin")->level->Content(), "4") << "the card shows the new level";
    // Back in its card with the box's shader.
    EXPECT_EQ(die.Transform().Parent(), griffin->DicePosition().Get());
    for (const auto& material : Box()->CachedMaterials(*body)) {
        EXPECT_EQ(material->Custom(), Box()->diceShader);
        EXPECT_FLOAT_EQ(material->GetFloat("_Disable"), 0.0f);
    }

    // Chosen for a team this time: the Harpy's shards are complete, Craft opens the summon view, and the summon
    // closes the box and opens it again on the new die; the choice made there reaches the caller.
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    ASSERT_FALSE(Box()->IsOpen());
    std::string chosen;
    SceneService<IDiceBox>()
        ->DirectOpen(DiceBoxArgs::Create(DiceBoxMode::Select, nullptr).SetSelectedDice("Griffin"))
        ->Then(Box().Get(), [&chosen](const std::string& action) { chosen = action; });
    ASSERT_TRUE(Until([this] { return Mediator() && Mediator()->IsFullyOpen(); }, 900)) << out_.str();
    // The box scrolls to the die it was opened for first.
    ASSERT_EQ(Play("frames 60\n"), 0);
    Box()->CenterContentOn(*Box()->FindByName("Harpy"), true);
    ASSERT_EQ(Play("frames 10\ntap Box/Harpy/Craft\nframes 90\n"), 0) << out_.str();
    ASSERT_EQ(Play("tap Front/Buttons/Evolve\nframes 240\n"), 0) << out_.str();
    ASSERT_EQ(Play("key escape\nframes 10\n"), 0) << out_.str();
    for (int i = 0; i < 600 && !(Box()->IsOpen() && Mediator()->IsFullyOpen()); ++i) ASSERT_EQ(Play("frames 1\n"), 0);
    EXPECT_TRUE(Record().IsDiceUnlocked("Harpy"));
    EXPECT_TRUE(Box()->IsOpen()) << "the box opened again";
    EXPECT_EQ(Box()->Args().SelectedDiceName, "Harpy");
    EXPECT_FALSE(Box()->FindByName("Harpy")->Locked());
    Shot("dicebox-summoned");
    EXPECT_EQ(chosen, "") << "the summon is no answer";
    // The box stands on the new die as the one chosen; left without another choice, it answers that die.
    EXPECT_FALSE(Box()->FindByName("Harpy")->SelectButton()->GameObject().ActiveSelf());
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    EXPECT_FALSE(Box()->IsOpen());
    EXPECT_EQ(chosen, "Harpy");

    Restart();
    EXPECT_EQ(Record().FindDice("Griffin", true)->Level(), 4) << "the level-up was saved";
    EXPECT_TRUE(Record().IsDiceUnlocked("Harpy"));
}

INSTANTIATE_TEST_SUITE_P(Languages, DiceBoxScenario, ::testing::Values("en", "zh"));

}  // namespace
