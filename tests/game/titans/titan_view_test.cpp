// The titan on the board: what a hit on a shield, a critical area or a bare cell deals, how the hit is reported and
// shown, where the areas start, how exposing and recovering switch them and block the recipe, the growing attack
// and its shake, the hit-point bar, and the columns a titan spawns.
#include "game/titans/titan_view.h"

#include <gtest/gtest.h>

#include <map>

#include "framework/util/random.h"
#include "game/titans/titan_level.h"
#include "game/titans/titan_target_area.h"
#include "game/titans/titan_target_pulser.h"
#include "platform/world/sprite_renderer.h"
#include "tests/game/level/views/views_fixture.h"

namespace Harrowdel::testing {
namespace {

using kestrel::geom::Coordinate;

// Builds a titan out of scene objects, drives it with hits, exposures and recoveries, and checks
// the damage, the area states and the pictures that result. MakeTitan assembles the view with its
// areas and bars and subscribes to its damage event, so each reported hit lands in the shared list
// of Shown records for the test to inspect. Areas start as shields or critical ones, and later
// calls switch them, so a test looks areas up by their present state. The hit-point bar and the
// column spawning are checked on their own, without a titan view.
struct Shown {
    glm::vec3 offset{0.0f};
    int damage = -1;
    bool skill = false;
    bool crit = false;
};

class TitanViewTest : public ViewsFixture {
  protected:
    // A titan of w x h cells at (0, 0) with its areas (critical ones marked), a bar of `heart` steps.
    plat::Ref<TitanView> MakeTitan(int w, int h, std::vector<bool> crits, int heart = 1) {
        settings = plat::New<TitanSettings>();
        settings->initialHealth = 1;
        auto object = plat::GameObject::Create("Titan");
        // The titan stays inactive while its areas, frame, bars and settings are attached, so that
        // activation finds it complete. Location and InitPosition follow activation, and
        // InitPosition gives the areas their cells.
        object->SetActive(false);
        plat::Ref<TitanView> view = object->AddComponent<Free<TitanView>>();
        view->Time.Set(plat::Ref<kestrel::engine::ITime>(time));
        auto container = plat::GameObject::Create("Areas");
        container->Transform().SetParent(&object->Transform(), false);
        view->targetAreaContainer = plat::Ref<plat::Transform>(&container->Transform());
        for (bool crit : crits) {
            auto area = plat::GameObject::Create("Area");
            area->Transform().SetParent(&container->Transform(), false);
            area->AddComponent<TitanTargetArea>()->startAsCritArea = crit;
        }
        auto frameObject = plat::GameObject::Create("Frame");
        frameObject->Transform().SetParent(&object->Transform(), false);
        auto frame = frameObject->AddComponent<Free<OccupantFrame>>();
        frame->width = w;
        frame->height = h;
        // The heart value is the number of hit points one reported step stands for: with 10, a hit
        // of 95 is reported as 9.
        frame->healthBar = MakeBar(heart, 1000, 1000, &frameObject->Transform());
        frame->shieldBar = MakeBar(heart, 0, 0, &frameObject->Transform());
        view->SetSettings(settings);
        object->SetActive(true);
        view->SetLocation({0, 0});
        view->InitPosition({1.0f, 1.0f});
        // The listener captures this fixture and appends to shown, which is not cleared between
        // hits, so indexes follow the order in which hits were reported.
        view->OnDamage().AddListener(view.Get(), [this](plat::Ref<ITileView>, glm::vec3 offset, int damage, bool skill,
                                                        bool crit) { shown.push_back({offset, damage, skill, crit}); });
        return view;
    }
    // Returns the first area that is in the wanted state now, not the one that started in it. With
    // no match the reference is empty, and callers dereference it unchecked, so ask only for a
    // state that some area has.
    plat::Ref<TitanTargetArea> Area(TitanView& view, bool crit) {
        for (const auto& area : view.TargetAreas())
            if (area->CritArea() == crit) return area;
        return {};
    }

    plat::Ref<TitanSettings> settings;
    std::vector<Shown> shown;
};

TEST_F(TitanViewTest, AShieldStopsAHitACriticalAreaMultipliesItAndABareCellTakesItWhole) {
    auto view = MakeTitan(2, 1, {false, true});
    const Coordinate shield = Area(*view, false)->Offset();
    const Coordinate crit = Area(*view, true)->Offset();
    struct Case {
        Coordinate at;
        plat::Ref<plat::Object> payload;
        int damage;
    };
    // Cell (5, 5) lies outside the 2 x 1 body, so no area can cover it and the hit counts as bare.
    // The critical area doubles 100 to 200 with its default multiplier.
    const Case cases[] = {
        {shield, nullptr, 0},
        {crit, nullptr, 200},
        {{5, 5}, nullptr, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->GetTotalDamage(100, c.at, c.payload), c.damage) << c.at.x << "," << c.at.y;
    // The variance scales every hit and truncates.
    view->damageVarianceMultiplier = kestrel::util::Range(0.5f, 0.5f, 2);
    // Equal range ends make the random variance a fixed 0.5. Truncation comes after both factors:
    // 101 x 2 x 0.5 = 101, whereas cutting 50.5 to 50 before doubling would give 100. On a bare
    // cell 7 x 0.5 = 3.5 becomes 3.
    EXPECT_EQ(view->GetTotalDamage(101, crit, nullptr), 101);
    EXPECT_EQ(view->GetTotalDamage(7, {5, 5}, nullptr), 3);
}

TEST_F(TitanViewTest, EachHitIsReportedInHeartsAsASkillOrSwordHitAndMarksAHitCriticalArea) {
    auto view = MakeTitan(2, 1, {false, true}, 10);
    auto crit = Area(*view, true);
    view->RecordHitPointOffset({0.5f, 1.0f, 0.0f});
    // Coordinate::NONE marks a sword hit, which is reported at the offset recorded just before.
    // The two hits that name a cell count as skill hits and carry a zero offset instead.
    view->DamageInflicted(Coordinate::NONE, nullptr, 95, nullptr);
    view->DamageInflicted(crit->Offset(), nullptr, 200, nullptr);
    view->DamageInflicted(Area(*view, false)->Offset(), nullptr, 0, nullptr);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].damage, 9);
    EXPECT_FALSE(shown[0].skill);
    EXPECT_EQ(shown[0].offset, glm::vec3(0.5f, 1.0f, 0.0f));
    EXPECT_TRUE(shown[1].skill && shown[1].crit);
    EXPECT_EQ(shown[1].offset, glm::vec3(0.0f));
    EXPECT_TRUE(shown[2].skill);
    EXPECT_FALSE(shown[2].crit);
    EXPECT_EQ(shown[2].damage, 0);
    EXPECT_TRUE(crit->Damaged());

    // After the skill the hit area turns shield again and steps aside; a destroyed one leaves the body.
    view->HandleDamagedCritAreas();
    EXPECT_FALSE(crit->CritArea());
    EXPECT_FALSE(crit->Damaged());
    EXPECT_EQ(view->CritAreaCount(), 0);
}

TEST_F(TitanViewTest, NineAreasOnAThreeByThreeBodyTakeOneCellEach) {
    auto view = MakeTitan(3, 3, std::vector<bool>(9, false));
    std::map<std::pair<int, int>, int> cells;
    // Counting areas per cell exposes sharing: nine areas give nine keys only if no two stand on
    // the same cell. The bounds check below then rules out cells off the body.
    for (const auto& area : view->TargetAreas()) ++cells[{area->Offset().x, area->Offset().y}];
    EXPECT_EQ(cells.size(), 9u);
    for (const auto& [cell, count] : cells) {
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(cell.first >= 0 && cell.first < 3 && cell.second >= 0 && cell.second < 3);
    }
}

TEST_F(TitanViewTest, ExposingStopsAtTheLastShieldBlocksTheRecipeAndRecoveringUnblocksIt) {
    auto view = MakeTitan(2, 2, {false, false, false});
    view->TargetAreas()[2]->permanent = true;
    EXPECT_FALSE(view->RecipeBlocked());
    // Three exposures are requested but only two shields can be switched, so the count ends at 2.
    // With no ordinary shield left the recipe is blocked; recovering one brings the count to 1 and
    // lifts the block.
    view->ExposeCritAreas(false, 3);
    EXPECT_EQ(view->CritAreaCount(), 2);  // the permanent shield is never toggled
    EXPECT_TRUE(view->IsPermanentShield(view->TargetAreas()[2]->Offset()));
    EXPECT_TRUE(view->RecipeBlocked());
    EXPECT_FALSE(view->RecipeVisible());
    view->RecoverExposedShields(1);
    EXPECT_EQ(view->CritAreaCount(), 1);
    EXPECT_FALSE(view->RecipeBlocked());
    // With true as the first argument the count is ignored, so 0 still exposes the whole set.
    view->ExposeCritAreas(true, 0);
    EXPECT_EQ(view->CritAreaCount(), 3);  // all of them, the permanent one too
}

TEST_F(TitanViewTest, TheAreasPulseSwellWhileADieIsExaminedAndACellsHighlightRaisesItsArea) {
    auto view = MakeTitan(2, 2, {true});
    auto pulser = view->GameObject().AddComponent<TitanTargetTweenPulser>();
    kestrel::util::FloatTween fade;
    fade.duration = 0.5f;
    fade.value = 0.4f;
    // The single step makes the pulse settle: after fading to 0.4 it repeats from 0.4 to 0.4,
    // giving the checks below a steady value.
    pulser->alphaTweens = {fade};
    pulser->showAlphaTween.duration = 0.2f;
    pulser->showAlphaTween.value = 1.0f;
    auto picture = plat::GameObject::Create("Crit");
    picture->Transform().SetParent(&view->TargetAreas()[0]->Transform(), false);
    view->TargetAreas()[0]->critImage = picture->AddComponent<plat::SpriteRenderer>();
    view->targetAreaPulser = pulser;
    auto highlighter = plat::GameObject::Create("Cell")->AddComponent<TitanTargetAreaHighlighter>();
    const Coordinate cell{1, 1};
    highlighter->xOffset = cell.x;
    highlighter->yOffset = cell.y;
    view->targetAreaHighlighters = {highlighter};
    // MakeTitan already ran InitPosition, but before the pulser and the picture existed. This
    // second run registers the picture, and the area's cell is set only afterwards because
    // InitPosition assigns a starting cell itself.
    view->InitPosition({1.0f, 1.0f});
    view->TargetAreas()[0]->SetOffset(cell);
    EXPECT_EQ(pulser->PictureCount(), 1);

    pulser->StartPulsing();
    Frames(10);
    EXPECT_NEAR(picture->GetComponent<plat::SpriteRenderer>()->color.a, 0.4f, 0.01f);
    // ShowCrits holds the picture at the show tween's value of 1.0, and ResumeCritPulse lets the
    // list take it back to 0.4.
    view->ShowCrits();
    Frames(10);
    EXPECT_NEAR(picture->GetComponent<plat::SpriteRenderer>()->color.a, 1.0f, 0.01f);
    view->ResumeCritPulse();
    Frames(10);
    EXPECT_NEAR(pulser->Alpha(), 0.4f, 0.01f);

    std::vector<plat::Ref<plat::GameObject>> raised;
    // GetHighlightables takes board coordinates, while the highlighter stores a cell within the
    // body, so the titan's location is added. The highlighter has no parts of its own, which
    // leaves the area's object as the only one raised.
    plat::Ref<IHighlightable> group = view->GetHighlightables({view->Location().x + 1, view->Location().y + 1});
    ASSERT_EQ(group, plat::Ref<IHighlightable>(highlighter));
    group->GetHighlightGameObjects(raised);
    EXPECT_EQ(
        raised,
        (std::vector<plat::Ref<plat::GameObject>>{plat::Ref<plat::GameObject>(&view->TargetAreas()[0]->GameObject())}));
    EXPECT_FALSE(view->GetHighlightables(view->Location())) << "no highlighter stands for the top-left cell";
}

TEST_F(TitanViewTest, TheAttackCounterStrengthensTheBlowRoundingHalvesToEven) {
    auto view = MakeTitan(2, 2, {false});
    // Increases add up rather than replace each other: 1 and then 3 leave the counter at 4.
    view->IncreaseDamage(1);
    view->IncreaseDamage(3);
    EXPECT_EQ(view->Status()->IndicatorNumber(), 4);
    EXPECT_TRUE(view->Status()->IsBuff());
    // (0.05 x 4 + 1) x 10 = 12; at 0.5 a step, 1.5 x 5 = 7.5 goes to 8 and 1.5 x 3 = 4.5 to 4.
    EXPECT_EQ(view->Status()->ModifyAttackStrength(10), 12);
    // A step of 0.5 is exact in binary, so 7.5 and 4.5 are true halves and the results depend on
    // the rounding rule, not on float error.
    auto half = plat::New<TitanAttackStatus>(0.5f, "");
    half->SetAttackCounter(1);
    EXPECT_EQ(half->ModifyAttackStrength(5), 8);
    EXPECT_EQ(half->ModifyAttackStrength(3), 4);
}

TEST_F(TitanViewTest, TheHitPointBarFillsByShareAndEmptiesAtZero) {
    auto object = plat::GameObject::Create("Bar");
    object->SetActive(false);
    auto track = plat::GameObject::Create("Track");
    track->Transform().SetParent(&object->Transform(), false);
    auto fill = plat::GameObject::Create("Fill");
    fill->Transform().SetParent(&track->Transform(), false);
    auto bar = object->AddComponent<Free<TitanHealthBar>>();
    bar->hpContainer = track->AddComponent<plat::SpriteRenderer>();
    bar->hpFill = fill->AddComponent<plat::SpriteRenderer>();
    bar->hpContainer->size = {4.0f, 0.5f};
    bar->hpFill->size = {4.0f, 0.5f};
    object->SetActive(true);
    // The maximum is set before the value so the share is right: 15000 / 20000 = 0.75 of a 4-wide
    // track gives a fill 3 wide. Centred at -0.5 it spans -2 to 1, which keeps its left edge on
    // the track's.
    bar->SetMax(20000);
    bar->Initialize(15000);
    EXPECT_EQ(bar->Current(), 15000);
    EXPECT_FLOAT_EQ(bar->hpFill->size.x, 3.0f);
    EXPECT_FLOAT_EQ(fill->Transform().LocalPosition().x, -0.5f);
    bar->SetValue(25000);  // above the maximum the maximum grows
    EXPECT_EQ(bar->Max(), 25000);
    // The instant setter is used because the width is checked at once, with no frames run in
    // between.
    bar->SetValueInstant(0);
    EXPECT_FLOAT_EQ(bar->hpFill->size.x, 0.0f);
}

TEST(TitanSpawnTest, AColumnTakesTheFirstRowsPickAtTheBottomAndTheLastRowsAtTheTop) {
    auto handle = [](const char* name) {
        WeightedOccupantSettings entry;
        entry.weight = 1;
        entry.data = TileOccupantSettingsHandle(name);
        return entry;
    };
    auto spawnSettings = plat::New<OccupantSpawnSettings>();
    OccupantSpawnSettings& spawn = *spawnSettings;
    // Each list holds a single entry, so the weighted random pick has one possible outcome and the
    // results are repeatable.
    spawn.firstRowOccupants = {handle("first")};
    spawn.defaultOccupants = {handle("middle")};
    spawn.lastRowOccupants = {handle("last")};
    auto picks = plat::New<kestrel::util::RandomWeighted>();
    // The count of 1 covers the overlap where the only cell is both first and last: the first-row
    // list wins.
    for (auto [count, expected] : std::vector<std::pair<int, std::vector<std::string>>>{
             {1, {"first"}}, {2, {"first", "last"}}, {4, {"first", "middle", "middle", "last"}}}) {
        // Equal minimum and maximum fix the otherwise variable column height.
        spawn.minOccupants = spawn.maxOccupants = count;
        std::vector<std::string> made;
        std::vector<Coordinate> at;
        spawn.Spawn(
            [&](const TileOccupantSettingsHandle& h, Coordinate c) {
                made.push_back(h.Path());
                at.push_back(c);
            },
            *picks, {3, 5});
        EXPECT_EQ(made, expected);
        // The column starts at the given cell and y falls by one per occupant, so four of them
        // from (3, 5) occupy y = 5, 4, 3 and 2.
        for (std::size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i], (Coordinate{3, 5 - static_cast<int>(i)}));
    }
}

}  // namespace
}  // namespace Harrowdel::testing
