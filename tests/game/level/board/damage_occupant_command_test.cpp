// What a hit comes to for occupants without effects: a hurt reaction that ends where it began, and a death that
// takes the occupant off the board and out of the list at once, moves or clears the target, and holds the victory
// back while a replacement is planned; and what a large occupant's replace group plans for its cells.
#include <gtest/gtest.h>

#include "game/app/level/level_ender.h"
#include "game/level/board/battle_rules.h"
#include "game/level/board/damage_occupant_command.h"
#include "game/level/board/game_recorder.h"
#include "game/level/board/occupant_creator.h"
#include "game/level/phases/monster_skill_phase.h"
#include "platform/scene/engine.h"
#include "platform/world/sprite_renderer.h"
#include "tests/game/level/board/board_fixture.h"

namespace Harrowdel::testing {
namespace {

using Cell = kestrel::geom::Coordinate;

// The recorder, counter, ender and destroyed signal live as long as the test while each hit gets a
// command of its own, so whatever one hit leaves for the next, or for the checks, has to be in
// these shared objects or on the board.
class DamageOccupantCommandTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        rules = plat::New<BattleRules>();
        rules->gridController.Set(plat::Ref<IGridController>(controller));
        rules->skillPhase.Set(plat::Ref<IMonsterSkillPhase>(plat::New<MonsterSkillPhase>()));
        rules->levelStrength.Set(plat::Ref<ILevelStrength>(plat::New<LevelStrength>(0.1f, 1, 30, 2, 1.0f, 0)));
        counter = plat::New<GameCounter>();
        // The command is not handed the counter: what a hit counts reaches it through this
        // recorder, so both must share the one instance that the tests read.
        game = plat::New<GameRecorder>();
        game->targetSignal.Set(plat::New<TargetSignal>());
        game->counter.Set(plat::Ref<IGameCounter>(counter));
        ender = plat::New<LevelEnder>();
        destroyed->AddListener(recorder.Get(),
                               [this](const plat::Ref<ITileOccupantView>& occupant,
                                      const std::vector<plat::Ref<ITileOccupantView>>&) { gone.push_back(occupant); });
    }
    // Runs one hit from payload to end before it returns. Death and retargeting are chosen by the
    // caller and not worked out from the occupant's health; a null replacer means the hit itself
    // plans no replacement. The two flags between retarget and replacer are the same for every hit
    // made here.
    void Hit(const plat::Ref<ITileOccupantView>& occupant, bool dead, bool retarget,
             plat::Ref<TileOccupantSettings> replacer = nullptr) {
        auto command = plat::New<DamageOccupantCommand>();
        command->gameRecorder.Set(plat::Ref<IGameRecorder>(game));
        command->battleRules.Set(plat::Ref<IBattleRules>(rules));
        command->gridController.Set(plat::Ref<IGridController>(controller));
        // The shared signal, not a new one as for created occupants and treasure below: the
        // listener added in SetUp must hear each hit.
        command->occupantDestroyed.Set(destroyed);
        command->occupantCreated.Set(plat::New<OccupantCreatedSignal>());
        command->treasureSignal.Set(plat::New<TreasureSignal>());
        command->occupantCreator.Set(plat::Ref<IOccupantCreator>(plat::New<MetaOccupantCreator>()));
        command->levelEnder.Set(plat::Ref<ILevelEnder>(ender));
        command->Execute(std::make_shared<DamagePayload>(occupant, dead, retarget, false, true, replacer));
    }

    plat::Ref<BattleRules> rules;
    plat::Ref<GameCounter> counter;
    plat::Ref<GameRecorder> game;
    plat::Ref<LevelEnder> ender;
    plat::Ref<OccupantDestroyedSignal> destroyed = plat::New<OccupantDestroyedSignal>();
    // Grows with every death in a test and is not cleared between hits, which is why the tests
    // with a death look at its last entry.
    std::vector<plat::Ref<ITileOccupantView>> gone;
};

// The monster is put in Moving first, so a reaction that ended in some fixed resting state would
// fail here. Three points of health and a hit marked as not deadly keep it on the board, and
// nothing may be announced as destroyed.
TEST_F(DamageOccupantCommandTest, AHurtEndsInTheStateItBeganIn) {
    plat::Ref<ITileOccupantView> monster(PlaceMonster({1, 8}, 3, 0));
    monster->SetState(OccupantState::Moving);
    Hit(monster, false, true);
    EXPECT_TRUE(monster->Is(OccupantState::Moving));
    EXPECT_TRUE(gone.empty());
}

TEST_F(DamageOccupantCommandTest, ADeathLeavesTheBoardAndMovesTheTargetOnlyWhenAskedTo) {
    // Both rounds use the same board and cells, so each must leave cells {1, 8} and {3, 8} empty:
    // the hit frees the first, the end of the loop the second.
    for (bool retarget : {true, false}) {
        SCOPED_TRACE(retarget);
        plat::Ref<IMonsterView> target(PlaceMonster({1, 8}, 1, 0));
        plat::Ref<IMonsterView> neighbour(PlaceMonster({3, 8}, 1, 0));
        game->SetTarget(target, false);
        Hit(plat::Ref<ITileOccupantView>(target), true, retarget);
        EXPECT_TRUE(target->Dead());
        EXPECT_FALSE(controller->GetOccupant(Cell{1, 8}));
        // The cell and the list are looked up separately: an empty cell does not show that the
        // occupant has left the list too.
        EXPECT_EQ(std::count(controller->Occupants().begin(), controller->Occupants().end(),
                             plat::Ref<ITileOccupantView>(target)),
                  0);
        EXPECT_EQ(gone.back(), plat::Ref<ITileOccupantView>(target));
        // With retargeting the one monster left becomes the target; without it the target becomes
        // null and does not stay on the dead monster.
        EXPECT_EQ(game->Target(), retarget ? neighbour : plat::Ref<IMonsterView>());
        controller->RemoveOccupant(plat::Ref<ITileOccupantView>(neighbour));
        controller->DestroyOccupant(plat::Ref<ITileOccupantView>(neighbour));
    }
    // Neither death had a replacement planned, so nothing may hold the victory back, in contrast
    // to the next test.
    EXPECT_FALSE(ender->BlockVictory());
}

TEST_F(DamageOccupantCommandTest, APlannedReplacementHoldsTheVictoryBack) {
    plat::Ref<ITileOccupantView> crate = Place({2, 8});
    // Any replacer that is not null will do for this check. The victory must still be held when
    // the hit returns, and the crate must be counted as replaced.
    Hit(crate, true, true, plat::New<ItemSettings>());
    EXPECT_TRUE(ender->BlockVictory());
    EXPECT_EQ(counter->GetReplacedOccupants(), (std::vector<plat::Ref<ITileOccupantView>>{crate}));
}

TEST_F(DamageOccupantCommandTest, AShatteringFrameStaysBehindWithItsPicturesGatheredUnderIt) {
    plat::Ref<MonsterView> monster = PlaceMonster({2, 8}, 1, 0);
    auto frame = plat::Cast<OccupantFrame>(monster->OccupantFrame());
    plat::GameObject& frameObject = frame->GameObject();
    // The frame draws its own plate, as the authored frames do, and a picture deeper down.
    frameObject.AddComponent<plat::SpriteRenderer>();
    // The picture sits two levels below the frame, so finding it directly under the frame
    // afterwards proves that it was moved and did not just come along with its holder.
    auto holder = plat::GameObject::Create("Holder");
    holder->Transform().SetParent(&frameObject.Transform(), false);
    auto picture = plat::GameObject::Create("Picture");
    picture->Transform().SetParent(&holder->Transform(), false);
    picture->AddComponent<plat::SpriteRenderer>();
    auto slot = std::make_shared<plat::AssetSlot>("effects/shatter");
    slot->SetObject(*plat::TypeOf<Effect>(), plat::Ref<plat::Object>(plat::New<ManualEffect>()));
    frame->destroyEffect = EffectHandle(slot);
    // Read before the hit, because the death may take the monster away from its parent, and the
    // frame has to end up under exactly this one.
    plat::Transform* tile = monster->GameObject().Transform().Parent();

    Hit(plat::Ref<ITileOccupantView>(monster), true, false);
    EXPECT_EQ(frameObject.Transform().Parent(), tile);
    EXPECT_EQ(picture->Transform().Parent(), &frameObject.Transform());
    EXPECT_EQ(gone.back(), plat::Ref<ITileOccupantView>(monster));
}

// Hands out the values it was given, one a draw.
struct Draws : plat::Object, kestrel::util::IRandomizer {
    // Set by the test before each planning. Reading past the end gives 0, the lowest draw, and no
    // error.
    std::vector<float> values;
    std::size_t next = 0;
    // A probability of zero or less returns before Value is called and so uses up no draw;
    // otherwise one value is consumed. Both Range methods return their minimum and leave the list
    // alone.
    bool Hit(float probability) override { return probability > 0.0f && Value() <= probability; }
    float Value() override { return next < values.size() ? values[next++] : 0.0f; }
    int Range(int min, int) override { return min; }
    float Range(float min, float) override { return min; }
};

// A 2 x 2 chest whose group turns it, half and half, into a 2 x 2 chest or a 1 x 1 crate, one draw per cell from
// its anchor on: a drawn replacement that does not fit in what is left hands its share on to the next one.
struct ReplacementCase {
    const char* name;
    // One value for each cell still uncovered when its turn comes, so a large replacement at the
    // anchor needs a single value for all four cells.
    std::vector<float> draws;
    std::vector<std::pair<Cell, int>> planned;  // anchor and width of each planned occupant, in order
};

// Found by GoogleTest through the argument's namespace; a failing case is then printed by its name
// and not as raw bytes.
void PrintTo(const ReplacementCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplacementsTest : public DamageOccupantCommandTest, public ::testing::WithParamInterface<ReplacementCase> {
  protected:
    // Gives the settings a frame prefab from the content directory, with the resource filled in by
    // hand so that no loader is needed. No size is set anywhere, so the footprint has to come from
    // the prefab.
    plat::Ref<MonsterSettings> Framed(const std::string& frame) {
        auto settings = plat::New<MonsterSettings>();
        settings->frameHandle.handle = frame;
        settings->frameHandle.resource = std::make_shared<kestrel::io::Resource<kestrel::io::PrefabAsset>>();
        settings->frameHandle.resource->value = std::make_shared<kestrel::io::PrefabAsset>(&assets, frame);
        return settings;
    }
    // Counts the root objects of the scene that is kept; an object left there after measuring a
    // prefab would raise the number.
    static int KeptObjects() { return plat::Engine::Current().Scenes().KeptScene().RootCount(); }

    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
};

TEST_P(ReplacementsTest, EachCellDrawsOnceAndWhatNoLongerFitsPassesItsShareOn) {
    const ReplacementCase& c = GetParam();
    auto big = Framed("templates/level/occupant_frame_2x2");
    auto small = Framed("templates/level/occupant_frame");
    OccupantReplaceGroup group;
    // The order fixes the shares: the big one takes draws below 0.5, the small one those from
    // there up to 1.
    for (const auto& settings : {big, small}) {
        ItemTransformation transformation;
        transformation.probability = 0.5f;
        transformation.settings = plat::Ref<ITileOccupantSettings>(settings);
        group.itemTransformations.list.push_back(transformation);
    }
    plat::Ref<ITileOccupantView> chest(PlaceMonster({1, 6}, 1, 0, 2, 2));
    chest->SetReplaceable(true);
    chest->SetTransformTo(group);

    // Apart from the random source nothing is wired, so the planning has to manage without the
    // board, the signals and the creator.
    auto command = plat::New<DamageOccupantCommand>();
    auto draws = plat::New<Draws>();
    command->random.Set(plat::Ref<kestrel::util::IRandomizer>(draws));
    // A payload without an occupant only hands the command its payload: a death without a replacer of its own.
    command->Execute(std::make_shared<DamagePayload>(plat::Ref<ITileOccupantView>(), true, false, false, true));
    // The same container goes into both rounds and is read after the second, so a call that finds
    // it already filled must still end with exactly the expected plan.
    DamageOccupantCommand::Replacements planned;
    // Every planning reads the same footprints, and makes nothing that outlives it to learn them.
    for (int round = 0; round < 2; ++round) {
        draws->values = c.draws;
        // Without the rewind the second round would read past the list and get zeros.
        draws->next = 0;
        const int kept = KeptObjects();
        command->GetReplacements(chest, planned);
        // The first round may still create something it keeps for later, so the count has to stay
        // the same just in the second.
        if (round == 1) EXPECT_EQ(KeptObjects(), kept);
    }
    std::vector<std::pair<Cell, int>> found;
    for (const auto& [anchor, entry] : planned)
        found.emplace_back(anchor, entry.settings == plat::Ref<ITileOccupantSettings>(big) ? 2 : 1);
    EXPECT_EQ(found, c.planned);
}

// Cells are visited as {1, 6}, {1, 7}, {2, 6}, {2, 7}. In the second case 0.7 puts a crate on the
// anchor; 0.2 then falls in the chest's half, but a chest no longer fits, so the crate takes that
// share, and 0.4 on the last cell goes the same way. In the third, 1.0 equals the sum of the
// shares and picks nothing, which leaves {1, 7} and {2, 7} empty.
INSTANTIATE_TEST_SUITE_P(Chest, ReplacementsTest,
                         ::testing::Values(ReplacementCase{"BigAtTheAnchorTakesAllFour", {0.2f}, {{{1, 6}, 2}}},
                                           ReplacementCase{"SmallAtTheAnchorLeavesOnlySmallOnes",
                                                           {0.7f, 0.2f, 0.9f, 0.4f},
                                                           {{{1, 6}, 1}, {{1, 7}, 1}, {{2, 6}, 1}, {{2, 7}, 1}}},
                                           ReplacementCase{"ADrawPastTheSumLeavesItsCellEmpty",
                                                           {0.7f, 1.0f, 0.6f, 1.0f},
                                                           {{{1, 6}, 1}, {{2, 6}, 1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Harrowdel::testing
