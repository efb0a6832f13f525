// The gold and diamond counters and the experience bar: how many particles a gain flies, what the label shows while
// a count runs or is cut short, the panel's interaction lock, and the bar's fill through a level-up.
#include <gtest/gtest.h>

#include "framework/engine/particle_helpers.h"
#include "game/level/views/hud/hideable_resource.h"
#include "game/level/views/hud/resource_counters.h"
#include "game/level/views/hud/xp_container.h"
#include "game/localization/lang.h"
#include "game/player/experience.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"
#include "tests/platform/tween/tween_scene_fixture.h"

namespace Harrowdel {
namespace {

// The table pins five bands: one particle a unit up to 10, one for each 2 units from 10 to 40, one
// for each 4 from there to 120, one for each 8 to 360, and 75 at most beyond. A part of a step
// adds nothing: 11 still flies 10, and 12 is the first gain to fly 11.
TEST(ResourceParticleCount, FollowsItsBands) {
    const std::pair<int, int> cases[] = {{0, 0},   {1, 1},   {10, 10},  {11, 10},  {12, 11},  {40, 25},
                                         {41, 25}, {44, 26}, {120, 45}, {128, 46}, {360, 75}, {100000, 75}};
    for (auto [gain, particles] : cases) EXPECT_EQ(ResourceParticleCount(gain), particles) << gain;
}

// The second argument is the number of particles still in flight, one unit each: 200 with 39 in
// the air reads 161. The .5 inputs tell the rounding apart, since 160.5 goes down to the even 160
// while 161.5 goes up to 162.
TEST(SingleResourceLabel, RoundsHalvesToEvenAndLeavesOutParticlesInFlight) {
    EXPECT_EQ(SingleResource::Shown(160.5f, 0), 160);
    EXPECT_EQ(SingleResource::Shown(161.5f, 0), 162);
    EXPECT_EQ(SingleResource::Shown(200.0f, 39), 161);
}

// Total experience at the start of each level 1 to 5; level 5 is the last.
class LevelTable : public plat::Object, public IExperience {
  public:
    // Indexed by level, so the entry at 0 only pads the table and levels run from 1 to 5.
    static constexpr int kStart[] = {0, 0, 50, 100, 200, 400};
    ExperienceLevelUpInfo GetLevelUpInfo(int) const override { return {}; }
    ExperienceLevelUpInfo GetLevelUpInfo(int, int, int, int) const override { return {}; }
    ExperienceLevelUpInfo AddExperience(int, bool) override { return {}; }
    void AddLevels(int, bool) override {}
    int CurrentLevel() const override { return 0; }
    int CurrentExperience() const override { return 0; }
    int RequiredToNextLevel() const override { return 0; }
    int EnergyToXpRatio() const override { return 1; }
    bool IsMaxLevelReached() const override { return false; }
    std::vector<int> DiceSlotLevels() const override { return {}; }
    bool IsDiceSlotOpenForLevel(int, int) const override { return true; }
    int TotalExperience() const override { return total; }
    int GetTotalXpRequiredForLevel(int level) const override { return kStart[level]; }
    // The experience it takes to get from the level before to this one, so level 4 gives 200 - 100
    // = 100. Level 0 must not be asked for, as it would read before the table.
    int GetXpRequiredForLevel(int level) const override { return kStart[level] - kStart[level - 1]; }
    int GetLevelForTotalXp(int xp) const override {
        // Climbs while the next level's start has been reached. For 180 it passes 50 and 100 and
        // stops before 200, at level 3. Testing level < 5 first keeps kStart[level + 1] inside the
        // table.
        int level = 1;
        while (level < 5 && xp >= kStart[level + 1]) ++level;
        return level;
    }
    bool IsMaxLevelForTotalXp(int xp) const override { return GetLevelForTotalXp(xp) == 5; }
    // Experience gained inside the current level: 180 is level 3, which starts at 100, so 80 is
    // left.
    int GetXpRemainder(int xp) const override { return xp - kStart[GetLevelForTotalXp(xp)]; }
    void LevelChanged(int, int) override {}

    // Kept apart from what a bar has been given through SetXp, so that a test can let the record
    // run ahead of the bar.
    int total = 0;  // the record's
};

class ResourceCountersTest : public plat::test::TweenSceneFixture {
  protected:
    // Leaves particleStream unset, so a gain shows at once unless the test attaches a stream of
    // its own.
    plat::Ref<SingleResource> MakeCounter() {
        auto object = plat::GameObject::CreateUi("Gold");
        auto counter = object->AddComponent<SingleResource>();
        counter->SetRequiresContext(false);
        counter->label = plat::GameObject::CreateUi("Label", &object->Transform())->AddComponent<plat::Text>();
        return counter;
    }
    // Every bar gets a LevelTable of its own, so a total changed in one test does not reach
    // another bar.
    plat::Ref<XpContainer> MakeBar() {
        auto object = plat::GameObject::CreateUi("Xp");
        auto bar = object->AddComponent<XpContainer>();
        bar->SetRequiresContext(false);
        bar->ExperienceService.Set(plat::Ref<IExperience>(plat::New<LevelTable>()));
        bar->levelNumberText = plat::GameObject::CreateUi("Level", &object->Transform())->AddComponent<plat::Text>();
        bar->experienceText = plat::GameObject::CreateUi("Text", &object->Transform())->AddComponent<plat::Text>();
        bar->progressFill = plat::GameObject::CreateUi("Fill", &object->Transform())->AddComponent<plat::Image>();
        bar->collectionDuration = 1.0f;
        bar->collectionDelay = 0.2f;
        return bar;
    }
};

// Amount() moves to the end value as soon as CountBy is called, and only the label lags behind.
// Game logic can therefore read the amount in the middle of a count, but the label's text must not
// be taken for it.
TEST_F(ResourceCountersTest, APaymentCountsDownWhileTheAmountReadsTheNewValue) {
    auto gold = MakeCounter();
    gold->SetAmount(200);
    plat::Ref<plat::Promise<>> done = gold->CountBy(-50);
    EXPECT_EQ(gold->Amount(), 150);
    Frames(2);
    int midway = std::stoi(gold->label->Content());
    EXPECT_LT(midway, 200);
    EXPECT_GT(midway, 150);
    EXPECT_TRUE(done->IsPending());
    Frames(5);
    EXPECT_EQ(gold->label->Content(), "150");
    EXPECT_TRUE(done->IsResolved());
    // A change of zero has nothing to run, so its promise comes back already resolved and a caller
    // chained to it does not wait.
    EXPECT_TRUE(gold->CountBy(0)->IsResolved());
}

// Two ways to interrupt a count: an assignment, and a second count. Both must resolve the promise
// of the count they stop, or whoever waits on it would hang.
TEST_F(ResourceCountersTest, AnAssignmentCutsACountShortAndStillAnswersItsCaller) {
    auto gold = MakeCounter();
    gold->SetAmount(200);
    plat::Ref<plat::Promise<>> cut = gold->CountBy(-50);
    Frames(1);
    gold->SetAmount(70);
    EXPECT_TRUE(cut->IsResolved());
    // These frames give the stopped count time to write over the label if its tween were still
    // alive; it was heading for 150.
    Frames(6);
    EXPECT_EQ(gold->label->Content(), "70");
    plat::Ref<plat::Promise<>> replaced = gold->CountBy(10);
    // The second count adds to the amount the first had already reached in Amount(), not to what
    // the label showed: 70 + 10 = 80, then 80 + 5 = 85. No part of the interrupted gain is lost.
    gold->CountBy(5);
    EXPECT_TRUE(replaced->IsResolved());
    Frames(6);
    EXPECT_EQ(gold->Amount(), 85);
    EXPECT_EQ(gold->label->Content(), "85");
}

TEST_F(ResourceCountersTest, AGainWithNothingToFlyItShowsAtOnceAndANonGainDoesNothing) {
    auto gold = MakeCounter();
    gold->SetAmount(100);
    // Starts at a value no flight could have, so the check for 0 proves that Add writes the
    // duration even when there is nothing to add.
    float duration = -1.0f;
    EXPECT_TRUE(gold->Add(0, glm::vec3(0.0f), 0.0f, &duration)->IsResolved());
    EXPECT_EQ(duration, 0.0f);
    EXPECT_EQ(gold->Amount(), 100);
    gold->Add(5, glm::vec3(0.0f));
    EXPECT_EQ(gold->Amount(), 105);
    // With no stream nothing may be counted as in flight, or the label would hold units back for
    // particles that will never land.
    EXPECT_EQ(gold->ToBeCollected(), 0);
    EXPECT_EQ(gold->label->Content(), "105");
}

// A gain of 100 flies 40 particles: 25 for the first 40 units and 60 / 4 = 15 for the rest. At 5
// particles a second that makes the 8 seconds expected in the duration.
TEST_F(ResourceCountersTest, AGainCountsUpAsItsParticlesLand) {
    auto gold = MakeCounter();
    auto system = gold->GameObject().AddComponent<plat::ParticleSystem>();
    system->playOnAwake = false;
    // The system emits nothing by its own rate and its particles get no speed of their own, so
    // emission and movement are left to the stream. The lifetime of 20 seconds outlasts the 8
    // seconds of the gain.
    system->rateOverTime = 0.0f;
    system->startSpeed = plat::FloatRange{0.0f};
    system->startLifetime = plat::FloatRange{20.0f};
    gold->particleStream = gold->GameObject().AddComponent<kestrel::engine::ParticleStream>();
    gold->particlesPerSecond = 5.0f;
    gold->SetAmount(100);

    float duration = 0.0f;
    plat::Ref<plat::Promise<>> done = gold->Add(100, glm::vec3(3.0f, 0.0f, 0.0f), 0.0f, &duration);
    EXPECT_FLOAT_EQ(duration, 8.0f);
    EXPECT_EQ(gold->Amount(), 200);
    EXPECT_EQ(gold->ToBeCollected(), 40);
    std::vector<std::string> shown{gold->label->Content()};
    // Collects each distinct text the label goes through. The bound of 400 frames makes a gain
    // that never finishes fail at the assertion below instead of looping for ever.
    for (int i = 0; i < 400 && done->IsPending(); ++i) {
        Frames(1);
        if (shown.back() != gold->label->Content()) shown.push_back(gold->label->Content());
    }
    ASSERT_TRUE(done->IsResolved());
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "100");  // nothing counts before the first landing
    // The first landing leaves 39 of the 40 particles in the air, so the label jumps from 100 to
    // 200 - 39 = 161. From there each landing is worth one unit, which brings the last one to
    // exactly 200.
    EXPECT_EQ(shown[1], "161");
    EXPECT_EQ(shown.back(), "200");
    EXPECT_EQ(gold->ToBeCollected(), 0);
}

TEST_F(ResourceCountersTest, ThePanelShowsTheWalletAndStaysLockedOnceBlocked) {
    auto object = plat::GameObject::CreateUi("Resources");
    object->AddComponent<plat::CanvasGroup>();
    auto panel = object->AddComponent<ResourceContainer>();
    panel->SetRequiresContext(false);
    panel->gold = MakeCounter();
    panel->diamond = MakeCounter();
    // Left running on purpose: the wallet's values must cut this count short and show at once,
    // with no frame in between.
    panel->gold->CountBy(30);
    panel->SetResources(GameResources(120, 7));
    EXPECT_EQ(panel->gold->label->Content(), "120");
    EXPECT_EQ(panel->Diamonds()->Amount(), 7);
    // A resource type the panel has no counter for gives null, so callers have to check the
    // result.
    EXPECT_EQ(panel->ContainerFor(static_cast<ResourceType>(2)), nullptr);

    panel->SetInteractable(true);
    EXPECT_TRUE(panel->Interactable());
    panel->SetBlockInteraction(true);
    EXPECT_FALSE(panel->Interactable());
    // A request to unlock made during a block is not kept for later: once the block is lifted the
    // panel is still locked.
    panel->SetInteractable(true);
    panel->SetBlockInteraction(false);
    EXPECT_FALSE(panel->Interactable());

    // The bound instance does not keep the panel alive. Once its object is destroyed the binding
    // reads as empty rather than pointing at a dead panel.
    ResourceContainer::SetBoundInstance(panel);
    EXPECT_TRUE(ResourceContainer::BoundInstance());
    object->DestroyImmediate();
    EXPECT_FALSE(ResourceContainer::BoundInstance());
}

// 180 lies in level 3, which runs from 100 to 200, hence 80/100 and a fill of 0.8.
TEST_F(ResourceCountersTest, TheFillRunsThroughALevelUpAndLetsGoOfItsModifier) {
    auto bar = MakeBar();
    bar->SetXp(180);
    EXPECT_EQ(bar->levelNumberText->Content(), "3");
    EXPECT_EQ(bar->experienceText->Content(), "80/100 XP");
    EXPECT_FLOAT_EQ(bar->progressFill->FillAmount(), 0.8f);

    bar->SetXp(230);
    // The modifier is subtracted from what the bar shows: 230 - 50 = 180, so after the redraw the
    // bar reads as it did before the gain. Without it the bar would jump straight to 30/200.
    auto modifier = bar->CreateModifier(50);
    bar->Redraw();
    EXPECT_EQ(bar->experienceText->Content(), "80/100 XP");
    // Collecting runs the modifier down to nothing, so the shown experience climbs from 180
    // through 200, where level 4 starts, to 230.
    plat::Ref<plat::Promise<>> filled = bar->Collect(modifier, glm::vec3(0.0f));
    bool sawLevelFour = false;
    for (int i = 0; i < 15 && filled->IsPending(); ++i) {
        Frames(1);
        sawLevelFour |= bar->levelNumberText->Content() == "4";
    }
    EXPECT_TRUE(sawLevelFour);
    EXPECT_TRUE(filled->IsResolved());
    EXPECT_EQ(bar->experienceText->Content(), "30/200 XP");
    // Equal to the full total only if the modifier has been let go; a leftover would keep later
    // readings too low.
    EXPECT_EQ(bar->ShownXp(), 230);
}

// A reward the record has already, held back from a bar that still shows the experience of before: the bar reads
// what it read, never the old total less the reward, and counts the reward in across the level-up it brings.
TEST_F(ResourceCountersTest, ExperienceHeldBackReadsAsBeforeAndCountsInAcrossALevelUp) {
    auto bar = MakeBar();
    auto table = plat::Cast<LevelTable>(bar->Experience());
    bar->SetXp(0);
    bar->Redraw();
    table->total = 54;  // four past the second level's start
    // The record is at 54 while the bar was last given 0. Held back from the record, 54 - 54 shows
    // 0; held back from the bar's own value it would show -54.
    auto held = bar->HoldBack(54);
    bar->Redraw();
    EXPECT_EQ(bar->levelNumberText->Content(), "1");
    EXPECT_EQ(bar->experienceText->Content(), "0/50 XP");
    plat::Ref<plat::Promise<>> filled = bar->CollectHeld(held, glm::vec3(0.0f), {});
    for (int i = 0; i < 90 && filled->IsPending(); ++i) {
        Frames(1);
        // Checked on every frame, because a negative reading could come up in the middle of the
        // count and be gone by its end.
        ASSERT_EQ(bar->experienceText->Content().front() == '-', false) << bar->experienceText->Content();
    }
    EXPECT_TRUE(filled->IsResolved());
    EXPECT_EQ(bar->levelNumberText->Content(), "2");
    EXPECT_EQ(bar->experienceText->Content(), "4/50 XP");
}

// The last level has no next one to fill towards, so the text turns to a word and the fill stays
// at 1 however far the total goes past 400.
TEST_F(ResourceCountersTest, TheBarShowsMaxAtTheLastLevelAndHoldsBackEveryModifier) {
    auto bar = MakeBar();
    bar->SetXp(450);
    EXPECT_EQ(bar->experienceText->Content(), "Max");
    EXPECT_FLOAT_EQ(bar->progressFill->FillAmount(), 1.0f);
    bar->CreateModifier(30);
    bar->CreateModifier(20);
    bar->SetXp(450);  // unchanged: no redraw
    EXPECT_EQ(bar->experienceText->Content(), "Max");
    bar->Redraw();
    EXPECT_EQ(bar->levelNumberText->Content(), "5");
    // Modifiers add up: 450 - 30 - 20 = 400, which is exactly where level 5 starts and so still
    // counts as the last level.
    EXPECT_EQ(bar->ShownXp(), 400);
    // The bar was never hidden, so even an animated request to show it has nothing to wait for.
    EXPECT_TRUE(bar->SetVisibility(true, false)->IsResolved());
}

TEST_F(ResourceCountersTest, ARewardDrainsItsSourceSlidesInAndOut) {
    auto bar = MakeBar();
    bar->SetXp(180);
    // The second argument skips the slide, so the bar is out of sight at once and the reward has
    // to bring it back in.
    EXPECT_TRUE(bar->SetVisibility(false, true)->IsResolved());
    auto source = plat::GameObject::CreateUi("Reward")->AddComponent<XpSource>();
    source->xpText =
        plat::GameObject::CreateUi("Amount", &source->GameObject().Transform())->AddComponent<plat::Text>();
    source->SetAmount(57);
    EXPECT_EQ(source->xpText->Content(), "57");

    // Made before Collect, which raises the bar's total to 237 at once; the 57 held back keeps the
    // shown value at 180 until the fill starts.
    auto modifier = bar->CreateModifier(57);
    plat::Ref<plat::Promise<>> done = bar->Collect(source, modifier, ExperienceLevelUpInfo{3, 3}, true);
    EXPECT_EQ(bar->Xp(), 237);
    EXPECT_TRUE(bar->Visible());
    std::vector<int> drained;
    for (int i = 0; i < 30 && done->IsPending(); ++i) {
        Frames(1);
        drained.push_back(source->Amount());
    }
    EXPECT_TRUE(done->IsResolved());
    EXPECT_FALSE(bar->Visible());
    EXPECT_EQ(source->xpText->Content(), "0");
    // Read backwards the amounts must rise or stay level, which means the source never gained
    // while it drained. Equal neighbours are allowed, since a frame may pass without a whole unit
    // leaving.
    EXPECT_TRUE(std::is_sorted(drained.rbegin(), drained.rend()));
    EXPECT_EQ(bar->experienceText->Content(), "37/200 XP");
}

// A slide replaced by a later one, and a drain cut short by a new amount, stop their tweens: whoever waited on them
// (a reward's sequence, the level-up dialog's hiding of the bar) must still go on.
TEST_F(ResourceCountersTest, ASlideOrADrainCutShortStillLetsItsWaiterGoOn) {
    auto bar = MakeBar();
    bar->SetXp(180);
    plat::Ref<plat::Promise<>> out = bar->SetVisibility(false, false);
    Frames(1);
    EXPECT_TRUE(out->IsPending());
    // The new slide settles the old one's promise at the moment it takes over, without waiting for
    // a frame, and then runs on a promise of its own.
    plat::Ref<plat::Promise<>> in = bar->SetVisibility(true, false);
    EXPECT_TRUE(out->IsResolved());
    EXPECT_TRUE(in->IsPending());
    Frames(5);
    EXPECT_TRUE(in->IsResolved());

    auto source = plat::GameObject::CreateUi("Reward")->AddComponent<XpSource>();
    source->xpText =
        plat::GameObject::CreateUi("Amount", &source->GameObject().Transform())->AddComponent<plat::Text>();
    source->SetAmount(57);
    plat::Ref<plat::Promise<>> drained = source->Drain(1.0f);
    Frames(2);
    EXPECT_TRUE(drained->IsPending());
    source->SetAmount(12);
    EXPECT_TRUE(drained->IsResolved());
    // Time for a drain that was not really stopped to overwrite the 12.
    Frames(12);
    EXPECT_EQ(source->xpText->Content(), "12");
}

// The level's diamonds and experience bar hide above the top edge of the HUD. A safe area that lowers their strip
// below a phone's notch must not bring them into the notch's strip: hidden, they stand above the screen's edge.
TEST_F(ResourceCountersTest, HudCountersHiddenAboveTheEdgeStayOutOfANotchStrip) {
    auto hud = plat::GameObject::CreateUi("Hud");
    hud->AddComponent<plat::Canvas>();
    // Centred on (540, 960) with a height of 1920, the HUD spans 0 to 1920 in world y, which is
    // why the checks below compare with 1920.
    auto& hudRect = dynamic_cast<plat::RectTransform&>(hud->Transform());
    hudRect.SetSizeDelta({1080.0f, 1920.0f});
    hudRect.SetLocalPosition({540.0f, 960.0f, 0.0f});
    auto safe = plat::GameObject::CreateUi("SafeArea", &hud->Transform());
    auto& safeRect = dynamic_cast<plat::RectTransform&>(safe->Transform());
    safeRect.SetAnchorMin({0.0f, 0.0f});
    safeRect.SetAnchorMax({1.0f, 1.0f});
    safeRect.SetSizeDelta({0.0f, 0.0f});
    auto strip = plat::GameObject::CreateUi("Resources", &safe->Transform());
    auto& stripRect = dynamic_cast<plat::RectTransform&>(strip->Transform());
    stripRect.SetAnchorMin({0.0f, 1.0f});
    stripRect.SetAnchorMax({1.0f, 1.0f});
    stripRect.SetPivot({0.5f, 1.0f});
    stripRect.SetSizeDelta({-48.0f, 120.0f});
    stripRect.SetAnchoredPosition({0.0f, -150.0f});

    auto diamondObject = plat::GameObject::CreateUi("Diamond", &strip->Transform());
    dynamic_cast<plat::RectTransform&>(diamondObject->Transform()).SetSizeDelta({220.0f, 96.0f});
    auto diamond = diamondObject->AddComponent<HideableSingleResource>();
    diamond->SetRequiresContext(false);
    // With no slide time the counter takes its place at once. It is never told to hide here: it
    // starts hidden.
    diamond->slideDuration = 0.0f;
    auto bar = MakeBar();
    bar->GameObject().Transform().SetParent(&strip->Transform(), false);
    dynamic_cast<plat::RectTransform&>(bar->GameObject().Transform()).SetSizeDelta({420.0f, 96.0f});
    // The level badge hangs below the bar.
    auto& badge = dynamic_cast<plat::RectTransform&>(bar->levelNumberText->Transform());
    badge.SetSizeDelta({48.0f, 48.0f});
    badge.SetAnchoredPosition({-200.0f, -40.0f});
    Frames(1);
    EXPECT_TRUE(bar->SetVisibility(false, true)->IsResolved());

    // The lowest corner of the object and all its children. Measuring the bar's own rectangle
    // alone would miss the badge below it, which could still peek into the screen.
    auto lowest = [](const plat::GameObject& object) {
        float low = 1e9f;
        for (const auto& rect : object.GetComponentsInChildren<plat::RectTransform>())
            for (const glm::vec3& corner : rect->WorldCorners()) low = std::min(low, corner.y);
        return low;
    };
    for (float notch : {0.0f, 300.0f}) {
        SCOPED_TRACE(notch);
        // The safe area changes while both are already hidden and no new call hides them, so their
        // hidden place has to follow the strip as it drops by 300.
        safeRect.SetOffsetMax({0.0f, -notch});
        Frames(2);
        EXPECT_GE(lowest(*diamondObject), 1920.0f) << "the diamonds show";
        EXPECT_GE(lowest(bar->GameObject()), 1920.0f) << "the bar or its badge shows";
    }
    // Shown again, both stand in their place under the notch.
    diamond->SetVisible(true);
    EXPECT_TRUE(bar->SetVisibility(true, true)->IsResolved());
    Frames(2);
    // The notch of 300 from the last pass is still set, so the safe area's top is at 1620 and the
    // strip's top at 1470.
    EXPECT_LT(lowest(*diamondObject), 1920.0f - 300.0f);
    EXPECT_LT(lowest(bar->GameObject()), 1920.0f - 300.0f);
}

}  // namespace
}  // namespace Harrowdel
