// The monster view as the monster's model: its settings with the template's overrides, health and armour held in
// the frame's bars, can-attack across stuns and examination, body materials, and fired health skills.
#include <gtest/gtest.h>

#include "game/level/views/monster_counter.h"
#include "game/level/views/monster_view.h"
#include "platform/tween/tween_driver.h"
#include "tests/game/level/views/views_fixture.h"

namespace Harrowdel::testing {
namespace {

// Builds a MonsterView in code, without loading a template, and reads back what it reports about
// health, attack, stuns, materials and statuses. MakeMonster puts together an inactive object with
// renderers, a stun container and a frame with two bars, then wakes it and leaves the settings,
// the stun object and the frame in fixture members. Each further call replaces those members, so a
// loop that builds several monsters works on the latest one. Status objects made by MakeStatus
// feed the attack strength and the indicator, and the last two tests turn to the monster counter
// and its mediator.
struct Status : plat::Object, IMonsterStatus {
    bool buff = true;
    int number = 1;
    int add = 0;
    std::string name = "status";
    bool IsBuff() const override { return buff; }
    const std::string& Name() const override { return name; }
    int IndicatorNumber() const override { return number; }
    int ModifyAttackStrength(int value) const override { return value + add; }
};

// The number is for the indicator and add is for the attack, so a test can vary one and keep the
// other neutral: with add left at 0, ModifyAttackStrength hands its input back unchanged.
plat::Ref<Status> MakeStatus(bool buff, int number, int add = 0) {
    auto status = plat::New<Status>();
    status->buff = buff;
    status->number = number;
    status->add = add;
    return status;
}

class MonsterViewTest : public ViewsFixture {
  protected:
    plat::Ref<MonsterView> MakeMonster(int bodyParts = 1) {
        settings = plat::New<MonsterSettings>();
        settings->initialHealth = 3;
        settings->initialArmor = 2;
        settings->attackStrength = 2;
        // The stun tests pass this same cause; one outside the mask would be refused and the stars
        // would stay hidden.
        settings->canBeStunnedBy = StunCause::Skill;
        auto object = plat::GameObject::Create("Monster");
        object->SetActive(false);
        auto renderers = object->AddComponent<MonsterViewRenderers>();
        for (int i = 0; i < bodyParts; ++i) {
            auto part = plat::GameObject::Create("Part");
            part->Transform().SetParent(&object->Transform(), false);
            auto renderer = part->AddComponent<plat::SpriteRenderer>();
            // Each part has a material object of its own, so the material test can tell by pointer
            // which renderer was changed.
            renderer->SetSharedMaterial(std::make_shared<plat::render::Material>());
            renderers->renderers.push_back(renderer);
            // Index i here is the body part number that SetBodyOverrideMaterial takes.
            renderers->bodyRenderers.push_back(renderer);
        }
        stun = plat::GameObject::Create("Stun");
        stun->Transform().SetParent(&object->Transform(), false);
        stun->SetActive(false);
        plat::Ref<MonsterView> view = object->AddComponent<Free<MonsterView>>();
        view->stunnedParticlesContainers.push_back(stun);
        auto frameObject = plat::GameObject::Create("Frame");
        frameObject->Transform().SetParent(&object->Transform(), false);
        frame = frameObject->AddComponent<Free<OccupantFrame>>();
        // The arguments are steps per item, maximum and current value. Both bars start full at 3
        // health and 2 armour, the same figures as the settings above, so change the two places
        // together.
        auto health = MakeBar(1, 3, 3, &frameObject->Transform());
        auto armor = MakeBar(1, 2, 2, &frameObject->Transform());
        // The bars name each other as partners; the armour test needs this pair when the emptied
        // shield row gives way to the hearts.
        health->toggleBar = armor;
        armor->toggleBar = health;
        armor->SetPriority(1);
        frame->healthBar = health;
        frame->shieldBar = armor;
        view->SetSettings(settings);
        // Woken last, so that activation finds the settings, the stun container and both bars in
        // place.
        object->SetActive(true);
        return view;
    }
    // Tests write to these settings after MakeMonster has returned and expect the view to answer
    // from the new values, as with the skill invocations and the level-end flags.
    plat::Ref<MonsterSettings> settings;
    plat::Ref<plat::GameObject> stun;
    plat::Ref<OccupantFrame> frame;
};

TEST_F(MonsterViewTest, TheMediatorFillsTheStunContainersAndHidesThem) {
    auto view = MakeMonster();
    // MakeMonster leaves the container off, so it is switched on here to show that registering is
    // what hides it.
    stun->SetActive(true);
    auto stars = plat::GameObject::Create("Stars");
    stars->AddComponent<plat::SpriteRenderer>();
    auto mediator = view->GameObject().AddComponent<MonsterViewMediator>();
    mediator->view = view;
    // The star has to be set before OnRegister, which fills the containers: one star and one
    // container give the single child expected below.
    mediator->StunParticles.Set({stars});
    mediator->OnRegister();
    EXPECT_EQ(stun->Transform().ChildCount(), 1);
    EXPECT_FALSE(stun->ActiveSelf());
    view->Stun(StunCause::Skill, false);
    EXPECT_TRUE(stun->ActiveSelf());
}

TEST_F(MonsterViewTest, TheTemplatesOverridesWinOnlyWhileTheirFlagIsSet) {
    auto view = MakeMonster();
    // The number alone changes nothing: the flag is still false, so the settings' 3 comes back and
    // not 7.
    view->health.number = 7;
    EXPECT_EQ(view->InitialHealth(), 3);
    view->health.overriding = true;
    // Zero counts as a real value, not as "unset": with the flag on, the result is 0 and does not
    // fall back to 3.
    view->health.number = 0;
    EXPECT_EQ(view->InitialHealth(), 0);
    EXPECT_EQ(view->InitialArmor(), 2);
    EXPECT_EQ(view->AttackStrength(), 2);
}

TEST_F(MonsterViewTest, HealthAndArmourLiveInTheFramesBars) {
    auto view = MakeMonster();
    EXPECT_EQ(view->Health(), 3);
    EXPECT_EQ(view->Armor(), 2);
    // Hearts and armour together, 3 + 2 = 5, while MaxHealth below stays at the 3 of the heart
    // bar.
    EXPECT_EQ(view->FullHealth(), 5);
    EXPECT_EQ(view->Shields(), 2);
    EXPECT_EQ(view->MaxHealth(), 3);
    EXPECT_EQ(view->InitialHealthValue(), 3);
    view->SetArmor(0);
    EXPECT_EQ(frame->shieldBar->Current(), 0);
    EXPECT_FALSE(frame->shieldBar->Shown());
    EXPECT_TRUE(frame->healthBar->Shown());
}

TEST_F(MonsterViewTest, AStunShowsItsStarsAndStopsTheAttackUntilItEnds) {
    auto view = MakeMonster();
    // Granted first, so that the false after the stun is the stun's doing and not just the
    // starting value.
    view->SetCanAttack(true);
    view->Stun(StunCause::Skill, false);
    EXPECT_TRUE(view->Stunned());
    EXPECT_TRUE(stun->ActiveSelf());
    EXPECT_FALSE(view->CanAttack());
    view->Refresh(false);  // not among the attackers: stays unable to attack
    EXPECT_FALSE(view->Stunned());
    EXPECT_FALSE(stun->ActiveSelf());
    EXPECT_FALSE(view->CanAttack());
}

TEST_F(MonsterViewTest, ExaminationShowsTheAttackPoseAndRestoresTheStateAfter) {
    // Both starting values are needed: false shows that the pose is taken back afterwards, true
    // that the end of an examination does not simply clear the ability.
    for (bool before : {false, true}) {
        auto view = MakeMonster();
        view->SetCanAttack(before);
        view->Examined(true);
        EXPECT_TRUE(view->CanAttack());
        view->Examined(false);
        EXPECT_EQ(view->CanAttack(), before);
    }
}

TEST_F(MonsterViewTest, OneBodyPartTakesAnOverrideMaterialAndAllGetTheirOwnBack) {
    auto view = MakeMonster(3);
    // Read before the override, since afterwards this renderer holds the glow.
    auto original = view->BodyRenderers()[2]->SharedMaterial();
    auto glow = std::make_shared<plat::render::Material>();
    view->SetBodyOverrideMaterial(glow, 2);
    EXPECT_EQ(view->BodyRenderers()[2]->SharedMaterial(), glow);
    EXPECT_NE(view->BodyRenderers()[1]->SharedMaterial(), glow);
    // Null is the reset: part 2 gets back the very material object it was created with.
    view->SetBodyOverrideMaterial(nullptr);
    EXPECT_EQ(view->BodyRenderers()[2]->SharedMaterial(), original);
}

TEST_F(MonsterViewTest, HealthSkillsAreRecordedOnceListed) {
    auto view = MakeMonster();
    // Two default-made entries, so that listed[0] invoked and listed[1] not shows the record being
    // kept for the one entry and not for the whole list.
    settings->healthSkillInvocations.resize(2);
    std::vector<const IHealthSkillInvocation*> listed;
    view->GetHealthSkillInvocations(listed);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_FALSE(view->IsInvoked(listed[0]));
    view->Invoke(listed[0]);
    EXPECT_TRUE(view->IsInvoked(listed[0]));
    EXPECT_FALSE(view->IsInvoked(listed[1]));
}

TEST_F(MonsterViewTest, StatusesChangeTheAttackInTheOrderAddedAndNeverBelowZero) {
    auto view = MakeMonster();
    // 2 - 5 = -3, which is held at 0.
    view->AddStatus(MakeStatus(false, 1, -5));
    EXPECT_EQ(view->AttackStrength(), 0);
    // SetStatuses replaces the list, so the -5 is gone and 2 + 3 = 5. Had it stayed, 2 - 5 + 3
    // would give 0. The unmodified strength keeps the settings' 2 throughout.
    view->SetStatuses({MakeStatus(true, 1, 3)});
    EXPECT_EQ(view->AttackStrength(), 5);
    EXPECT_EQ(view->UnmodifiedAttackStrength(), 2);
}

TEST_F(MonsterViewTest, TheIndicatorAddsUpBuffsAndDebuffsApart) {
    auto view = MakeMonster();
    auto object = plat::GameObject::Create("Indicator");
    auto indicator = object->AddComponent<MonsterStatusIndicator>();
    for (const char* part : {"Buff", "Debuff"}) {
        auto root = plat::GameObject::Create(part);
        // Both roots start hidden, so an active buff root later on is the indicator's work.
        root->SetActive(false);
        root->Transform().SetParent(&object->Transform(), false);
        auto text = root->AddComponent<plat::Text>();
        (std::string(part) == "Buff" ? indicator->buffRoot : indicator->debuffRoot) = root;
        (std::string(part) == "Buff" ? indicator->buffCounter : indicator->debuffCounter) = text;
    }
    indicator->SetUseBuffEffect(true);
    // Given to the view before Initialize, so the indicator has to pick up statuses that are
    // already there: 5 + 7 = 12.
    view->SetStatuses({MakeStatus(true, 5), MakeStatus(true, 7)});
    indicator->Initialize(view);
    EXPECT_TRUE(indicator->IsVisible());
    EXPECT_EQ(indicator->buffCounter->Content(), "12");
    EXPECT_TRUE(indicator->buffRoot->ActiveSelf());
    EXPECT_FALSE(indicator->debuffRoot->ActiveSelf());
    // Kept for comparison, because Initialize may already have played the effect.
    int plays = indicator->BuffPlays();
    view->AddStatus(MakeStatus(false, 0));  // nothing to show for a debuff of 0; the shown buffs draw attention
    EXPECT_FALSE(indicator->debuffRoot->ActiveSelf());
    EXPECT_GT(indicator->BuffPlays(), plays);
    // A status is present on either side, but both sums are 0, and visibility follows the sums.
    view->SetStatuses({MakeStatus(true, 0), MakeStatus(false, 0)});
    EXPECT_FALSE(indicator->IsVisible());
    EXPECT_FALSE(indicator->buffRoot->ActiveSelf());
}

TEST_F(MonsterViewTest, TheCounterSkipsMonstersThatCannotHoldTheLevelBack) {
    auto counterMediator = plat::GameObject::Create("Counter")->AddComponent<MonsterCounterMediator>();
    struct Case {
        int health;
        bool ignoreLevelEnd, nightmare, counted;
    };
    // Health above 0 counts and 0 does not, except that a nightmare still counts at 0;
    // ignoreLevelEnd takes a monster out even with 3 health.
    for (Case c : {Case{3, false, false, true}, Case{0, false, false, false}, Case{0, false, true, true},
                   Case{3, true, false, false}}) {
        auto view = MakeMonster();
        // Written after MakeMonster, which puts a new settings object into the member for each
        // case.
        settings->ignoreLevelEnd = c.ignoreLevelEnd;
        settings->isNightmare = c.nightmare;
        view->SetHealth(c.health);
        // A failure prints the three inputs run together: 001 is the nightmare without health.
        EXPECT_EQ(counterMediator->Filter(view), c.counted) << c.health << c.ignoreLevelEnd << c.nightmare;
    }
}

TEST_F(MonsterViewTest, TheCounterWritesOnlyChangesAndFadesAfterItsDelay) {
    auto object = plat::GameObject::Create("Counter");
    auto counter = object->AddComponent<Free<MonsterCounter>>();
    counter->canvasGroup = object->AddComponent<plat::CanvasGroup>();
    // The frame counts below depend on these times: two frames must end inside the 0.2 delay, and
    // five must outlast delay and fade together, 0.2 + 0.1 = 0.3.
    counter->hideDelay = 0.2f;
    counter->fadeTime = 0.1f;
    counter->SetCount(4);
    // The same count again must not touch the text, so the writes stay at 1.
    counter->SetCount(4);
    EXPECT_EQ(counter->TextWrites(), 1);
    counter->SetVisible(false, false);
    Frames(2);
    EXPECT_FLOAT_EQ(counter->canvasGroup->Alpha(), 1.0f);  // still waiting for the delay
    counter->SetVisible(true, false);                      // back before the fade began: the fade is dropped
    // Five frames are enough for a whole hide, as the last step shows, so an alpha still at 1
    // means that the waiting fade was really dropped.
    Frames(5);
    EXPECT_FLOAT_EQ(counter->canvasGroup->Alpha(), 1.0f);
    counter->SetVisible(false, false);
    Frames(5);
    EXPECT_FLOAT_EQ(counter->canvasGroup->Alpha(), 0.0f);
}

}  // namespace
}  // namespace Harrowdel::testing
