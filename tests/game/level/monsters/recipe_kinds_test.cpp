// What full recipes do on a real board: the hit points of critical hits and when their firing is over, armour-only
// hits used up by any broken armour, destruction with a pulse to the neighbours, broken armour, stuns, silence,
// vulnerability and its refresh, switched-off counters, and the charge a roll gives a die's skill.
#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "game/data/level_parameters.h"
#include "game/dice/dice_view.h"
#include "game/level/board/battle_rules.h"
#include "game/level/board/dice/dice_results.h"
#include "game/level/board/grid_pulse.h"
#include "game/level/monsters/recipe_kinds.h"
#include "game/level/views/hud/ingredient.h"
#include "game/level/views/hud/skill_charge_indicator.h"
#include "game/level/views/occupant_counter.h"
#include "tests/game/level/board/board_fixture.h"

namespace Harrowdel::testing {
namespace {

using Cell = kestrel::geom::Coordinate;

// Every test but the die charge one follows the same path: a monster is placed on the fixture's
// board, a record is filled in, Attach ties an executor to both, RecipeFull or plain damage sets
// it off, and Frames lets the hits play before health and Done are read. The executors and the
// assertions share one BattleRules, so a modifier a recipe leaves on a monster shows in the
// numbers the test asks the rules for. Team attack is 4 throughout, and expected damage is the
// record's steps times that. Nothing here removes the dead, so tests detach them by hand.
class RecipeKindsTest : public BoardFixture {
  protected:
    // The base set-up runs first because the controller and the time handed out below belong to
    // the fixture. The pulse needs a coroutine starter, which is a component and so gets an object
    // of its own to sit on.
    void SetUp() override {
        BoardFixture::SetUp();
        rules = plat::New<BattleRules>();
        rules->gridController.Set(plat::Ref<IGridController>(controller));
        Attack(4);
        auto host = plat::GameObject::Create("Routines");
        starter = host->AddComponent<kestrel::context::CoroutineStarter>();
        pulse = plat::New<GridPulse>();
        pulse->gridController.Set(plat::Ref<IGridController>(controller));
        pulse->coroutineStarter.Set(plat::Ref<kestrel::context::ICoroutineStarter>(starter));
        pulse->time.Set(plat::Ref<kestrel::engine::ITime>(time));
    }
    // Replaces the whole strength object, so the other five values are written again with each
    // call. The attack is the factor behind the expected damage: 1.5 steps at 4 are 6 points.
    void Attack(int attack) {
        rules->levelStrength.Set(plat::Ref<ILevelStrength>(plat::New<LevelStrength>(0.1f, attack, 30, 2, 1.0f, 0)));
    }

    // Icons asking for the faces, below the occupant's object.
    void Icons(const plat::Ref<ITileOccupantView>& occupant, std::vector<FaceType> faces) {
        // Each icon becomes a child of the occupant's object, because MatchedOf later asks the
        // occupant itself for its ingredients rather than keeping a list here.
        for (FaceType face : faces) {
            auto object = plat::GameObject::Create("Ingredient");
            object->Transform().SetParent(&occupant->GameObject().Transform(), false);
            object->AddComponent<Free<Ingredient>>()->SetType(face);
        }
    }
    // One flag per icon, in the order GetIngredients yields them. An occupant without icons gives
    // an empty vector, so comparing with a literal also checks how many there are.
    static std::vector<bool> MatchedOf(const plat::Ref<ITileOccupantView>& occupant) {
        std::vector<plat::Ref<IIngredient>> icons;
        occupant->GetIngredients(icons);
        std::vector<bool> result;
        for (const auto& icon : icons) result.push_back(icon->Matched());
        return result;
    }

    // The executor of the record attached to the holder, as the recipe creator attaches it.
    template <class X, class R>
    plat::Ref<X> Attach(const plat::Ref<ITileOccupantView>& holder, const plat::Ref<R>& record) {
        plat::Ref<X> executor = plat::New<X>();
        // Executors differ in what they depend on. The test depends on X, so for an executor
        // lacking the member the branch is dropped at compile time, and one helper serves them
        // all. A dependency with another name is not filled in here and must be set by the caller.
        if constexpr (requires { executor->gridController; })
            executor->gridController.Set(plat::Ref<IGridController>(controller));
        if constexpr (requires { executor->battleRules; }) executor->battleRules.Set(plat::Ref<IBattleRules>(rules));
        if constexpr (requires { executor->gridPulse; }) executor->gridPulse.Set(plat::Ref<IGridPulse>(pulse));
        // Record and holder are both in place, and the holder knows its executor, before OnStart
        // runs; keep that order, so that OnStart can already rely on them.
        executor->SetExecutable(plat::Ref<IExecutable>(record));
        executor->SetHasRecipe(plat::Cast<IHasRecipe>(holder));
        holder->SetActiveRecipe(plat::Ref<IRecipeExecutor>(executor));
        executor->OnStart();
        return executor;
    }

    // The slot is filled with the effect by hand under the Effect type, so the handle refers to an
    // object built in the test.
    static EffectHandle Handle(const plat::Ref<Effect>& effect) {
        auto slot = std::make_shared<plat::AssetSlot>("effects/test");
        slot->SetObject(*plat::TypeOf<Effect>(), plat::Ref<plat::Object>(effect));
        return EffectHandle(slot);
    }

    plat::Ref<BattleRules> rules;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<GridPulse> pulse;
};

TEST_F(RecipeKindsTest, ACriticalHitDealsItsStepsAtTheTeamsAttackAndArmorOnlyStopsAtTheArmor) {
    struct Case {
        float steps;
        bool armorOnly;
        int health, armor;
        int expectedDamage;
    } cases[] = {
        {1.5f, false, 10, 0, 6},
        {1.5f, true, 10, 4, 4},
        {0.125f, false, 10, 0, 0},  // half a point rounds to the even 0: nothing is played, done at once
        {2.0f, true, 10, 0, 0},     // no armour left
    };
    // Each case takes the next column of row 8, 0 to 3, so no monster lands on a cell used by an
    // earlier one.
    int column = 0;
    for (const auto& c : cases) {
        plat::Ref<MonsterView> monster = PlaceMonster({column++, 8}, c.health, c.armor);
        auto record = plat::New<CriticalHitRecipe>();
        record->damage = c.steps;
        record->armorOnly = c.armorOnly;
        auto executor = Attach<CriticalHitRecipeExecutorRaw>(plat::Ref<ITileOccupantView>(monster), record);
        // Done is already true before anything fires: it means nothing is pending, not that the
        // recipe was used. Completed is the one that tells a fired recipe from an idle one.
        EXPECT_TRUE(executor->Done());
        EXPECT_FALSE(executor->Completed());
        executor->RecipeFull();
        EXPECT_TRUE(executor->Completed());
        // The armour-only case shows the cap: 1.5 steps at attack 4 would be 6, but only 4 armour
        // is there, so 4 is reported. With no armour, 2 steps fall from 8 to 0.
        EXPECT_EQ(executor->Damage(), c.expectedDamage) << c.steps;
        // Checked before any frame passes: a hit of zero has nothing to wait for. For the other
        // cases Done is read only after the frames below.
        if (c.expectedDamage == 0) EXPECT_TRUE(executor->Done());
        Frames(40);
        // Health and armour are summed so that one formula fits both kinds of hit: 10 + 0 - 6
        // leaves 4, and 10 + 4 - 4 leaves 10.
        EXPECT_EQ(monster->Health() + monster->Armor(), c.health + c.armor - c.expectedDamage) << c.steps;
        EXPECT_TRUE(executor->Done()) << c.steps;
    }
}

// One step at attack 4 deals 4 against 3 health, so the hit kills. Done then depends on the
// Detached state and not on the hit having finished playing.
TEST_F(RecipeKindsTest, AKillingCriticalHitIsDoneOnlyOnceTheMonsterHasLeftTheGrid) {
    plat::Ref<MonsterView> monster = PlaceMonster({2, 8}, 3, 0);
    auto record = plat::New<CriticalHitRecipe>();
    record->damage = 1.0f;
    auto executor = Attach<CriticalHitRecipeExecutorRaw>(plat::Ref<ITileOccupantView>(monster), record);
    executor->RecipeFull();
    Frames(40);
    // Nothing processes the death here: the monster stays on the grid until the test detaches it.
    EXPECT_FALSE(executor->Done());
    monster->SetState(OccupantState::Detached);
    EXPECT_TRUE(executor->Done());
}

// RecipeFull is never called here. The executor notices the armour reaching 0 through ordinary
// damage, marks itself completed and fills the icons.
TEST_F(RecipeKindsTest, AnArmorOnlyHitIsUsedUpByArmorBrokenAnyWayAndWaitsForTheArmorToReturn) {
    plat::Ref<MonsterView> monster = PlaceMonster({1, 8}, 5, 2);
    Icons(plat::Ref<ITileOccupantView>(monster), {FaceType::Star, FaceType::Spiral});
    auto record = plat::New<CriticalHitRecipe>();
    record->damage = 3.0f;
    record->armorOnly = true;
    record->multiUse = true;
    auto executor = Attach<CriticalHitRecipeExecutorRaw>(plat::Ref<ITileOccupantView>(monster), record);
    EXPECT_TRUE(executor->CanActivate());
    // A sword breaks the armour.
    model->DamageOccupant(plat::Ref<ITileOccupantView>(monster), Cell{1, 8}, 2);
    Frames(40);
    EXPECT_EQ(monster->Armor(), 0);
    EXPECT_TRUE(executor->Completed());
    EXPECT_EQ(MatchedOf(plat::Ref<ITileOccupantView>(monster)), (std::vector<bool>{true, true}));
    // Even with multiUse set, an armour-only recipe cannot fire while there is no armour to hit.
    EXPECT_FALSE(executor->CanActivate());
    // Once the armour is back it may be emptied again.
    monster->OccupantFrame()->ShieldBar()->SetValueInstant(2);
    EXPECT_TRUE(executor->CanActivate());
    // The returned armour alone makes the recipe available again; the icons are checked as cleared
    // only after Refresh.
    executor->Refresh();
    EXPECT_EQ(MatchedOf(plat::Ref<ITileOccupantView>(monster)), (std::vector<bool>{false, false}));
}

TEST_F(RecipeKindsTest, TheDisableSkillHitDealsItsDamageAndSwitchesTheCounterOffThoughItsEffectHasNoReturn) {
    plat::Ref<MonsterView> monster = PlaceMonster({0, 8}, 10, 0);
    auto frame = plat::Cast<OccupantFrame>(monster->OccupantFrame());
    auto counterObject = plat::GameObject::Create("Counter");
    // The counter is put below the frame before InitializeCounter is called, as nothing else in
    // the test links the two. It is then switched on, so that finding it off at the end proves a
    // change.
    counterObject->Transform().SetParent(&frame->GameObject().Transform(), false);
    plat::Ref<OccupantCounter> counter = counterObject->AddComponent<Free<OccupantCounter>>();
    frame->InitializeCounter();
    counter->SetEnabled(true);
    auto record = plat::New<DisableSkillCriticalHitRecipe>();
    record->damage = 1.0f;
    // An effect that ends at once, without a return to start: the counter still goes off.
    auto indicatorEffect = plat::New<ManualEffect>();
    indicatorEffect->manualEffect.value->instant = true;
    record->skillIndicatorEffect = Handle(indicatorEffect);
    auto executor = Attach<DisableSkillCriticalHitRecipeExecutor>(plat::Ref<ITileOccupantView>(monster), record);
    executor->RecipeFull();
    Frames(40);
    EXPECT_FALSE(counter->Enabled());
    // One step at attack 4 takes 10 health down to 6, so switching the counter off comes on top of
    // the damage and does not replace it.
    EXPECT_EQ(monster->Health(), 6);
    EXPECT_TRUE(executor->Done());
}

// The ring around the bomb includes diagonals: column 1 is reached from column 2, column 0 is not.
// Hits are counted per cell, so a large monster can be struck several times by one pulse.
TEST_F(RecipeKindsTest, DestroyingHitsEachNeighbourOncePerReachedCellAndWaitsForTheKilled) {
    plat::Ref<MonsterView> bomb = PlaceMonster({2, 7}, 2, 0);
    plat::Ref<MonsterView> weak = PlaceMonster({1, 6}, 4, 0);         // diagonal neighbour, killed
    plat::Ref<MonsterView> wide = PlaceMonster({3, 7}, 20, 0, 2, 2);  // two of its cells touch the bomb's column
    plat::Ref<MonsterView> far = PlaceMonster({0, 8}, 4, 0);          // two columns away
    auto record = plat::New<DestroyRecipe>();
    record->adjacentDamage = 1;
    record->pulseSpeed = 4.0f;
    auto executor = Attach<DestroyRecipeExecutor>(plat::Ref<ITileOccupantView>(bomb), record);
    executor->RecipeFull();
    EXPECT_FALSE(executor->Done());
    // Longer than the 40 frames used elsewhere, since the neighbours are hit by a pulse that
    // spreads out from the bomb.
    Frames(60);
    // FullHealth is what is left, not the maximum, so 0 here means destroyed.
    EXPECT_EQ(bomb->FullHealth(), 0);
    EXPECT_EQ(weak->FullHealth(), 0);
    EXPECT_EQ(far->FullHealth(), 4);
    // The wide monster is hit once for each of its two cells beside the bomb.
    EXPECT_EQ(
        std::count_if(payloads.begin(), payloads.end(),
                      [&](const DamagePayloadPtr& p) { return p->Occupant() == plat::Ref<ITileOccupantView>(wide); }),
        2);
    // The wide monster survives and is never detached, yet Done turns true below: only the killed
    // are waited for.
    EXPECT_GT(wide->FullHealth(), 0);
    // Still waiting for the bomb and the killed neighbour to leave.
    EXPECT_FALSE(executor->Done());
    bomb->SetState(OccupantState::Detached);
    // One of the two leaving is not enough; the bomb is gone but the killed neighbour still holds
    // Done back.
    EXPECT_FALSE(executor->Done());
    weak->SetState(OccupantState::Detached);
    EXPECT_TRUE(executor->Done());
}

TEST_F(RecipeKindsTest, DestroyingWithoutNeighboursOrAdjacentDamageSendsNoPulseAndDropsTheReplacement) {
    plat::Ref<MonsterView> crate = PlaceMonster({2, 8}, 3, 1);
    plat::Ref<MonsterView> neighbour = PlaceMonster({3, 8}, 4, 0);
    // Even an empty group makes the optional hold a value, which is all the check after RecipeFull
    // needs. It is read before any frame, so the replacement must be dropped at the moment of
    // firing.
    crate->SetTransformTo(OccupantReplaceGroup{});
    auto record = plat::New<DestroyRecipe>();
    auto executor = Attach<DestroyRecipeExecutor>(plat::Ref<ITileOccupantView>(crate), record);
    executor->RecipeFull();
    EXPECT_FALSE(crate->TransformTo().has_value());
    Frames(40);
    EXPECT_EQ(crate->FullHealth(), 0);
    // The neighbour stands right beside the crate, so its untouched 4 points come from the record
    // having no adjacent damage set, not from distance.
    EXPECT_EQ(neighbour->FullHealth(), 4);
    crate->SetState(OccupantState::Detached);
    EXPECT_TRUE(executor->Done());

    // Fired on an occupant already dead: nothing, done at once.
    plat::Ref<MonsterView> dead = PlaceMonster({0, 8}, 1, 0);
    dead->SetDead(true);
    auto again = Attach<DestroyRecipeExecutor>(plat::Ref<ITileOccupantView>(dead), record);
    again->RecipeFull();
    EXPECT_TRUE(again->Done());
}

TEST_F(RecipeKindsTest, TheArmorRecipeBreaksTheArmorAndIsDoneWhenTheBarHasShownIt) {
    for (int armor : {3, 0}) {
        // The armour value doubles as the column, which puts the two monsters at columns 3 and 0.
        plat::Ref<MonsterView> monster = PlaceMonster({armor, 8}, 4, armor);
        Icons(plat::Ref<ITileOccupantView>(monster), {FaceType::Star});
        auto record = plat::New<ArmorRecipe>();
        auto executor = Attach<ArmorRecipeExecutor>(plat::Ref<ITileOccupantView>(monster), record);
        executor->RecipeFull();
        Frames(40);
        EXPECT_EQ(monster->Armor(), 0);
        // Health stays at 4 in both rounds: breaking the armour does not spill over into it.
        EXPECT_EQ(monster->Health(), 4);
        EXPECT_TRUE(executor->Done()) << armor;
        // Broken armour shows the icons filled; armour already gone leaves the bar, and them, as they were.
        EXPECT_EQ(MatchedOf(plat::Ref<ITileOccupantView>(monster)), std::vector<bool>{armor > 0});
    }
}

TEST_F(RecipeKindsTest, StunSilenceAndVulnerabilityMarkTheirHolder) {
    // A stun lands even on a monster made immune earlier.
    plat::Ref<MonsterView> stunned = PlaceMonster({0, 8}, 4, 0);
    plat::Cast<MonsterSettings>(stunned->Settings())->canBeStunnedBy = StunCause::Recipe;
    stunned->SetVisibleOnGrid(true);
    stunned->SetImmuneToStun(true);
    // Stunned is read with no frames in between, so the stun has to land inside RecipeFull. The
    // returned executor is not kept, as nothing more is asked of it.
    Attach<StunRecipeExecutor>(plat::Ref<ITileOccupantView>(stunned), plat::New<StunRecipe>())->RecipeFull();
    EXPECT_TRUE(stunned->Stunned());

    // A silenced archer two rows out does not strike this turn and reaches one row from then on.
    plat::Ref<MonsterView> archer = PlaceMonster({1, 7}, 4, 0);
    plat::Cast<MonsterSettings>(archer->Settings())->attackRange = 3;
    auto silence = Attach<SilenceRecipeExecutor>(plat::Ref<ITileOccupantView>(archer), plat::New<SilenceRecipe>());
    silence->RecipeFull();
    EXPECT_TRUE(silence->Done());
    EXPECT_FALSE(archer->CanAttack());
    // An ASSERT, because the next line dereferences the modifier; a plain EXPECT would carry on
    // into an empty reference.
    ASSERT_TRUE(archer->AttackModifier());
    EXPECT_EQ(archer->AttackModifier()->RangeModifier(), -2);
    // The rules add the modifier to the settings' range: 3 - 2 = 1.
    EXPECT_EQ(rules->AttackRange(plat::Ref<IMonsterView>(archer)), 1);

    // Vulnerable: twice the hurt until the refresh.
    plat::Ref<MonsterView> target = PlaceMonster({3, 8}, 20, 0);
    Icons(plat::Ref<ITileOccupantView>(target), {FaceType::Star});
    auto record = plat::New<VulnerabilityRecipe>();
    record->attackBoostMultiplier = 2.0f;
    auto vulnerable = Attach<VulnerabilityRecipeExecutor>(plat::Ref<ITileOccupantView>(target), record);
    vulnerable->RecipeFull();
    // One step at attack 4 is 4, doubled by the multiplier to 8. After Refresh the same question
    // gives 4 again.
    EXPECT_EQ(rules->Damage(plat::Ref<IMonsterView>(target), 1.0f), 8);
    EXPECT_TRUE(vulnerable->CanActivate());
    vulnerable->Refresh();
    EXPECT_EQ(rules->Damage(plat::Ref<IMonsterView>(target), 1.0f), 4);
    // Refresh takes the modifier off the monster altogether instead of leaving a neutral one
    // behind.
    EXPECT_FALSE(target->AttackModifier());
}

TEST_F(RecipeKindsTest, TheDisableSkillRecipeSwitchesTheCounterOffAtTheEffectsReturn) {
    plat::Ref<MonsterView> monster = PlaceMonster({0, 8}, 4, 0);
    auto frame = plat::Cast<OccupantFrame>(monster->OccupantFrame());
    auto counterObject = plat::GameObject::Create("Counter");
    counterObject->Transform().SetParent(&frame->GameObject().Transform(), false);
    plat::Ref<OccupantCounter> counter = counterObject->AddComponent<Free<OccupantCounter>>();
    frame->InitializeCounter();
    counter->SetEnabled(true);
    // Without an effect the counter goes off at once.
    auto executor =
        Attach<DisableSkillRecipeExecutor>(plat::Ref<ITileOccupantView>(monster), plat::New<DisableSkillRecipe>());
    executor->RecipeFull();
    // No frames pass between firing and this check, so the switch-off must happen within the
    // RecipeFull call.
    EXPECT_FALSE(counter->Enabled());
    EXPECT_TRUE(executor->Done());
}

// ---- The skill charge of a die

struct Indicators : plat::Object, ISkillChargeIndicators {
    plat::Ref<ISkillChargeIndicator> GetIndicator(const plat::Ref<IDiceView>&) override { return {}; }
    const std::vector<plat::Ref<SkillChargeIndicator>>& SkillChargeIndicators() const override { return none; }
    SkillChargedSignal& SkillCharged() override { return *charged; }
    plat::Ref<IAnimatedText> ChargeNumber() const override { return {}; }
    // A member rather than a local, because the getter above returns a reference to it.
    std::vector<plat::Ref<SkillChargeIndicator>> none;
    plat::Ref<SkillChargedSignal> charged = plat::New<SkillChargedSignal>();
};

TEST_F(RecipeKindsTest, AChargeRecipeChargesByTheUncursedDiceShowingItsFaces) {
    auto dice = std::make_shared<std::vector<plat::Ref<IDiceView>>>();
    // Sized in full before the loop, because SetFace receives the address of an element; growing
    // the vector later could move the elements and leave earlier addresses dangling.
    std::vector<FaceVariant> faces(5);
    const char* names[] = {"Star", "Star", "Spiral", "Sword", "Star"};
    for (int i = 0; i < 5; ++i) {
        faces[i].faceName = names[i];
        auto object = plat::GameObject::Create("Die");
        auto child = plat::GameObject::Create("Face");
        child->Transform().SetParent(&object->Transform(), false);
        child->AddComponent<FaceView>()->SetFace(&faces[i]);
        plat::Ref<DiceView> die = object->AddComponent<DiceView>();
        die->SetResult(plat::New<RandomDiceResult>(1));
        // The last star is cursed and charges nothing.
        die->SetState(i == 4 ? DiceState::Cursed : DiceState::Rolled);
        dice->push_back(plat::Ref<IDiceView>(die));
    }
    auto indicatorObject = plat::GameObject::Create("Indicator");
    plat::Ref<SkillChargeIndicator> indicator = indicatorObject->AddComponent<Free<SkillChargeIndicator>>();
    indicator->SetDice((*dice)[0]);
    indicator->InitValues(8);
    // A starting charge of 2 shows that the roll adds to what is there and does not overwrite it.
    indicator->ChargeTo(2, nullptr, false);
    auto indicators = plat::New<Indicators>();
    std::vector<SkillChargePayload> sent;
    // The listener is added before the executor fires, and it writes into the local vector by
    // reference, so both calls to RecipeFull are counted in one place.
    indicators->charged->AddListener(recorder.Get(),
                                     [&](const SkillChargePayload& payload) { sent.push_back(payload); });

    auto record = plat::New<SkillChargeRecipe>();
    record->chargeFaces = {FaceType::Star, FaceType::Spiral};
    // Built by hand because Attach expects an occupant on the board, while the holder here is an
    // indicator, and because Attach does not fill the dice and skills members.
    auto executor = plat::New<SkillChargeRecipeExecutor>();
    executor->dice.Set(dice);
    executor->skills.Set(plat::Ref<ISkillChargeIndicators>(indicators));
    executor->SetExecutable(plat::Ref<IExecutable>(record));
    executor->SetHasRecipe(plat::Ref<IHasRecipe>(indicator));
    executor->RecipeFull(record->chargeFaces);
    // Stops the test if nothing was sent, since the lines below index the first payload.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dice, (*dice)[0]);
    EXPECT_TRUE(sent[0].execute);
    // Dice 0, 1 and 2 show Star, Star and Spiral and count; the sword is not asked for and the
    // cursed star is skipped. That gives 2 + 3 = 5, short of the 8 passed to InitValues, and
    // activate stays false.
    EXPECT_EQ(sent[0].chargeTo, 5);
    EXPECT_FALSE(sent[0].activate);
    EXPECT_TRUE(executor->Done());

    // An indicator switched off fires but charges nothing.
    indicatorObject->SetActive(false);
    executor->RecipeFull(record->chargeFaces);
    // The size is still 1 from the first firing, so the second sent no payload at all, not even
    // one with an unchanged charge.
    EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
}  // namespace Harrowdel::testing
