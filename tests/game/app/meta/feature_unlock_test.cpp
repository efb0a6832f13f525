// The unlock step against the real menu entries: each entry follows its own requirement, a negative level locks for
// good, and the dice menu opens with the gacha while naming the dice bag's level.
#include <gtest/gtest.h>

#include "framework/core/context_view.h"
#include "game/app/meta/unlock_startup_events.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {
namespace {

struct UnlockContext : kestrel::context::GameContext {
    using GameContext::GameContext;
    // Has to be assigned before the context starts, since the bindings hand this reference on as
    // it is at that moment.
    plat::Ref<MainMenuContents> menu;
    plat::Ref<MetaSettingsFeature> settings = plat::New<MetaSettingsFeature>();
    plat::Ref<kestrel::sync::Syncable<Player>> player = plat::New<kestrel::sync::Syncable<Player>>();

  protected:
    void DoMapBindings() override {
        Bind<MetaStartupEvents>().ToValue(std::make_shared<MetaStartupEventList>());
        Bind<IMainMenuContents>().ToValue(plat::Ref<IMainMenuContents>(menu));
        Bind<IMetaSettings>().ToValue(plat::Ref<IMetaSettings>(settings));
        // A provider's result is not injected: the record stays off the server.
        auto synced = player;
        // The lambda captures its own reference to the record, so the provider does not reach back
        // into the context.
        Bind<kestrel::sync::ISyncable<Player>>().ToProvider(
            [synced] { return plat::Ref<kestrel::sync::ISyncable<Player>>(synced); });
    }
};

// Supplies the two getters the view must have, both empty, as the unlock step is run by a starter
// the test adds itself.
struct View : kestrel::context::GameContextView {
    plat::Ref<kestrel::io::ResourceManager> ResourceManager() const override { return {}; }
    plat::Ref<kestrel::context::ICoroutineStarter> CoroutineStarter() const override { return {}; }
};

class FeatureUnlockTest : public testing::Test {
  protected:
    void SetUp() override {
        // The engine reads the fixture's clock through this lambda, so time moves only when a test
        // changes now.
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        root = plat::GameObject::Create("Meta");
        view = root->AddComponent<View>();
        context = plat::New<UnlockContext>(plat::Ref<kestrel::context::GameContextView>(view));
        context->menu = root->AddComponent<MainMenuContents>();
        context->menu->calendar = Entry("Calendar");
        context->menu->dice = Entry("Dice");
        context->menu->shop = Entry("Shop");
        context->menu->patrolDecoration = Entry("Patrol");
        context->menu->patrols = {Entry("Patrol0"), Entry("Patrol1"), Entry("Patrol2")};
        record = std::make_shared<Player>();
        context->player->Initialize(record);
        // The menu and the player record are complete by this point. The view is given its context
        // first, and then the context is started.
        view->SetContext(plat::Ref<plat::Context>(context));
        context->Start();
    }
    void TearDown() override { engine.reset(); }
    // Makes a menu entry with a real button on the same game object, so a test can check both the
    // lock and whether the button takes taps.
    UnlockableFeature* Entry(const char* name) {
        auto object = plat::GameObject::Create(name);
        auto feature = object->AddComponent<UnlockableFeature>();
        // Entries are created before the view has a context, so they must not ask for one.
        feature->SetRequiresContext(false);
        feature->button = object->AddComponent<plat::Button>().Get();
        // Needed for the button to become interactable on unlocking; with it off, an unlocked
        // entry still refuses taps.
        feature->opensScreen = true;
        return feature.Get();
    }
    // The caller must bind FeatureUnlockStartup first, because the step is taken from the
    // injector. Up to three frames of 0.1 s are played, and the loop ends early once the step is
    // done.
    void Run() {
        auto step = context->Injection().GetInstance<FeatureUnlockStartup>();
        auto starter = root->AddComponent<kestrel::context::CoroutineStarter>();
        starter->Start(step->StartRoutine());
        for (int i = 0; i < 3 && step->Running(); ++i) {
            now += 0.1;
            engine->Frame();
        }
        ASSERT_FALSE(step->Running());
    }

    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<plat::GameObject> root;
    plat::Ref<View> view;
    plat::Ref<UnlockContext> context;
    std::shared_ptr<Player> record;
};

TEST_F(FeatureUnlockTest, EachEntryFollowsItsRequirementAndANegativeLevelNeverOpens) {
    context->Injection().Bind<FeatureUnlockStartup>().ToSingleton();
    auto& settings = *context->settings;
    settings.calendarLevel = {0, ProgressionMode::Normal};  // open for a new player
    // Progress 3 in Normal just meets this, so the dice entry opens although the dice bag's level
    // 9 is out of reach.
    settings.gachaLevel = {3, ProgressionMode::Normal};
    settings.diceBagLevel = {9, ProgressionMode::Normal};  // named on the dice menu, never deciding it
    settings.shopLevel = {-1, ProgressionMode::Normal};
    // Compared with the Hard progress of 1, so it stays locked even though the Normal progress of
    // 3 is above 2.
    settings.patrolLevel = {2, ProgressionMode::Hard};
    settings.fortuneTellerLevel = {3, ProgressionMode::Normal};
    record->progression.SetProgress(ProgressionMode::Normal, 3);
    record->progression.SetProgress(ProgressionMode::Hard, 1);
    Run();
    auto& menu = *context->menu;
    EXPECT_TRUE(menu.calendar->Unlocked());
    EXPECT_TRUE(menu.dice->Unlocked());
    EXPECT_TRUE(menu.dice->button->Interactable());
    EXPECT_FALSE(menu.shop->Unlocked());
    EXPECT_FALSE(menu.shop->button->Interactable());
    EXPECT_FALSE(menu.patrolDecoration->Unlocked());
    // The decoration and the patrol entries share the one patrol requirement, so they lock
    // together.
    for (const auto& patrol : menu.patrols) EXPECT_FALSE(patrol->Unlocked());
    // The fortune teller has no entry in this menu; meeting its level shows up as a flag on the
    // player record.
    EXPECT_TRUE(record->hasSeenFortuneTeller);
    // An entry whose screen is still to come opens its lock but takes no taps.
    menu.calendar->opensScreen = false;
    menu.calendar->SetUnlocked(true, {0, ProgressionMode::Normal});
    EXPECT_FALSE(menu.calendar->button->Interactable());
}

TEST_F(FeatureUnlockTest, EveryUnlockIsToldAndALockIsNot) {
    plat::Ref<UnlockableFeature> entry = context->menu->calendar;
    int told = 0;
    entry->OnUnlocked().AddListener(root.Get(), [&told] { ++told; });
    entry->SetUnlocked(true, {0, ProgressionMode::Normal});
    // Unlocking an entry that is already open raises the event again, so a listener must cope with
    // repeats.
    entry->SetUnlocked(true, {0, ProgressionMode::Normal});
    EXPECT_EQ(told, 2);
    // The count stays at 2, yet the entry does lock, which shows that the call took effect without
    // raising the event.
    entry->SetUnlocked(false, {5, ProgressionMode::Normal});
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(entry->Unlocked());
}

TEST(ProgressionRequirement, ANegativeLevelLocksWhateverTheProgress) {
    Progression progress;
    progress.SetProgress(ProgressionMode::Normal, 500);
    // A plain check that progress is at least the level would pass here, as 500 is above -1, so
    // negative levels need a rule of their own.
    EXPECT_FALSE(MeetsProgressionRequirement(progress, {-1, ProgressionMode::Normal}));
    EXPECT_TRUE(MeetsProgressionRequirement(Progression{}, {0, ProgressionMode::Normal}));
    // The level itself is included: 500 opens at 500, and 501 is one short.
    EXPECT_TRUE(MeetsProgressionRequirement(progress, {500, ProgressionMode::Normal}));
    EXPECT_FALSE(MeetsProgressionRequirement(progress, {501, ProgressionMode::Normal}));
}

}  // namespace
}  // namespace Harrowdel
